// The rate-us prompt: counting card taps, opening on every twentieth, the panel's buttons and
// closing animation, and the counter and the accepted flag across a restart of the app.
#include "app_test_support.h"

#include "content/DBFlashcards.h"
#include "screens/UIFlashcardsScene.h"
#include "screens/UIRateUs.h"
#include "state/Const.h"
#include "state/Game.h"

#include <engine/anim.h>
#include <engine/audio.h>
#include <engine/ui/button.h>
#include <engine/ui/canvas.h>
#include <engine/ui/image.h>

using apptest::HeadlessApp;
using apptest::TempDir;

namespace {

// One run of the app on the flashcards screen of the zodiac; several runs may share `data`.
class AppRun {
  public:
    explicit AppRun(const TempDir& data)
        : app(data.path()) {
        app.frames(2);
        Game::instance->FlashcardsMenuIndex = DBFlashcards::ZODIAC;
        engine::load_scene(Const::SCENE_FLASHCARDS);
        app.frames(2);
    }

    // Taps the first card `n` times, a frame apart.
    void tap_card(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Object* tile =
                app.world().find_path("Canvas/Scroll View/Viewport/Content/FlashcardPreview");
            ASSERT_NE(tile, nullptr);
            tile->get_component<engine::Button>()->click();
            app.frames(1);
        }
    }
    engine::Object* prompt() {
        auto roots = app.roots_named(Const::PREFAB_NAME_UI_RATE_US);
        return roots.empty() ? nullptr : roots.front();
    }
    std::size_t prompts() { return app.roots_named(Const::PREFAB_NAME_UI_RATE_US).size(); }
    int count() { return app.prefs().get_int(Const::KEY_RATE_US_COUNT); }
    void press(const std::string& button) {
        engine::Object* panel = prompt();
        ASSERT_NE(panel, nullptr);
        engine::Object* b = panel->find_path("Panel/" + button);
        ASSERT_NE(b, nullptr) << button;
        b->get_component<engine::Button>()->click();
    }
    std::size_t clicks() {
        std::size_t n = 0;
        for (engine::Object* root : app.roots_named("EffectAudio"))
            if (auto* s = root->get_component<engine::AudioSource>();
                s && s->clip && s->clip->resource_path() == "Sounds/click4")
                ++n;
        return n;
    }

    HeadlessApp app;
};

} // namespace

TEST(RateUs, OpensOnTheTwentiethTapAndCountsOnAfterLater) {
    TempDir data;
    AppRun run(data);
    run.tap_card(19);
    EXPECT_EQ(run.prompts(), 0u);
    EXPECT_EQ(run.count(), 19);
    run.tap_card(1);
    EXPECT_EQ(run.prompts(), 1u);
    EXPECT_EQ(run.count(), 20);

    // "Later" closes with a click once the closing animation has played; nothing is stored.
    const std::size_t clicks_before = run.clicks();
    run.press("BtnClose");
    EXPECT_EQ(run.clicks(), clicks_before + 1);
    EXPECT_TRUE(run.prompt()->find_path("Panel")->get_component<engine::Animator>()->get_bool(
        Const::ANIM_POPUP_CLOSE));
    run.app.frames(1);
    EXPECT_EQ(run.prompts(), 1u) << "still closing";
    run.app.wait(0.5);
    EXPECT_EQ(run.prompts(), 0u);
    EXPECT_FALSE(run.app.prefs().has_key(Const::KEY_ALREADY_RATE_US));

    run.tap_card(19);
    EXPECT_EQ(run.prompts(), 0u);
    run.tap_card(1);
    EXPECT_EQ(run.prompts(), 1u) << "the 40th tap opens it again";
    EXPECT_EQ(run.count(), 40);
}

TEST(RateUs, TheCountSurvivesARestart) {
    TempDir data;
    {
        AppRun run(data);
        run.tap_card(12);
    }
    AppRun again(data);
    EXPECT_EQ(again.count(), 12);
    again.tap_card(7);
    EXPECT_EQ(again.prompts(), 0u);
    again.tap_card(1);
    EXPECT_EQ(again.prompts(), 1u);
}

TEST(RateUs, AStoredCountOf39OpensOnTheNextTap) {
    TempDir data;
    AppRun run(data);
    run.app.prefs().set_int(Const::KEY_RATE_US_COUNT, 39);
    run.tap_card(1);
    EXPECT_EQ(run.count(), 40);
    EXPECT_EQ(run.prompts(), 1u);
}

TEST(RateUs, OkStopsThePromptForGoodEvenAfterARestart) {
    TempDir data;
    {
        AppRun run(data);
        run.tap_card(20);
        ASSERT_EQ(run.prompts(), 1u);
        const std::size_t clicks_before = run.clicks();
        run.press("BtnOK");
        // A second tap while the panel is closing does nothing more.
        run.press("BtnOK");
        EXPECT_EQ(run.clicks(), clicks_before + 1);
        EXPECT_EQ(run.app.prefs().get_int(Const::KEY_ALREADY_RATE_US), 1);
        run.app.wait(0.5);
        EXPECT_EQ(run.prompts(), 0u);
        run.tap_card(20);
        EXPECT_EQ(run.prompts(), 0u);
        EXPECT_EQ(run.count(), 20) << "nothing is counted once accepted";
    }
    AppRun again(data);
    again.tap_card(40);
    EXPECT_EQ(again.prompts(), 0u);
    EXPECT_EQ(again.count(), 20);
}

TEST(RateUs, ThePanelCatchesTapsMeantForTheCardsBelow) {
    TempDir data;
    AppRun run(data);
    run.tap_card(20);
    engine::Object* panel = run.prompt();
    ASSERT_NE(panel, nullptr);
    // Drawn above the scene and over all of it, with a backdrop that takes taps.
    auto* canvas = panel->get_component<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->sort_order, 0);
    engine::Object* backdrop = panel->find_child("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->get_component<engine::Image>()->raycast_target);
    EXPECT_EQ(backdrop->world_rect(), (engine::Rect{0.0f, 0.0f, 720.0f, 1280.0f}));
    EXPECT_NE(panel->get_component<UIRateUs>(), nullptr);
}
