// The home screen on the real scene and templates: the grid and its sizing rule, the tiles, the
// credits panel and the sound switches.
#include "app_test_support.h"
#include "core/world_impl.h"

#include "screens/UICredits.h"
#include "screens/UIFlashcardMenu.h"
#include "screens/UIHomeScene.h"
#include "state/Const.h"
#include "state/Game.h"
#include "state/Helper.h"

#include <engine/anim.h>
#include <engine/sprite.h>
#include <engine/ui/button.h>
#include <engine/ui/image.h>
#include <engine/ui/layout.h>
#include <engine/ui/text.h>

using apptest::HeadlessApp;
using apptest::TempDir;

TEST(ContentSizingRule, RowsTimesCellPlusSpacing) {
    struct Case {
        int items, columns;
        float cell, spacing, height;
    };
    // Rows are rounded up, and the gaps number one fewer than the rows: 10 items in 3 columns make
    // 4 rows, so 4 * 200 + 3 * 10 = 830. With no items the same formula gives 0 * 200 - 1 * 10 =
    // -10, which is not clamped to zero.
    const Case cases[] = {
        {10, 3, 200.0f, 10.0f, 830.0f},  // 4 rows
        {10, 2, 200.0f, 10.0f, 1040.0f}, // 5 rows
        {10, 10, 200.0f, 10.0f, 200.0f}, // one row, exactly one cell
        {10, 12, 200.0f, 10.0f, 200.0f},
        {0, 3, 200.0f, 10.0f, -10.0f}, // no rows: minus the spacing
        {1, 2, 350.0f, 10.0f, 350.0f},
        {9, 3, 0.1f, 0.3f, 0.1f * 3.0f + 0.3f * 2.0f},
        {10, 0, 200.0f, 10.0f, 10 * 200.0f + 9 * 10.0f}, // no columns: laid out as one
    };
    for (const Case& c : cases) {
        engine::GridLayout grid;
        // The horizontal values differ from the vertical ones in every case, so a height worked
        // out from the wrong axis would show up.
        grid.cell_size = {123.0f, c.cell};
        grid.spacing = {99.0f, c.spacing};
        grid.constraint_count = c.columns;
        EXPECT_EQ(Helper::ContentHeight(c.items, grid), c.height)
            << c.items << " items in " << c.columns << " columns";
    }
}

// Runs the real app up to the home screen before each test. A failed ASSERT in SetUp keeps the
// test body from running, so the tests can use home without checking it again.
class HomeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app = std::make_unique<HeadlessApp>(data.path());
        app->frames(2);
        home = find_home();
        ASSERT_NE(home, nullptr);
    }
    void TearDown() override { app.reset(); }

    // Returns null when there is no canvas or it carries no home screen, as in another scene, so
    // callers check the result after each load.
    UIHomeScene* find_home() {
        engine::Object* canvas = app->world().find("Canvas");
        return canvas ? canvas->get_component<UIHomeScene>() : nullptr;
    }
    // Keeps only children that carry a tile component and aren't waiting to be destroyed, in child
    // order, so position i can be compared with category i.
    std::vector<UIFlashcardMenu*> tiles() {
        std::vector<UIFlashcardMenu*> out;
        engine::Object& content = *home->content;
        for (std::size_t i = 0; i < content.child_count(); ++i)
            if (auto* tile = content.child(i).get_component<UIFlashcardMenu>();
                tile && !content.child(i).destroy_pending())
                out.push_back(tile);
        return out;
    }

    TempDir data;
    std::unique_ptr<HeadlessApp> app;
    // Points into the loaded scene without owning anything. After each load_scene it has to be
    // fetched again with find_home().
    UIHomeScene* home = nullptr;
};

TEST_F(HomeTest, GridHoldsTheTenCategoriesInOrderAndIsSizedByTheRule) {
    EXPECT_EQ(home->cardMenuCount, 10);
    const auto shown = tiles();
    ASSERT_EQ(shown.size(), 10u);
    const DBFlashcardsMenu& menu = Game::instance->FlashcardsMenuDB;
    for (int i = 0; i < 10; ++i) {
        UIFlashcardMenu& tile = *shown[static_cast<std::size_t>(i)];
        EXPECT_EQ(tile.object().name(), "FlashcardMenu");
        EXPECT_EQ(tile.index, i);
        // GetText gives an optional, and an empty one never equals a string, so a category missing
        // from the menu fails here too.
        EXPECT_EQ(tile.text->text(), menu.GetText(i));
        ASSERT_NE(tile.image->sprite(), nullptr) << "no picture for " << *menu.GetImage(i);
        EXPECT_EQ(tile.image->sprite()->resource_path(), menu.GetImage(i));
        EXPECT_EQ(tile.object().local_scale().x, 1.0f);
    }
    engine::Object& content = *home->content;
    const auto& grid = *content.get_component<engine::GridLayout>();
    EXPECT_EQ(content.rect_transform().size_delta.y, Helper::ContentHeight(10, grid));
    const auto& viewport = content.parent()->rect_transform();
    EXPECT_EQ(viewport.anchor_min, (engine::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(viewport.anchor_max, (engine::Vec2{1.0f, 1.0f}));
    EXPECT_EQ(viewport.pivot, (engine::Vec2{0.0f, 1.0f}));
}

TEST_F(HomeTest, EnteringAgainRebuildsTheTilesAndKeepsTheState) {
    // The raw pointer is kept only to compare identity: a state that was replaced on the second
    // visit would show a different address.
    Game* state = Game::instance.get();
    state->FlashcardsMenuIndex = 4;
    engine::load_scene(Const::SCENE_HOME);
    app->frames(2);
    // The earlier pointer belonged to the scene that was just replaced, and tiles() reads through
    // it.
    home = find_home();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(tiles().size(), 10u);
    EXPECT_EQ(Game::instance.get(), state);
    EXPECT_EQ(Game::instance->FlashcardsMenuIndex, 4);
}

TEST_F(HomeTest, TileTapChoosesItsCategoryAndAsksForTheFlashcardsScreen) {
    auto shown = tiles();
    ASSERT_EQ(shown.size(), 10u);
    auto* button = shown[7]->object().get_component<engine::Button>();
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(Game::instance->FlashcardsMenuIndex, 7);
    // No frame has run since the click, so the load is still only requested. The category is
    // already stored by then, which matters because the next screen reads it when it starts.
    EXPECT_TRUE(app->world().impl().scene_load_pending());
    EXPECT_TRUE(app->roots_named("EffectAudio").empty()) << "a tile tap plays no sound";
}

TEST_F(HomeTest, CreditsPanelClosesWithItsAnimationAndIsThenGone) {
    home->OnClickCredits();
    auto panels = app->roots_named("UICredits");
    ASSERT_EQ(panels.size(), 1u);
    auto* credits = panels.front()->get_component<UICredits>();
    ASSERT_NE(credits, nullptr);
    ASSERT_TRUE(credits->_Anim);
    EXPECT_EQ(credits->_TxtTitle->text(), "Credits");
    // The short form of the licences is what the panel shows.
    EXPECT_NE(credits->_TxtLicenses->text().find("Andika"), std::string::npos)
        << credits->_TxtLicenses->text();
    // A handle turns false once its object is destroyed, so it can be tested after the panel is
    // gone, when the raw pointers must no longer be used.
    const engine::ObjectHandle panel = panels.front()->handle();
    app->wait(0.5);
    ASSERT_TRUE(panel) << "the panel went away on its own";

    credits->OnClickCloseMenu();
    // Closing only sets the animator's flag. The panel still exists at this point, which is why
    // its component can be read; it disappears during the wait below.
    EXPECT_TRUE(credits->_Anim->get_bool(Const::ANIM_MENU_CLOSE));
    EXPECT_TRUE(app->roots_named("EffectAudio").empty()) << "closing the credits is silent";
    app->wait(1.0);
    EXPECT_FALSE(panel);
}

TEST_F(HomeTest, SoundSwitchesShowTheirState) {
    // Reads the label from the button's "State" child, so the test checks what the player sees and
    // not the stored value.
    auto state_of = [](const engine::ObjectHandle& button) {
        return button->find_child("State")->get_component<engine::Text>()->text();
    };
    EXPECT_EQ(state_of(home->btnMusic), "ON");
    EXPECT_EQ(state_of(home->btnEffects), "ON");
    // Both labels are read after this tap, to show that switching the music leaves the effects
    // alone.
    home->OnClickMusic();
    EXPECT_EQ(state_of(home->btnMusic), "OFF");
    EXPECT_EQ(state_of(home->btnEffects), "ON");
    home->OnClickEffects();
    EXPECT_EQ(state_of(home->btnEffects), "OFF");
    // A new visit shows the stored switches.
    engine::load_scene(Const::SCENE_HOME);
    // The two frames let the new scene start and fill its labels. home has to be looked up again
    // before its buttons are read.
    app->frames(2);
    home = find_home();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(state_of(home->btnMusic), "OFF");
    EXPECT_EQ(state_of(home->btnEffects), "OFF");
}

TEST(CreditsText, ShortFormIsTheSectionUpToTheNextHeading) {
    struct Case {
        const char* markdown;
        const char* expected;
    };
    // Each non-blank line of the section becomes one bullet, with surrounding spaces and carriage
    // returns removed: "  Two  \r\n" gives "• Two". A heading of any level shown here ends the
    // section, "###" included, and text without a "Short form" heading gives an empty string.
    const Case cases[] = {
        {"# Title\n\n## Short form\n\nPictures: A\nFont: B\n\n## Pictures\nmore\n",
         "\u2022 Pictures: A\n\u2022 Font: B"},
        {"## Short form\r\nOne\r\n\r\n\r\n  Two  \r\n", "\u2022 One\n\u2022 Two"},
        {"# Licences\nNothing short here\n## Other\nx\n", ""},
        {"#\n## Short form\nOnly\n### Details\nno\n", "\u2022 Only"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UICredits::ShortForm(c.markdown), c.expected) << c.markdown;
}
