/*
 * Fills the result panel from the round under it and turns its buttons into a restart of that
 * round, a share, or a return to the flashcards scene. start() settles which round the panel
 * belongs to and writes the score, heading, picture, caption and learning part. The round is kept
 * as a handle and looked up again at each use, so a screen that has gone reads as a score of 0.
 * The animator's closing flag is the state the buttons share: their handlers act only while it is
 * unset, and all but sharing set it through Close().
 */
#include "screens/UIQuizGameEnd.h"

#include "ads/AdsManager.h"
#include "content/DBFlashcards.h"
#include "screens/ScreenshotShare.h"
#include "screens/TemplateLayout.h"
#include "screens/TileGrid.h"
#include "screens/UIFlashcardPreview.h"
#include "screens/UIQuizScene.h"
#include "sound/SoundManager.h"
#include "state/CardMemory.h"
#include "state/Const.h"
#include "state/Game.h"
#include "state/Helper.h"

#include <engine/anim.h>
#include <engine/input.h>
#include <engine/log.h>
#include <engine/object.h>
#include <engine/registry.h>
#include <engine/resources.h>
#include <engine/sprite.h>
#include <engine/ui/button.h>
#include <engine/ui/image.h>
#include <engine/ui/layout.h>
#include <engine/ui/text.h>
#include <engine/world.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {
// The constant exists for the side effect of its initialiser, which registers the component during
// static initialisation.
const bool registered = [] {
    engine::Registry::instance()
        .add<UIQuizGameEnd>("UIQuizGameEnd")
        .field("anim", &UIQuizGameEnd::anim)
        .field("txtScore", &UIQuizGameEnd::txtScore)
        .field("imageTitle", &UIQuizGameEnd::imageTitle)
        .field("txtCategory", &UIQuizGameEnd::txtCategory)
        .field("txtTitle", &UIQuizGameEnd::txtTitle)
        .field("missedCards", &UIQuizGameEnd::missedCards)
        .field("missedContent", &UIQuizGameEnd::missedContent)
        .field("btnPractise", &UIQuizGameEnd::btnPractise)
        .field("txtKnown", &UIQuizGameEnd::txtKnown)
        .field("layoutListed", &UIQuizGameEnd::layoutListed)
        .handler("OnClickClose", &UIQuizGameEnd::OnClickClose)
        .handler("OnClickMenu", &UIQuizGameEnd::OnClickMenu)
        .handler("OnClickRePlay", &UIQuizGameEnd::OnClickRePlay)
        .handler("OnClickNext", &UIQuizGameEnd::OnClickNext)
        .handler("OnClickShare", &UIQuizGameEnd::OnClickShare)
        .handler("OnClickPractise", &UIQuizGameEnd::OnClickPractise);
    return true;
}();

// Null stands both for a handle without an object and for an object without a round, so callers
// need a single test.
UIRound* round_of(const engine::ObjectHandle& handle) {
    engine::Object* object = handle.get();
    return object ? object->get_component<UIRound>() : nullptr;
}

void interstitial_opportunity() {
    if (AdsManager::instance)
        AdsManager::instance->ShowInterstitialAd();
}

void click() {
    Game::Instance().GetSoundManager().PlayAudioClip(SoundManager::CLICK);
}

} // namespace

void UIQuizGameEnd::awake() {
    engine::input::add_panel(handle());
}

UIQuizGameEnd& UIQuizGameEnd::Open(const UIRound& round) {
    engine::Object& panel =
        Helper::InstantiatePrefab(Const::PREFAB_PATH_UI_QUIZGAME_END, Const::PREFAB_NAME_UI_QUIZGAME_END);
    UIQuizGameEnd& end = *panel.get_component<UIQuizGameEnd>();
    // A handle set here makes start() skip its search by name, which could find a different screen
    // from the one that opened the panel.
    end.uiQuizGameScene = round.object().handle();
    return end;
}

void UIQuizGameEnd::start() {
    // Only a panel that was not given its round by Open() searches for one. If nothing is found
    // the handle stays empty and Round() returns null from then on.
    if (!uiQuizGameScene.get()) {
        engine::Object* quiz = engine::find(Const::PREFAB_NAME_UI_QUIZGAME_SCENE);
        uiQuizGameScene = quiz ? quiz->handle() : engine::ObjectHandle{};
    }
    txtScore->set_text(ScoreText());
    if (engine::Text* title = txtTitle.get()) {
        const UIRound* round = Round();
        title->set_text(TitleText(round ? round->RoundScore() : 0, QuestionCount()));
    }
    const Game& game = Game::Instance();
    const DBFlashcards* db = game.FlashcardsDB.get();
    // The picture is card 0 of the category, even after a practice round that never asked it.
    // Without a catalogue or an image the sprite is cleared.
    const std::optional<std::string> first = db ? db->GetImage(0) : std::nullopt;
    imageTitle->set_sprite(first ? engine::load<engine::Sprite>(*first) : nullptr);
    if (engine::Text* caption = txtCategory.get())
        caption->set_text(game.FlashcardsMenuDB.GetText(game.FlashcardsMenuIndex).value_or(""));
    if (const UIRound* round = Round())
        ShowLearning(*round);
}

UIRound* UIQuizGameEnd::Round() const {
    return round_of(uiQuizGameScene);
}

// This is the divisor for both the score text and the heading, so the two agree: 2 right in a
// practice round of 3 from a category of 20 shows 2/3, not 2/20.
int UIQuizGameEnd::QuestionCount() const {
    // A whole round asks every card of the category; a practice round its own cards.
    if (const UIRound* round = Round(); round && round->IsPractice())
        return round->RoundLength();
    const DBFlashcards* db = Game::Instance().FlashcardsDB.get();
    return db ? static_cast<int>(db->GetDB().size()) : 0;
}

std::string UIQuizGameEnd::ScoreText() const {
    const UIRound* round = Round();
    const int score = round ? round->RoundScore() : 0;
    return std::to_string(score) + "/" + std::to_string(QuestionCount());
}

std::string UIQuizGameEnd::PractiseText(int count) {
    return "Practise the " + std::to_string(count) + " you missed";
}

// A count below zero is treated like zero. For example, (0, 2) gives "Once more and they are
// known!", (0, 0) gives "No new words known yet" and (1, 1) gives "1 more word known!".
std::string UIQuizGameEnd::KnownText(int count, int score) {
    // Cards missed before need two right answers to be known: a first practice round of them
    // knows none yet, and says how near they are.
    if (count <= 0)
        return score > 0 ? "Once more and they are known!" : "No new words known yet";
    return std::to_string(count) + (count == 1 ? " more word known!" : " more words known!");
}

void UIQuizGameEnd::ShowLearning(const UIRound& round) {
    const std::vector<int>& missed = round.MissedCards();
    // A practice round without misses must go on, because its known-words text is still to be
    // shown.
    if (missed.empty() && !round.IsPractice())
        return;
    // The missed cards need the room the large picture takes; what a practice round taught
    // alone fits under the score.
    if (const engine::Object* layout = layoutListed.get(); layout && anim && !missed.empty())
        TemplateLayout::Apply(anim->object(), *layout);
    if (engine::Text* known = txtKnown.get()) {
        known->object().set_active(round.IsPractice());
        // Answers are graded before the panel opens, so this count already includes the last one.
        // With 12 known at the start and 14 now, the text says 2 more. Both counts must be of the
        // same category, which holds because OnClickNext() starts a new round whenever it moves
        // the index.
        const int now = CardMemory::Count(Game::Instance().FlashcardsMenuIndex, CardMemory::KNOWN);
        known->set_text(KnownText(now - round.KnownAtStart(), round.RoundScore()));
    }
    if (!missed.empty())
        ListMissedCards(missed);
    if (engine::Button* practise = btnPractise.get()) {
        // The list above shows every miss, but the caption promises no more than a practice round
        // may hold.
        const int count = std::min(static_cast<int>(missed.size()), CardMemory::PRACTICE_MAX);
        practise->object().set_active(count > 0);
        practise->caption = PractiseText(count);
        if (auto* label = practise->object().get_component_in_children<engine::Text>())
            label->set_text(practise->caption);
    }
}

// Tiles are only added here, never removed, so a second call on the same panel would list the
// cards twice.
void UIQuizGameEnd::ListMissedCards(const std::vector<int>& cards) {
    engine::Object* strip = missedCards.get();
    engine::Object* content = missedContent.get();
    const DBFlashcards* db = Game::Instance().FlashcardsDB.get();
    if (!strip || !content || !db)
        return;
    strip->set_active(true);
    for (const int card : cards) {
        engine::Object& tile =
            TileGrid::AddTile(*content, Const::PREFAB_PATH_MISSED_CARD, Const::PREFAB_NAME_MISSED_CARD);
        tile.get_component<UIFlashcardPreview>()->Init(card, db->GetImage(card).value_or(""),
                                                       db->GetText(card).value_or(""));
    }
    // The loop adds one tile per card, so the number of cards is the number of tiles to fit.
    TileGrid::FitRow(*content, static_cast<int>(cards.size()));
}

std::string UIQuizGameEnd::TitleText(int score, int count) {
    // Whole-number comparisons, so that 9 of 10 is exactly 90 %.
    const long right = score, all = count;
    // The limits are tried from the highest down, so each test sees only scores that failed the
    // one before. For 2 of 3, 20 >= 27 fails and 20 >= 18 holds, which gives "Well done!".
    if (all > 0 && right * 10 >= all * 9)
        return "Excellent!";
    if (all > 0 && right * 10 >= all * 6)
        return "Well done!";
    if (all > 0 && right * 10 >= all * 3)
        return "Good try!";
    // A count of 0 ends here too; without the all > 0 tests, 0 >= 0 would make an empty round
    // "Excellent!".
    return "Keep practising!";
}

bool UIQuizGameEnd::Close() {
    engine::Animator& animator = *anim;
    // The animator's parameter both starts the animation and records that the panel is closing, so
    // no second flag can disagree with it.
    if (animator.get_bool(Const::ANIM_POPUP_CLOSE))
        return false;
    animator.set_bool(Const::ANIM_POPUP_CLOSE, true);
    return true;
}

void UIQuizGameEnd::BackToFlashcards() {
    // Tested before the click sound, so that a tap on a closing panel is silent as well.
    if (anim && anim->get_bool(Const::ANIM_POPUP_CLOSE))
        return;
    click();
    Close();
    engine::load_scene(Const::SCENE_FLASHCARDS);
    interstitial_opportunity();
}

void UIQuizGameEnd::OnClickClose() {
    BackToFlashcards();
}

void UIQuizGameEnd::OnClickMenu() {
    BackToFlashcards();
}

void UIQuizGameEnd::OnClickRePlay() {
    // The same round again: the whole category, or the same practice cards.
    RestartRound([](const UIRound& round) { return round.PracticeCards(); });
}

void UIQuizGameEnd::OnClickPractise() {
    // The cards come from the memory per card, not from the round's own list of misses. An empty
    // pick would start the whole category, as StartRound() reads an empty list that way.
    RestartRound([](const UIRound&) { return CardMemory::ToPractise(Game::Instance().FlashcardsMenuIndex); });
}

void UIQuizGameEnd::RestartRound(const std::function<std::vector<int>(const UIRound&)>& cards) {
    if (anim && anim->get_bool(Const::ANIM_POPUP_CLOSE))
        return;
    click();
    Close();
    // The picked cards arrive as a vector of their own, so StartRound() can overwrite the round's
    // practice list even when they were copied from it.
    if (UIRound* round = Round())
        round->StartRound(cards(*round));
    // Replay and a practice round alike restart the screen in place, with one ad opportunity.
    interstitial_opportunity();
}

void UIQuizGameEnd::OnClickNext() {
    if (anim && anim->get_bool(Const::ANIM_POPUP_CLOSE))
        return;
    click();
    Close();
    if (UIRound* round = Round()) {
        Game& game = Game::Instance();
        // The number of categories comes from the catalogue in use (there is one: the quiz ran on it).
        const int categories =
            game.FlashcardsDB ? game.FlashcardsDB->GetFlashCardTypeLength() : DBFlashcards::MAX;
        // The index moves and the catalogue is replaced before StartRound(), which counts the
        // known cards by that index and asks its first question from that catalogue.
        game.FlashcardsMenuIndex += 1;
        // After the last category comes the first: with 5 categories, index 4 becomes 5 and then
        // 0.
        if (game.FlashcardsMenuIndex >= categories)
            game.FlashcardsMenuIndex = 0;
        engine::log::write(std::to_string(game.FlashcardsMenuIndex));
        game.FlashcardsDB = std::make_shared<DBFlashcards>();
        // The whole of the new category, from its first card, with a score of 0.
        round->StartRound({});
    }
    interstitial_opportunity();
}

void UIQuizGameEnd::OnClickShare() {
    // The panel's share acts while it is up; a closing panel no longer takes taps.
    if (anim && anim->get_bool(Const::ANIM_POPUP_CLOSE))
        return;
    click();
    // Close() is not called, so the panel stays up and its other buttons keep working after a
    // share.
    engine::start_task(*this, TakeScreenshotAndShare());
}

engine::Task UIQuizGameEnd::TakeScreenshotAndShare() {
    co_await engine::end_of_frame();
    const std::filesystem::path file = ScreenshotShare::SaveScreenshot();
    // Category and score are read now, after the capture, as they stand at this moment.
    const Game& game = Game::Instance();
    std::string text = Const::SHARE_TEXT_QUIZ_END;
    // Replaces the first occurrence only, and leaves the text alone when the marker is absent.
    // Each call searches the whole text again, including values already put in, which is why the
    // order of the calls below matters.
    const auto put = [&text](const std::string& marker, const std::string& value) {
        const auto at = text.find(marker);
        if (at != std::string::npos)
            text.replace(at, marker.size(), value);
    };
    // {1} first: the score text cannot hold a marker, a caption could in principle.
    put("{1}", ScoreText());
    put("{0}", game.FlashcardsMenuDB.GetText(game.FlashcardsMenuIndex).value_or(""));
    ScreenshotShare::Share(file, Const::SHARE_SUBJECT_QUIZ_END, text);
}
