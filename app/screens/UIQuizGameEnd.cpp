/*
 * Shows the result of a finished quiz and carries out what the player picks next. start finds the
 * quiz controller; the score, the heading and the replay and next actions go through that handle,
 * while the catalogue and the category come from Game. The close flag on the animator doubles as
 * the panel's own state: the button handlers test it first and do nothing once it is set. Leaving,
 * replaying and moving on start the closing animation before they act, and end with a chance for
 * an advert.
 */
#include "screens/UIQuizGameEnd.h"

#include "ads/AdsManager.h"
#include "content/DBFlashcards.h"
#include "screens/ScreenshotShare.h"
#include "screens/UIQuizScene.h"
#include "sound/SoundManager.h"
#include "state/Const.h"
#include "state/Game.h"

#include <engine/anim.h>
#include <engine/input.h>
#include <engine/log.h>
#include <engine/object.h>
#include <engine/registry.h>
#include <engine/resources.h>
#include <engine/sprite.h>
#include <engine/ui/image.h>
#include <engine/ui/text.h>
#include <engine/world.h>

#include <memory>

namespace {
const bool registered = [] {
    engine::Registry::instance()
        .add<UIQuizGameEnd>("UIQuizGameEnd")
        .field("anim", &UIQuizGameEnd::anim)
        .field("txtScore", &UIQuizGameEnd::txtScore)
        .field("imageTitle", &UIQuizGameEnd::imageTitle)
        .field("txtCategory", &UIQuizGameEnd::txtCategory)
        .field("txtTitle", &UIQuizGameEnd::txtTitle)
        .handler("OnClickClose", &UIQuizGameEnd::OnClickClose)
        .handler("OnClickMenu", &UIQuizGameEnd::OnClickMenu)
        .handler("OnClickRePlay", &UIQuizGameEnd::OnClickRePlay)
        .handler("OnClickNext", &UIQuizGameEnd::OnClickNext)
        .handler("OnClickShare", &UIQuizGameEnd::OnClickShare);
    return true;
}();

UIQuizScene* quiz_of(const engine::ObjectHandle& handle) {
    engine::Object* object = handle.get();
    return object ? object->get_component<UIQuizScene>() : nullptr;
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

void UIQuizGameEnd::start() {
    engine::Object* quiz = engine::find(Const::PREFAB_NAME_UI_QUIZGAME_SCENE);
    // Stored before ScoreText runs, because that reads the score through this handle; with an
    // empty handle the panel would show a score of 0.
    uiQuizGameScene = quiz ? quiz->handle() : engine::ObjectHandle{};
    txtScore->set_text(ScoreText());
    if (engine::Text* title = txtTitle.get()) {
        const UIQuizScene* quiz = quiz_of(uiQuizGameScene);
        const DBFlashcards* db = Game::Instance().FlashcardsDB.get();
        title->set_text(TitleText(quiz ? quiz->Score : 0, db ? static_cast<int>(db->GetDB().size()) : 0));
    }
    const Game& game = Game::Instance();
    const DBFlashcards* db = game.FlashcardsDB.get();
    const std::optional<std::string> first = db ? db->GetImage(0) : std::nullopt;
    // Without a catalogue, or without a picture for card 0, the image gets a null sprite.
    imageTitle->set_sprite(first ? engine::load<engine::Sprite>(*first) : nullptr);
    if (engine::Text* caption = txtCategory.get())
        caption->set_text(game.FlashcardsMenuDB.GetText(game.FlashcardsMenuIndex).value_or(""));
}

std::string UIQuizGameEnd::ScoreText() const {
    const UIQuizScene* quiz = quiz_of(uiQuizGameScene);
    const DBFlashcards* db = Game::Instance().FlashcardsDB.get();
    // A missing quiz or catalogue counts as 0, so with neither the text is "0/0".
    const int score = quiz ? quiz->Score : 0;
    const int count = db ? static_cast<int>(db->GetDB().size()) : 0;
    return std::to_string(score) + "/" + std::to_string(count);
}

std::string UIQuizGameEnd::TitleText(int score, int count) {
    // Whole-number comparisons, so that 9 of 10 is exactly 90 %.
    const long right = score, all = count;
    // Both sides are scaled by ten: 17 of 20 gives 170, which is below 180 but not below 120, so
    // it earns "Well done!". The tests run from the highest share down, and a count of 0 fails all
    // three and falls through to the last heading.
    if (all > 0 && right * 10 >= all * 9)
        return "Excellent!";
    if (all > 0 && right * 10 >= all * 6)
        return "Well done!";
    if (all > 0 && right * 10 >= all * 3)
        return "Good try!";
    return "Keep practising!";
}

bool UIQuizGameEnd::Close() {
    engine::Animator& animator = *anim;
    if (animator.get_bool(Const::ANIM_POPUP_CLOSE))
        return false;
    animator.set_bool(Const::ANIM_POPUP_CLOSE, true);
    return true;
}

void UIQuizGameEnd::BackToFlashcards() {
    // Tested before the click so that a repeated tap is silent too; Close would refuse it as well,
    // but its result is not used here.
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
    if (anim && anim->get_bool(Const::ANIM_POPUP_CLOSE))
        return;
    click();
    Close();
    if (UIQuizScene* quiz = quiz_of(uiQuizGameScene)) {
        // Both are reset before Quiz runs, because it picks the card by Index and prints the two
        // numbers.
        quiz->Index = 0;
        quiz->Score = 0;
        quiz->Quiz();
    }
    interstitial_opportunity();
}

void UIQuizGameEnd::OnClickNext() {
    if (anim && anim->get_bool(Const::ANIM_POPUP_CLOSE))
        return;
    click();
    Close();
    if (UIQuizScene* quiz = quiz_of(uiQuizGameScene)) {
        Game& game = Game::Instance();
        // The number of categories comes from the catalogue in use (there is one: the quiz ran on it).
        const int categories =
            game.FlashcardsDB ? game.FlashcardsDB->GetFlashCardTypeLength() : DBFlashcards::MAX;
        // Moves on by one and wraps round: with 5 categories, 3 becomes 4, while 4 becomes 5 and
        // then 0.
        game.FlashcardsMenuIndex += 1;
        if (game.FlashcardsMenuIndex >= categories)
            game.FlashcardsMenuIndex = 0;
        engine::log::write(std::to_string(game.FlashcardsMenuIndex));
        quiz->Index = 0;
        quiz->Score = 0;
        // The new catalogue must be in place before Quiz, which takes its words and picture from
        // the one in Game; with the old one the previous category would be asked again.
        game.FlashcardsDB = std::make_shared<DBFlashcards>();
        quiz->Quiz();
    }
    interstitial_opportunity();
}

void UIQuizGameEnd::OnClickShare() {
    // The panel's share acts while it is up; a closing panel no longer takes taps.
    if (anim && anim->get_bool(Const::ANIM_POPUP_CLOSE))
        return;
    click();
    engine::start_task(*this, TakeScreenshotAndShare());
}

engine::Task UIQuizGameEnd::TakeScreenshotAndShare() {
    co_await engine::end_of_frame();
    const std::filesystem::path file = ScreenshotShare::SaveScreenshot();
    // Category and score are read now, after the capture, as they stand at this moment.
    const Game& game = Game::Instance();
    std::string text = Const::SHARE_TEXT_QUIZ_END;
    // Replaces the first occurrence of a marker and leaves the text as it is when the marker is
    // absent. With 7 right of 10, "{1}" becomes "7/10".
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
