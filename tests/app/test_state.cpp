// The application state, the category menu, the template helper and the rate-us counting.
#include "app_test_support.h"

#include "state/Const.h"
#include "state/Game.h"
#include "state/Helper.h"

#include <engine/error.h>

using apptest::HeadlessApp;
using apptest::LogCapture;
using apptest::TempDir;

// The two getters are checked in two ways: literal captions and paths pin a few rows, and a loop
// compares every row with the table itself. A literal that fails while the loop passes therefore
// means the table's content or order has changed, not the lookup.
TEST(CategoryMenu, CaptionsAndPicturesByIndex) {
    const DBFlashcardsMenu menu;
    // An assertion rather than an expectation, because the loop below indexes DB directly with 0
    // to 9.
    ASSERT_EQ(menu.DB.size(), 10u);
    // Captions are not the folder names of the pictures.
    EXPECT_EQ(menu.GetText(3), "Fruit & Vegetable");
    EXPECT_EQ(menu.GetImage(3), "Flashcards/FruitVegetable/apple");
    EXPECT_EQ(menu.GetText(9), "Human body");
    EXPECT_EQ(menu.GetImage(9), "Flashcards/HumanBody/back");
    EXPECT_EQ(menu.GetText(0), "Animal");
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(menu.GetText(i), menu.DB[static_cast<std::size_t>(i)].text) << i;
        EXPECT_EQ(menu.GetImage(i), menu.DB[static_cast<std::size_t>(i)].image) << i;
    }
    // 10 is the first index past the end and -1 the first before it. Both getters must answer with
    // an empty optional instead of throwing or clamping.
    for (int missing : {10, -1, 1000}) {
        EXPECT_FALSE(menu.GetImage(missing).has_value()) << missing;
        EXPECT_FALSE(menu.GetText(missing).has_value()) << missing;
    }
}

// The instance is static and outlives a single test, so this one resets it first to see the
// creation, and again at the end so that the index 7 it writes does not reach the next test.
TEST(GameState, InstanceIsCreatedOnceWithItsParts) {
    apptest::reset_app_state();
    ASSERT_EQ(Game::instance, nullptr);
    Game& first = Game::Instance();
    Game& second = Game::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(Game::instance.get(), &first);
    EXPECT_EQ(first.FlashcardsMenuDB.DB.size(), 10u);
    EXPECT_EQ(first.FlashcardsDB, nullptr);
    EXPECT_EQ(first.FlashcardsMenuIndex, 0);
    EXPECT_EQ(first._InterstitialAdsCount, 0);
    EXPECT_FALSE(first.GetIsSoundInit());
    EXPECT_FALSE(first.GetAdsInit());
    // The state keeps what is written into it.
    first.FlashcardsMenuIndex = 7;
    EXPECT_EQ(Game::Instance().FlashcardsMenuIndex, 7);
    apptest::reset_app_state();
}

// The whole text is spelt out, spaces and line breaks included, so a change in either store
// address or in the layout shows here.
TEST(Constants, ShareTextNamesBothStores) {
    EXPECT_EQ(Const::SHARE_TEXT, "Let's learn English vocabulary!\n Android: " + Const::URL_RATE_US_AOS +
                                     "\n iOS: " + std::string(Settings::URL_STORE_IOS));
    for (const std::string& url :
         {Const::URL_RATE_US_AOS, Const::URL_MORE_GAMES_AOS, std::string(Settings::URL_STORE_IOS)})
        EXPECT_TRUE(url.starts_with("https://")) << url;
    EXPECT_EQ(Const::PREFAB_PATH_UI_RATE_US, "prefabs/UIRateUs");
}

// A resource folder of its own: a rate-us template to count towards, a picture where a template
// is asked for, and a scene to start on.
class HelperTest : public ::testing::Test {
  protected:
    // The files have to be in place before the app is built, since it is handed the folder and
    // starts on the scene "Empty" from it.
    void SetUp() override {
        resources.write("Scenes/Empty.json", R"({"objects": [{"name": "Camera"}]})");
        resources.write("prefabs/UIRateUs.json", R"({"name": "RatePanel", "children": [{"name": "BtnOK"}]})");
        std::filesystem::copy_file(std::filesystem::path(FLASHCARDS_RESOURCES_DIR) /
                                       "Flashcards/Animal/cow.png",
                                   resources.path() / "prefabs/Picture.png");
        app = std::make_unique<HeadlessApp>(data.path(), resources.path(), "Empty");
        app->frames(1);
    }
    // The app goes first, while both of its folders still exist; the TempDir members remove them
    // afterwards.
    void TearDown() override { app.reset(); }

    TempDir resources, data;
    std::unique_ptr<HeadlessApp> app;
};

// The template calls its root "RatePanel", so finding "UIRateUs" shows that the second argument
// replaces the root's name, while the child keeps its own.
TEST_F(HelperTest, InstantiatePrefabNamesTheNewRootAtTheOrigin) {
    engine::Object& panel = Helper::InstantiatePrefab("prefabs/UIRateUs", "UIRateUs");
    EXPECT_EQ(panel.name(), "UIRateUs");
    EXPECT_EQ(panel.parent(), nullptr);
    EXPECT_EQ(panel.position().x, 0.0f);
    EXPECT_EQ(panel.position().y, 0.0f);
    ASSERT_NE(panel.find_child("BtnOK"), nullptr);
    EXPECT_EQ(app->roots_named("UIRateUs").size(), 1u);
}

// Three kinds of refusal: no such file, a file of that name that is only a PNG, and a path that
// differs from a real template just in the case of its folder.
TEST_F(HelperTest, InstantiatePrefabRefusesWhatIsNoTemplate) {
    // Compared again at the end: a refused template must not leave a root behind.
    const std::size_t roots = app->world().roots().size();
    for (const std::string path : {"prefabs/Missing", "prefabs/Picture", "Prefabs/UIRateUs"}) {
        try {
            Helper::InstantiatePrefab(path, "Thing");
            ADD_FAILURE() << path << " was instantiated";
        } catch (const engine::Error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(app->world().roots().size(), roots);
}

// Each call that counts writes two log lines and stores the new count; the panel opens when that
// count reaches a multiple of 20. Setting the stored count by hand skips ahead to the next
// interesting call.
TEST_F(HelperTest, RateUsOpensOnEveryTwentiethCountUntilAccepted) {
    LogCapture log;
    for (int i = 1; i <= 19; ++i)
        Helper::ShowRateUs();
    EXPECT_EQ(app->prefs().get_int(Const::KEY_RATE_US_COUNT), 19);
    EXPECT_TRUE(app->roots_named("UIRateUs").empty()) << "opened before the 20th count";
    // 19 calls with two lines each make 38, so the last one has index 37. It is asserted because
    // the lines are indexed below.
    ASSERT_EQ(log.lines().size(), 38u);
    EXPECT_EQ(log.lines()[0], "ShowRateUs");
    EXPECT_EQ(log.lines()[1], "Rate us count1");
    EXPECT_EQ(log.lines()[37], "Rate us count19");

    log.clear();
    Helper::ShowRateUs();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"ShowRateUs", "Rate us count20"}));
    EXPECT_EQ(app->prefs().get_int(Const::KEY_RATE_US_COUNT), 20);
    EXPECT_EQ(app->roots_named("UIRateUs").size(), 1u);

    // Closing without accepting changes nothing: 39 goes on to 40, which opens it again.
    app->prefs().set_int(Const::KEY_RATE_US_COUNT, 39);
    Helper::ShowRateUs();
    EXPECT_EQ(app->prefs().get_int(Const::KEY_RATE_US_COUNT), 40);
    // The panel from the 20th count was never closed, so the second opening makes two roots.
    EXPECT_EQ(app->roots_named("UIRateUs").size(), 2u);

    // Once accepted nothing is counted any more, not even on what would be the 60th.
    app->prefs().set_int(Const::KEY_RATE_US_COUNT, 59);
    app->prefs().set_int(Const::KEY_ALREADY_RATE_US, 1);
    log.clear();
    Helper::ShowRateUs();
    // Only the first line appears, so the accepted flag is looked at after that line is logged and
    // before anything is counted.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"ShowRateUs"});
    EXPECT_EQ(app->prefs().get_int(Const::KEY_RATE_US_COUNT), 59);
    EXPECT_EQ(app->roots_named("UIRateUs").size(), 2u);
}

// One more than the largest int becomes the smallest, -2147483648. That is no multiple of 20 (the
// remainder is -8), so nothing opens.
TEST_F(HelperTest, RateUsCountAtTheTopOfTheRangeWrapsWithoutOpening) {
    app->prefs().set_int(Const::KEY_RATE_US_COUNT, 2147483647);
    LogCapture log;
    Helper::ShowRateUs();
    EXPECT_EQ(app->prefs().get_int(Const::KEY_RATE_US_COUNT), -2147483647 - 1);
    EXPECT_EQ(log.lines().back(), "Rate us count-2147483648");
    EXPECT_TRUE(app->roots_named("UIRateUs").empty());
}

// From 19 the call reaches 20 and tries to open the panel. The stored 20 after the throw shows
// that the count is saved before the template is loaded.
TEST_F(HelperTest, RateUsWithoutItsTemplateIsARefusalAfterCounting) {
    std::filesystem::remove(resources.path() / "prefabs/UIRateUs.json");
    app->prefs().set_int(Const::KEY_RATE_US_COUNT, 19);
    EXPECT_THROW(Helper::ShowRateUs(), engine::Error);
    EXPECT_EQ(app->prefs().get_int(Const::KEY_RATE_US_COUNT), 20);
}
