#include "screens/UIHomeScene.h"

#include "screens/ReadAloud.h"
#include "screens/TileGrid.h"
#include "screens/UIFlashcardMenu.h"
#include "sound/SoundManager.h"
#include "state/Const.h"
#include "state/Game.h"
#include "state/Helper.h"

#include <engine/app.h>
#include <engine/log.h>
#include <engine/object.h>
#include <engine/registry.h>
#include <engine/resources.h>
#include <engine/sprite.h>
#include <engine/ui/accessible.h>
#include <engine/ui/button.h>
#include <engine/ui/image.h>
#include <engine/ui/text.h>
#include <engine/world.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
const bool registered = [] {
    engine::Registry::instance()
        .add<UIHomeScene>("UIHomeScene")
        .field("content", &UIHomeScene::content)
        .field("scrollView", &UIHomeScene::scrollView)
        .field("btnMusic", &UIHomeScene::btnMusic)
        .field("btnEffects", &UIHomeScene::btnEffects)
        .field("btnReadAloud", &UIHomeScene::btnReadAloud)
        .field("btnGrownUps", &UIHomeScene::btnGrownUps)
        .handler("OnClickExit", &UIHomeScene::OnClickExit)
        .handler("OnClickMoreGames", &UIHomeScene::OnClickMoreGames)
        .handler("OnClickRateUs", &UIHomeScene::OnClickRateUs)
        .handler("OnClickCredits", &UIHomeScene::OnClickCredits)
        .handler("OnClickMusic", &UIHomeScene::OnClickMusic)
        .handler("OnClickEffects", &UIHomeScene::OnClickEffects)
        .handler("OnClickReadAloud", &UIHomeScene::OnClickReadAloud)
        .handler("OnClickGrownUps", &UIHomeScene::OnClickGrownUps);
    return true;
}();

// How a switch looks: filled in its colour when on, with a label that reads on it (dark on the
// light teal, white on purple and blue), and white with dark text when off.
constexpr engine::Color white{0xFF, 0xFF, 0xFF, 0xFF};
constexpr engine::Color text_dark{0x3A, 0x33, 0x50, 0xFF};
constexpr engine::Color teal{0x2E, 0xC4, 0xB6, 0xFF};
constexpr engine::Color purple{0x84, 0x5E, 0xC2, 0xFF};
constexpr engine::Color blue{0x2F, 0x6B, 0xD6, 0xFF};

void show_switch(engine::Object* button, bool on, engine::Color on_color, engine::Color on_label) {
    if (!button)
        return;
    if (auto* accessible = button->get_component<engine::Accessible>())
        accessible->set_checked(on);
    if (auto* background = button->get_component<engine::Image>())
        background->set_color(on ? on_color : white);
    for (std::size_t i = 0; i < button->child_count(); ++i) {
        engine::Object& child = button->child(i);
        auto* label = child.get_component<engine::Text>();
        if (!label)
            continue;
        label->color = on ? on_label : text_dark;
        if (child.name() == "State")
            label->set_text(on ? "ON" : "OFF");
    }
}

} // namespace

void UIHomeScene::awake() {
    // Sets cardMenuCount, which InitScene loops over; the other way round it would still be 0 and
    // no tile would appear.
    CalulateContentSize();
    InitScene();
    TileGrid::PinViewport(*content, *scrollView);
    // The flag is kept in Game, not in this component, so coming back to the home screen does not
    // load the sounds or start listening a second time.
    if (!Game::instance->GetIsSoundInit()) {
        Game::instance->GetSoundManager().Init();
        ReadAloud::Listen();
    }
    ShowSoundSwitches();
    if (!engine::app::can_quit())
        HideExit();
}

void UIHomeScene::HideExit() {
    engine::Object* exit = engine::find("BtnExit");
    if (!exit || !exit->parent())
        return;
    exit->set_active(false);
    // The buttons left in the bar move over by half a slot (the step from one button to the
    // next), so they stay centred in it.
    const engine::Object& bar = *exit->parent();
    float slot = 0.0f;
    // Starts at 1 because the step is measured from the exit button's left neighbour. With buttons
    // at x = -150, -50, 50 and 150 and the exit last, slot is 100 and the other three move by 50
    // to -100, 0 and 100. If the exit is the first child, slot stays 0 and nothing moves.
    for (std::size_t i = 1; i < bar.child_count(); ++i)
        if (&bar.child(i) == exit)
            slot = exit->rect_transform().anchored_position.x -
                   bar.child(i - 1).rect_transform().anchored_position.x;
    for (std::size_t i = 0; i < bar.child_count(); ++i)
        if (engine::Object& button = bar.child(i); &button != exit)
            button.edit_rect_transform().anchored_position.x += slot * 0.5f;
}

void UIHomeScene::CalulateContentSize() {
    cardMenuCount = static_cast<int>(Game::Instance().FlashcardsMenuDB.DB.size());
    TileGrid::FitContent(*content, cardMenuCount);
}

void UIHomeScene::InitScene() {
    const DBFlashcardsMenu& menu = Game::instance->FlashcardsMenuDB;
    std::vector<std::string> pictures;
    for (int i = 0; i < cardMenuCount; ++i)
        pictures.push_back(menu.GetImage(i).value_or(""));
    // All the pictures at once, each decoded when it comes into view, as the flashcards screen
    // does.
    const auto loaded = engine::load_all<engine::Sprite>(pictures, engine::Decode::WhenUsed);
    for (int i = 0; i < cardMenuCount; ++i) {
        engine::Object& tile =
            TileGrid::AddTile(*content, Const::PREFAB_PATH_FLASHCARD_MENU, Const::PREFAB_NAME_CARD_MENU);
        tile.get_component<UIFlashcardMenu>()->Init(i, pictures[i], menu.GetText(i).value_or(""));
    }
}

void UIHomeScene::OnClickExit() {
    engine::app::quit();
}

void UIHomeScene::OnClickMoreGames() {
    engine::app::open_url(Const::URL_MORE_GAMES_AOS);
}

void UIHomeScene::OnClickRateUs() {
    engine::app::open_url(Const::URL_RATE_US_AOS);
}

void UIHomeScene::OnClickCredits() {
    Helper::InstantiatePrefab(Const::PREFAB_PATH_UI_CREDITS, Const::PREFAB_NAME_UI_CREDITS);
}

void UIHomeScene::OnClickMusic() {
    Game::instance->GetSoundManager().SetBGMusic();
    ShowSoundSwitches();
}

void UIHomeScene::OnClickEffects() {
    Game::instance->GetSoundManager().SetSoundEffect();
    ShowSoundSwitches();
}

void UIHomeScene::OnClickReadAloud() {
    Game::instance->GetSoundManager().SetReadAloud();
    ShowSoundSwitches();
}

void UIHomeScene::ShowSoundSwitches() {
    const SoundManager& sound = Game::instance->GetSoundManager();
    show_switch(btnMusic.get(), sound.IsBGMusicOn(), teal, text_dark);
    show_switch(btnEffects.get(), sound.IsSoundEffectOn(), purple, white);
    show_switch(btnReadAloud.get(), sound.IsReadAloudOn(), blue, white);
}

bool UIHomeScene::animate(float dt) {
    engine::Object* object = btnGrownUps.get();
    const engine::Button* button = object ? object->get_component<engine::Button>() : nullptr;
    if (!button || !button->pressed()) {
        // Let go, or slid off before the time: the next hold starts again from nothing.
        if (_GrownUpsHeld >= 0.0f)
            ShowHold(0.0f);
        _GrownUpsHeld = -1.0f;
        _GrownUpsAsked = false;
        return false;
    }
    // The first frame of a hold counts nothing: the press came in it.
    _GrownUpsHeld = _GrownUpsHeld < 0.0f ? 0.0f : _GrownUpsHeld + dt;
    if (_GrownUpsAsked)
        return false;
    if (_GrownUpsHeld >= GROWN_UPS_HOLD_SECONDS) {
        _GrownUpsAsked = true;
        ShowHold(0.0f);
        AskForProgress();
        return false;
    }
    ShowHold(_GrownUpsHeld / GROWN_UPS_HOLD_SECONDS);
    return true;
}

void UIHomeScene::OnClickGrownUps() {
    // A pointer's tap ends a hold, which has asked the gate already when it was long enough;
    // only a key (Return or Space on the focused button) asks it from here.
    if (_GrownUpsHeld >= 0.0f)
        return;
    AskForProgress();
}

void UIHomeScene::AskForProgress() {
    engine::log::write("grown-ups' button: asking the gate for the progress view");
    engine::app::ask_grown_up("the progress view", [] {
        Helper::InstantiatePrefab(Const::PREFAB_PATH_UI_PROGRESS, Const::PREFAB_NAME_UI_PROGRESS);
    });
}

void UIHomeScene::ShowHold(float fraction) {
    engine::Object* button = btnGrownUps.get();
    engine::Object* fill = button ? button->find_child("Fill") : nullptr;
    if (!fill)
        return;
    fill->set_active(fraction > 0.0f);
    fill->edit_rect_transform().anchor_max.x = std::min(fraction, 1.0f);
}
