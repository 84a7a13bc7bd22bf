#include "screens/UIQuizScene.h"

#include "ads/AdsManager.h"
#include "content/DBFlashcards.h"
#include "screens/ScreenshotShare.h"
#include "screens/UIQuizBadge.h"
#include "sound/SoundManager.h"
#include "state/Const.h"
#include "state/Game.h"
#include "state/Helper.h"

#include <engine/input.h>
#include <engine/log.h>
#include <engine/object.h>
#include <engine/random.h>
#include <engine/registry.h>
#include <engine/resources.h>
#include <engine/sprite.h>
#include <engine/ui/button.h>
#include <engine/ui/image.h>
#include <engine/ui/text.h>
#include <engine/world.h>

#include <algorithm>
#include <cmath>

namespace {
const bool registered = [] {
    engine::Registry::instance()
        .add<UIQuizScene>("UIQuizScene")
        .field("imgQuiz", &UIQuizScene::imgQuiz)
        .field("btnAnswers", &UIQuizScene::btnAnswers)
        .field("Index", &UIQuizScene::Index)
        .field("Score", &UIQuizScene::Score)
        .field("txtTitle", &UIQuizScene::txtTitle)
        .field("txtProgress", &UIQuizScene::txtProgress)
        .field("txtScoreNow", &UIQuizScene::txtScoreNow)
        .field("badge", &UIQuizScene::badge)
        .handler("Quiz", &UIQuizScene::Quiz)
        .handler("OnClickAnswer", &UIQuizScene::OnClickAnswer)
        .handler("OnClickSayAnswer", &UIQuizScene::OnClickSayAnswer)
        .handler("OnClickBack", &UIQuizScene::OnClickBack)
        .handler("OnClickShare", &UIQuizScene::OnClickShare);
    return true;
}();
}

void UIQuizScene::start() {
    Quiz();
}

void UIQuizScene::Quiz() {
    if (Index == 0)
        BeginRound();
    InitQuiz();
    engine::log::write(std::to_string(Index));
    const DBFlashcards* db = Game::Instance().FlashcardsDB.get();
    const std::optional<std::string> image = db ? db->GetImage(CardAt(Index)) : std::nullopt;
    imgQuiz->set_sprite(image ? engine::load<engine::Sprite>(*image) : nullptr);
    RandomAnswers();
    ShowSpeakers();
    ShowProgress();
}

void UIQuizScene::StartRound(std::vector<int> cards) {
    practiceCards = std::move(cards);
    Index = 0;
    Score = 0;
    Quiz();
}

int UIQuizScene::RoundLength() const {
    return IsPractice() ? static_cast<int>(practiceCards.size()) : static_cast<int>(answers.size());
}

int UIQuizScene::CardAt(int question) const {
    if (!IsPractice())
        return question;
    if (question < 0 || question >= static_cast<int>(practiceCards.size()))
        return -1;
    return practiceCards[static_cast<std::size_t>(question)];
}

void UIQuizScene::InitQuiz() {
    // The quiz has no catalogue of its own: it asks the cards of the one the flashcards screen
    // built (none at all when the screen was never shown).
    const DBFlashcards* db = Game::Instance().FlashcardsDB.get();
    const int n = db ? static_cast<int>(db->GetDB().size()) : 0;
    answers.assign(static_cast<std::size_t>(n), std::nullopt);
    for (int i = 0; i < n; ++i)
        answers[static_cast<std::size_t>(i)] = db->GetText(i);
}

void UIQuizScene::RandomAnswers() {
    const int k = static_cast<int>(btnAnswers.size());
    const int n = static_cast<int>(answers.size());
    // The asked card's position among the category's words (Index itself in the whole quiz).
    const int card = CardAt(Index);
    if (card < 0 || card >= n) {
        // No card to ask about.
        for (int i = 0; i < k; ++i)
            SetAnswerLabel(i, "");
        return;
    }
    engine::Random& random = engine::Random::shared();
    indexCorrectAnswer = random.range(0, k);
    SetAnswerLabel(indexCorrectAnswer, answers[static_cast<std::size_t>(card)].value_or(""));

    // Words still free to be drawn as wrong answers. The drawing loop below only ends while one
    // is left; a category with fewer words than buttons leaves the remaining buttons blank
    // instead of drawing for ever.
    int left = 0;
    for (int b = 0; b < n; ++b)
        if (b != card && answers[static_cast<std::size_t>(b)])
            ++left;

    for (int i = 0; i < k; ++i) {
        if (i == indexCorrectAnswer)
            continue;
        if (left == 0) {
            SetAnswerLabel(i, "");
            continue;
        }
        int b = card;
        while (b == card || !answers[static_cast<std::size_t>(b)])
            b = random.range(0, n);
        SetAnswerLabel(i, *answers[static_cast<std::size_t>(b)]);
        answers[static_cast<std::size_t>(b)].reset();
        --left;
    }
}

void UIQuizScene::update() {
    if (const int n = engine::input::number_key_down())
        if (engine::Button* b = AnswerButtonForKey(n)) {
            // As a tap on it: its press, then its tap (the bounce and the handlers).
            b->on_pressed();
            b->on_tap();
        }
}

engine::Button* UIQuizScene::AnswerButtonForKey(int n) const {
    std::vector<engine::Button*> shown;
    for (const auto& ref : btnAnswers)
        if (engine::Button* b = ref.get(); b && b->interactable && b->object().active_in_hierarchy())
            shown.push_back(b);
    // Canvas space has y up: a higher top edge is an earlier row. Rows are told apart to the
    // pixel so that buttons of one row laid out a fraction apart still read left to right.
    std::sort(shown.begin(), shown.end(), [](engine::Button* a, engine::Button* b) {
        const engine::Rect ra = a->object().world_rect();
        const engine::Rect rb = b->object().world_rect();
        const float ta = std::round(ra.y + ra.h);
        const float tb = std::round(rb.y + rb.h);
        if (ta != tb)
            return ta > tb;
        return ra.x < rb.x;
    });
    if (n < 1 || n > static_cast<int>(shown.size()))
        return nullptr;
    return shown[static_cast<std::size_t>(n - 1)];
}

void UIQuizScene::OnClickAnswer(int btnIndex) {
    SoundManager& sound = Game::Instance().GetSoundManager();
    const bool right = btnIndex == indexCorrectAnswer;
    Answer(badge.get(), CardAt(Index), right);
    Score += right;
    ++Index;
    if (Index < RoundLength()) {
        Quiz();
        Helper::ShowRateUs();
    } else {
        ShowProgress();
        Helper::InstantiatePrefab(Const::PREFAB_PATH_UI_QUIZGAME_END, Const::PREFAB_NAME_UI_QUIZGAME_END);
        sound.PlayAudioClip(SoundManager::CROWD_APPLAUSE);
    }
}

void UIQuizScene::OnClickBack() {
    engine::load_scene(Const::SCENE_FLASHCARDS);
    if (AdsManager::instance)
        AdsManager::instance->ShowInterstitialAd();
}

void UIQuizScene::OnClickShare() {
    Game::Instance().GetSoundManager().PlayAudioClip(SoundManager::CLICK);
    engine::start_task(*this, TakeScreenshotAndShare());
}

engine::Task UIQuizScene::TakeScreenshotAndShare() {
    // Resumes once this frame, with the share button's pressed look, has been drawn.
    co_await engine::end_of_frame();
    const std::filesystem::path file = ScreenshotShare::SaveScreenshot();
    ScreenshotShare::Share(file, Const::SHARE_SUBJECT, Const::SHARE_TEXT);
}

void UIQuizScene::SetAnswerLabel(int button, const std::string& word) {
    if (button < 0 || button >= static_cast<int>(btnAnswers.size()))
        return;
    engine::Button* b = btnAnswers[static_cast<std::size_t>(button)].get();
    if (!b)
        return;
    if (auto* label = b->object().get_component_in_children<engine::Text>())
        label->set_text(word);
}

void UIQuizScene::ShowProgress() {
    Game& game = Game::Instance();
    const int n = RoundLength();
    if (engine::Text* title = txtTitle.get())
        title->set_text(game.FlashcardsMenuDB.GetText(game.FlashcardsMenuIndex).value_or("") +
                        (IsPractice() ? " Practice" : " Quiz"));
    if (engine::Text* progress = txtProgress.get()) {
        const int shown = Index < n ? Index + 1 : n;
        progress->set_text(std::to_string(shown) + " / " + std::to_string(n));
    }
    if (engine::Text* score = txtScoreNow.get())
        score->set_text("Score: " + std::to_string(Score));
}

void UIQuizScene::ShowSpeakers() {
    // Room for the speaker at the label's right, taken only while it shows.
    constexpr float speaker_room = 100.0f;
    const bool on = Game::Instance().GetSoundManager().IsReadAloudOn();
    for (const auto& ref : btnAnswers) {
        engine::Button* b = ref.get();
        if (!b)
            continue;
        engine::Object* speaker = b->object().find_child("BtnSay");
        engine::Object* label = b->object().find_child("Label");
        if (!speaker || !label)
            continue;
        const auto* text = label->get_component<engine::Text>();
        const bool shown = on && text && !text->text().empty();
        // Keyboard focus on it reads the word, as on the answer itself.
        if (auto* say = speaker->get_component<engine::Button>())
            say->caption = text ? text->text() : std::string();
        if (speaker->active_self() == shown)
            continue;
        speaker->set_active(shown);
        engine::RectTransform& place = label->edit_rect_transform();
        place.anchored_position.x += shown ? -speaker_room / 2 : speaker_room / 2;
        place.size_delta.x += shown ? -speaker_room : speaker_room;
    }
}

void UIQuizScene::OnClickSayAnswer(int btnIndex) {
    if (btnIndex < 0 || btnIndex >= static_cast<int>(btnAnswers.size()))
        return;
    const engine::Button* b = btnAnswers[static_cast<std::size_t>(btnIndex)].get();
    const auto* label = b ? b->object().get_component_in_children<engine::Text>() : nullptr;
    const DBFlashcards* db = Game::Instance().FlashcardsDB.get();
    if (!label || !db)
        return;
    // The word's own recording: the card of the category that has it.
    for (int i = 0; db->GetText(i); ++i)
        if (db->GetText(i) == label->text()) {
            Game::Instance().GetSoundManager().PlayCaption(db->GetSound(i).value_or(""));
            return;
        }
}
