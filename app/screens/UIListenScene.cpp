/*
 * Plays a round of questions in which a spoken word is matched to one of several pictures. Ask
 * fills the picture buttons for question Index and starts a countdown, animate runs it down until
 * SayWord speaks, and OnClickAnswer grades the tap, moves Index on and either asks again or opens
 * the result panel. Index, choices, indexCorrectAnswer and _SayIn are shared by these steps, so
 * Index has to be right before Ask is called. Once Index reaches RoundLength the round is over:
 * CardAt gives -1, and taps on the pictures or on the repeat button do nothing.
 */
#include "screens/UIListenScene.h"

#include "ads/AdsManager.h"
#include "content/DBFlashcards.h"
#include "screens/UIQuizBadge.h"
#include "screens/UIQuizGameEnd.h"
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

namespace {
const bool registered = [] {
    engine::Registry::instance()
        .add<UIListenScene>("UIListenScene")
        .field("btnAnswers", &UIListenScene::btnAnswers)
        .field("txtTitle", &UIListenScene::txtTitle)
        .field("txtProgress", &UIListenScene::txtProgress)
        .field("txtScoreNow", &UIListenScene::txtScoreNow)
        .field("badge", &UIListenScene::badge)
        .handler("OnClickAnswer", &UIListenScene::OnClickAnswer)
        .handler("OnClickHearAgain", &UIListenScene::OnClickHearAgain)
        .handler("OnClickBack", &UIListenScene::OnClickBack);
    return true;
}();

// Without a loaded category the size is 0, so a round that is not practice has no questions and
// CardAt gives -1 from the start.
int category_size() {
    const DBFlashcards* db = Game::Instance().FlashcardsDB.get();
    return db ? static_cast<int>(db->GetDB().size()) : 0;
}

} // namespace

void UIListenScene::start() {
    // Ask sets the usual delay, so the line that shortens it to 0 has to follow; animate then
    // speaks on its next step.
    Ask();
    // Nothing else is heard as the screen opens: its first word comes at once.
    _SayIn = 0.0f;
}

void UIListenScene::StartRound(std::vector<int> cards) {
    practiceCards = std::move(cards);
    // Has to be 0 before Ask, which calls BeginRound only for the first question.
    Index = 0;
    Score = 0;
    Ask();
}

int UIListenScene::RoundLength() const {
    return IsPractice() ? static_cast<int>(practiceCards.size()) : category_size();
}

int UIListenScene::CardAt(int question) const {
    if (question < 0 || question >= RoundLength())
        return -1;
    // A practice list holds positions in the category: with {4, 9, 17}, question 2 asks card 17.
    // Otherwise question 2 asks card 2.
    return IsPractice() ? practiceCards[static_cast<std::size_t>(question)] : question;
}

int UIListenScene::ChoiceAt(int button) const {
    return button >= 0 && button < static_cast<int>(choices.size())
               ? choices[static_cast<std::size_t>(button)]
               : -1;
}

void UIListenScene::Ask() {
    if (Index == 0)
        BeginRound();
    engine::log::write(std::to_string(Index));
    DrawChoices(CardAt(Index));
    const DBFlashcards* db = Game::Instance().FlashcardsDB.get();
    for (std::size_t i = 0; i < btnAnswers.size(); ++i) {
        engine::Button* button = btnAnswers[i].get();
        engine::Object* picture = button ? button->object().find_child("Picture") : nullptr;
        auto* image = picture ? picture->get_component<engine::Image>() : nullptr;
        if (!image)
            continue;
        // DrawChoices has just sized choices to the buttons, so i fits both. Without a path the
        // sprite is set to null, which clears the picture left by the question before.
        const std::optional<std::string> path = db ? db->GetImage(choices[i]) : std::nullopt;
        image->set_sprite(path ? engine::load<engine::Sprite>(*path) : nullptr);
    }
    // After the sound of an answer (or of the result panel's button that started the round).
    _SayIn = WORD_DELAY_SECONDS;
    ShowProgress();
}

void UIListenScene::DrawChoices(int card) {
    // The quiz's own rule: the right picture on a button picked uniformly, the others distinct
    // cards of the category other than the asked one, each drawn uniformly over the category.
    const int k = static_cast<int>(btnAnswers.size());
    const int n = category_size();
    // A button that gets no card keeps -1, as happens when the category has fewer cards than there
    // are buttons.
    choices.assign(static_cast<std::size_t>(k), -1);
    if (card < 0 || card >= n || k == 0)
        return;
    engine::Random& random = engine::Random::shared();
    indexCorrectAnswer = random.range(0, k);
    choices[static_cast<std::size_t>(indexCorrectAnswer)] = card;
    std::vector<bool> taken(static_cast<std::size_t>(n), false);
    taken[static_cast<std::size_t>(card)] = true;
    // Counts the cards not yet on a button and keeps the redraw loop below from running forever.
    // With 3 cards and 4 buttons it goes 2, 1, 0, and one button stays at -1.
    int left = n - 1;
    for (int i = 0; i < k && left > 0; ++i) {
        if (i == indexCorrectAnswer)
            continue;
        // Starts on the asked card, which is already taken, so at least one draw is made; drawing
        // again until a free card comes up gives each remaining card the same chance.
        int b = card;
        while (taken[static_cast<std::size_t>(b)])
            b = random.range(0, n);
        taken[static_cast<std::size_t>(b)] = true;
        choices[static_cast<std::size_t>(i)] = b;
        --left;
    }
}

void UIListenScene::SayWord() {
    // Cleared before speaking: when the word is asked for again during the delay, it is said now
    // and the countdown does not say it a second time.
    _SayIn = -1.0f;
    const DBFlashcards* db = Game::Instance().FlashcardsDB.get();
    if (const std::optional<std::string> sound = db ? db->GetSound(CardAt(Index)) : std::nullopt)
        Game::Instance().GetSoundManager().SayWord(*sound);
}

bool UIListenScene::animate(float dt) {
    if (_SayIn < 0.0f)
        return false;
    _SayIn -= dt;
    // From 0.7 with steps of 0.25 the countdown goes 0.45, 0.2, -0.05, and the word is said on the
    // third step.
    if (_SayIn > 0.0f)
        return true;
    SayWord();
    return false;
}

void UIListenScene::update() {
    // The pictures lie two by two in button order, so the number keys go by it.
    if (const int n = engine::input::number_key_down(); n > 0 && n <= static_cast<int>(btnAnswers.size()))
        if (engine::Button* b = btnAnswers[static_cast<std::size_t>(n - 1)].get();
            b && b->interactable && b->object().active_in_hierarchy()) {
            // The button's callbacks are called directly, so the checks above are what keep a key
            // from pressing a hidden or disabled picture.
            b->on_pressed();
            b->on_tap();
        }
}

void UIListenScene::OnClickAnswer(int btnIndex) {
    // Read before Index moves on, because Answer needs the card that was asked and not the next
    // one.
    const int card = CardAt(Index);
    if (card < 0)
        return; // the round is over: its panel is up
    const bool right = btnIndex == indexCorrectAnswer;
    Answer(badge.get(), card, right);
    Score += right;
    ++Index;
    // Index already counts the answer just given: in a round of 10, the tenth answer makes it 10
    // and ends the round.
    if (Index < RoundLength()) {
        Ask();
        Helper::ShowRateUs();
    } else {
        // The last picture can be tapped before its word was spoken; dropping the countdown keeps
        // that word from sounding over the result panel.
        _SayIn = -1.0f;
        // Ask, which otherwise refreshes the header, is not called on this path, so the last point
        // would be missing from the score.
        ShowProgress();
        UIQuizGameEnd::Open(*this);
        Game::Instance().GetSoundManager().PlayAudioClip(SoundManager::CROWD_APPLAUSE);
    }
}

void UIListenScene::OnClickHearAgain() {
    if (CardAt(Index) >= 0)
        SayWord();
}

void UIListenScene::OnClickBack() {
    engine::load_scene(Const::SCENE_FLASHCARDS);
    if (AdsManager::instance)
        AdsManager::instance->ShowInterstitialAd();
}

void UIListenScene::ShowProgress() {
    Game& game = Game::Instance();
    const int n = RoundLength();
    if (engine::Text* title = txtTitle.get())
        title->set_text(game.FlashcardsMenuDB.GetText(game.FlashcardsMenuIndex).value_or(""));
    // After the last answer Index equals n, so the text stays at "10 / 10" and does not become "11
    // / 10"; an empty round reads "0 / 0".
    if (engine::Text* progress = txtProgress.get())
        progress->set_text(std::to_string(Index < n ? Index + 1 : n) + " / " + std::to_string(n));
    if (engine::Text* score = txtScoreNow.get())
        score->set_text("Score: " + std::to_string(Score));
}
