// The flashcards screen on the real scene and tile template: the tiles of the chosen category,
// the grid's sizing, a card tap, and the back and quiz buttons.
#include "app_test_support.h"

#include "content/DBFlashcards.h"
#include "screens/UIFlashcardPreview.h"
#include "screens/UIFlashcardsScene.h"
#include "state/Const.h"
#include "state/Game.h"
#include "state/Helper.h"

#include <engine/audio.h>
#include <engine/sprite.h>
#include <engine/ui/button.h>
#include <engine/ui/image.h>
#include <engine/ui/layout.h>
#include <engine/ui/text.h>

using apptest::HeadlessApp;
using apptest::TempDir;

namespace {

// Each test gets its own app and data directory, so stored counts and switches don't carry over.
// TearDown drops the app explicitly, while the directory still exists.
class FlashcardsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app = std::make_unique<HeadlessApp>(data.path());
        app->frames(2); // home
    }
    void TearDown() override { app.reset(); }

    // Chooses the category as a home tile would and lets the flashcards screen start.
    void enter(int index) {
        // The index must be set before the scene loads, because the screen builds its catalogue
        // from it on starting. The ASSERTs only leave this function: after a failure here the
        // calling test still runs on.
        Game::instance->FlashcardsMenuIndex = index;
        engine::load_scene(Const::SCENE_FLASHCARDS);
        app->frames(2);
        ASSERT_EQ(app->world().scene_name(), Const::SCENE_FLASHCARDS);
        engine::Object* canvas = app->world().find("Canvas");
        ASSERT_NE(canvas, nullptr);
        // Looked up on every entry, since each load brings a new scene and a pointer from an
        // earlier visit must not be used again.
        screen = canvas->get_component<UIFlashcardsScene>();
        ASSERT_NE(screen, nullptr);
    }

    // Lists the tiles in child order, which is the order the tests compare with the catalogue.
    // Objects already marked for destruction can still be children until they are removed, so they
    // are left out of the count.
    std::vector<engine::Object*> tiles() const {
        std::vector<engine::Object*> out;
        engine::Object& content = *screen->content;
        for (std::size_t i = 0; i < content.child_count(); ++i)
            if (!content.child(i).destroy_pending())
                out.push_back(&content.child(i));
        return out;
    }

    // Presses a tile's button as a tap does.
    static void tap(engine::Object& object) { object.get_component<engine::Button>()->click(); }

    // Effects are found as root objects named "EffectAudio", and their clip paths are returned in
    // the order the roots are listed. An empty result therefore means that no effect object with a
    // clip exists.
    std::vector<std::string> playing_effects() {
        std::vector<std::string> clips;
        for (engine::Object* root : app->roots_named("EffectAudio"))
            if (auto* source = root->get_component<engine::AudioSource>(); source && source->clip)
                clips.push_back(source->clip->resource_path());
        return clips;
    }

    TempDir data;
    std::unique_ptr<HeadlessApp> app;
    // Not owned: it points into the current scene, is null until enter() has run, and is only
    // valid until the next scene load.
    UIFlashcardsScene* screen = nullptr;
};

} // namespace

TEST_F(FlashcardsTest, ShowsTheChosenCategoryInCatalogueOrder) {
    enter(DBFlashcards::ZODIAC);
    EXPECT_EQ(screen->cardCount, 12);
    const auto shown = tiles();
    ASSERT_EQ(shown.size(), 12u);
    // This is the catalogue the screen itself put into the state, so the tiles are compared with
    // the very object they were filled from.
    const DBFlashcards& db = *Game::instance->FlashcardsDB;
    for (int i = 0; i < 12; ++i) {
        engine::Object& tile = *shown[static_cast<std::size_t>(i)];
        EXPECT_EQ(tile.name(), Const::PREFAB_NAME_FLASHCARD_PREVIEW);
        auto* preview = tile.get_component<UIFlashcardPreview>();
        ASSERT_NE(preview, nullptr);
        // The tile's own index has to equal its position, as it is what ties the tile to its card
        // in the catalogue.
        EXPECT_EQ(preview->_index, i);
        EXPECT_EQ(preview->text->text(), db.GetText(i).value());
        ASSERT_TRUE(preview->image->sprite()) << db.GetImage(i).value();
        EXPECT_EQ(preview->image->sprite()->resource_path(), db.GetImage(i).value());
        EXPECT_EQ(tile.local_scale(), (engine::Vec2{1.0f, 1.0f}));
    }
    EXPECT_EQ(shown.front()->get_component<UIFlashcardPreview>()->text->text(), "Aquarius");
    EXPECT_EQ(shown.back()->get_component<UIFlashcardPreview>()->text->text(), "Virgo");
    EXPECT_EQ(screen->title->text(), "Zodiac");

    // The viewport is pinned at its top-left corner and stretched over the scroll view.
    const engine::RectTransform& viewport = screen->content->parent()->rect_transform();
    EXPECT_EQ(viewport.anchor_min, (engine::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(viewport.anchor_max, (engine::Vec2{1.0f, 1.0f}));
    EXPECT_EQ(viewport.pivot, (engine::Vec2{0.0f, 1.0f}));
}

TEST_F(FlashcardsTest, ContentHeightFollowsTheSizingRuleForTheSceneGridAndOthers) {
    enter(DBFlashcards::ZODIAC);
    engine::Object& content = *screen->content;
    auto& grid = *content.get_component<engine::GridLayout>();
    EXPECT_EQ(content.rect_transform().size_delta.y, Helper::ContentHeight(12, grid));
    const float cell = grid.cell_size.y, gap = grid.spacing.y;
    const int columns = grid.constraint_count;
    // Integer division that rounds up: 12 cards in 5 columns give (12 + 4) / 5 = 3 rows, the last
    // one only partly filled. There is one gap fewer than there are rows.
    const int rows = (12 + columns - 1) / columns;
    EXPECT_EQ(content.rect_transform().size_delta.y,
              cell * static_cast<float>(rows) + gap * static_cast<float>(rows - 1));

    // With five columns the twelve cards take three rows; the width stays.
    const float width = content.rect_transform().size_delta.x;
    grid.constraint_count = 5;
    // Changing the column count doesn't resize the content by itself; the size is worked out again
    // only by this call.
    screen->CalulateContentSize();
    EXPECT_EQ(content.rect_transform().size_delta.y, cell * 3.0f + gap * 2.0f);
    EXPECT_EQ(content.rect_transform().size_delta.x, width);

    // After layout the last tile lies inside the content.
    grid.constraint_count = columns;
    screen->CalulateContentSize();
    // The call above sets only the content's size. The tiles move to their places when the layout
    // runs in a frame, so their rectangles are read after one.
    app->frames(1);
    const engine::Rect box = content.world_rect();
    const engine::Rect last = tiles().back()->world_rect();
    // Half a unit of tolerance absorbs floating-point rounding in the layout.
    EXPECT_GE(last.y + 0.5f, box.y);
    EXPECT_LE(last.x + last.w, box.x + box.w + 0.5f);
}

TEST_F(FlashcardsTest, EveryVisitBuildsANewCatalogueForTheCategoryThenChosen) {
    enter(DBFlashcards::ANIMAL);
    // Holding the shared pointer keeps the first catalogue alive, so the second one can't reuse
    // its address and the comparison below is reliable.
    const std::shared_ptr<DBFlashcards> first = Game::instance->FlashcardsDB;
    EXPECT_EQ(tiles().size(), 50u);
    enter(DBFlashcards::VEHICLE);
    EXPECT_NE(Game::instance->FlashcardsDB, first);
    ASSERT_EQ(tiles().size(), 20u);
    EXPECT_EQ(tiles()[5]->get_component<UIFlashcardPreview>()->text->text(), "Car");
    EXPECT_EQ(screen->title->text(), "Vehicle");
    // An index outside the menu shows the animals, and says so.
    enter(12);
    EXPECT_EQ(tiles().size(), 50u);
    EXPECT_EQ(screen->title->text(), "Animal");
}

TEST_F(FlashcardsTest, ACardTapPlaysTheClickAndTheWordAndCountsOnce) {
    enter(DBFlashcards::ANIMAL);
    // Capturing starts after the screen is up, so the log holds only the lines the tap causes.
    apptest::LogCapture log;
    tap(*tiles()[40]); // Siberian husky
    // The whole list is compared, so order counts too: the click first, then the card's recording.
    EXPECT_EQ(playing_effects(), (std::vector<std::string>{"Sounds/click4", "Sounds/Animal/siberian-husky"}));
    EXPECT_EQ(app->prefs().get_int(Const::KEY_RATE_US_COUNT), 1);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"ShowRateUs", "Rate us count1"}));

    // A second tap right away overlaps the first: four effects at once.
    tap(*tiles()[40]);
    EXPECT_EQ(playing_effects().size(), 4u);
    EXPECT_EQ(app->prefs().get_int(Const::KEY_RATE_US_COUNT), 2);

    // Each effect goes once its clip has played.
    app->wait(3.0);
    EXPECT_TRUE(playing_effects().empty());
}

TEST_F(FlashcardsTest, WithEffectsOffATapIsSilentButStillCounts) {
    // The call flips the stored switch, so it relies on the home screen having stored 1 already.
    // The ASSERT after it makes sure the test really runs with effects off.
    Game::instance->GetSoundManager().SetSoundEffect(); // stored on (1) by the home screen: now off
    ASSERT_EQ(app->prefs().get_int(Const::KEY_SOUND_EFFECT), 0);
    enter(DBFlashcards::FOOD);
    tap(*tiles()[0]);
    EXPECT_TRUE(playing_effects().empty());
    EXPECT_EQ(app->prefs().get_int(Const::KEY_RATE_US_COUNT), 1);
}

TEST_F(FlashcardsTest, BackGoesHomeWithOneInterstitialOpportunityAndQuizWithNone) {
    enter(DBFlashcards::SPORT);
    engine::Object& back = *app->world().find("BtnBack");
    // The count is compared with its value before the tap, so the test doesn't depend on how many
    // opportunities came earlier.
    const int before = Game::instance->_InterstitialAdsCount;
    tap(back);
    // The opportunity is counted inside the click itself, before any frame runs, whereas the scene
    // changes only in the next frame.
    EXPECT_EQ(Game::instance->_InterstitialAdsCount, before + 1);
    EXPECT_EQ(app->world().scene_name(), Const::SCENE_FLASHCARDS) << "the load waits for the next frame";
    app->frames(1);
    EXPECT_EQ(app->world().scene_name(), Const::SCENE_HOME);

    enter(DBFlashcards::SPORT);
    // Looked up in the scene just entered; objects from the previous visit went with their scene.
    tap(*app->world().find("BtnQuiz"));
    app->frames(2);
    EXPECT_EQ(app->world().scene_name(), Const::SCENE_QUIZ);
    EXPECT_EQ(Game::instance->_InterstitialAdsCount, before + 1);
}

TEST_F(FlashcardsTest, TheWheelScrollsALongGridAndStopsAtItsEnds) {
    // Food is the longest list with 58 cards, which makes the grid taller than its viewport and
    // gives the wheel something to scroll.
    enter(DBFlashcards::FOOD);
    app->frames(1);
    auto& scroll = *screen->scrollView->get_component<engine::ScrollRect>();
    engine::Object& content = *screen->content;
    // The resting position is the baseline for the two distance checks. The normalised position
    // runs the other way from the scrolling: 1 at the first row, 0 at the last.
    const float top = content.local_position().y;
    EXPECT_NEAR(scroll.vertical_normalized_position(), 1.0f, 1e-3f) << "opens at the first row";

    scroll.on_wheel(-2.0f); // two notches down
    app->frames(1);
    // Scrolling down moves the content up, so its y grows, by wheel_step for each notch.
    EXPECT_NEAR(content.local_position().y - top, 2.0f * scroll.wheel_step, 0.5f);
    EXPECT_LT(scroll.vertical_normalized_position(), 1.0f);

    // Far more than the list is long, so the position has to be clamped at the end instead of
    // running past it.
    scroll.on_wheel(-1000.0f);
    app->frames(1);
    EXPECT_NEAR(scroll.vertical_normalized_position(), 0.0f, 1e-3f) << "stops at the last row";
    const engine::Rect viewport = content.parent()->world_rect();
    const engine::Rect last = tiles().back()->world_rect();
    EXPECT_GE(last.y + 0.5f, viewport.y) << "Yogurt is in view";

    scroll.on_wheel(1000.0f);
    app->frames(1);
    EXPECT_NEAR(content.local_position().y, top, 0.5f);
}
