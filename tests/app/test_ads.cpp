// The ads manager on the local ad layer: the set-up once per process, the interstitial rhythm
// and its fallback to the second service, the banner, and the full-screen ads' countdown.
#include "app_test_support.h"

#include "ads/AdsManager.h"
#include "content/DBFlashcards.h"
#include "state/Const.h"
#include "state/Game.h"

#include <engine/services/ads.h>
#include <engine/ui/button.h>
#include <engine/ui/canvas.h>
#include <engine/ui/text.h>

using apptest::TempDir;

namespace {

// The app with a chosen --ad-fill, two frames in (the home screen is up).
class AdsApp : public apptest::HeadlessApp {
  public:
    AdsApp(const TempDir& data, std::string fill)
        : HeadlessApp(data.path(), FLASHCARDS_RESOURCES_DIR, "Home", std::move(fill)) {
        frames(2);
    }

    std::size_t roots(std::string_view name) { return roots_named(name).size(); }
    engine::Object* root(std::string_view name) {
        const std::vector<engine::Object*> found = roots_named(name);
        return found.empty() ? nullptr : found.front();
    }

    // Home -> a category -> its back button: one interstitial opportunity.
    void visit_and_come_back() {
        Game::instance->FlashcardsMenuIndex = DBFlashcards::ZODIAC;
        engine::load_scene(Const::SCENE_FLASHCARDS);
        frames(2);
        world().find("BtnBack")->get_component<engine::Button>()->click();
        frames(2);
    }
    // Takes a full-screen ad away as its close button would once it shows.
    void close(std::string_view name) {
        if (engine::Object* ad = root(name))
            engine::destroy(*ad);
        frames(1);
    }
};

} // namespace

TEST(Ads, SetUpOnceWithBannerInterstitialRewardedAndTheSecondService) {
    TempDir data;
    AdsApp app(data, "all");
    Game& game = *Game::instance;
    EXPECT_TRUE(game.GetAdsInit());
    ASSERT_TRUE(AdsManager::instance);
    ASSERT_TRUE(game._BannerView && game._Interstitial && game._RewardBasedVideoAd);
    EXPECT_EQ(game._RewardBasedVideoAd, engine::ads::RewardBasedVideoAd::instance());
    EXPECT_TRUE(engine::ads::Advertisement::is_initialized());
    EXPECT_FALSE(engine::ads::Advertisement::test_mode());
    EXPECT_EQ(game._BannerView->size(), engine::ads::AdSize::SmartBanner);
    EXPECT_EQ(game._BannerView->position(), engine::ads::AdPosition::Bottom);

    // Loads take a second of app time; the banner then shows by itself.
    app.wait(0.9);
    EXPECT_FALSE(game._Interstitial->is_loaded());
    EXPECT_EQ(app.roots("AdBanner"), 0u);
    app.wait(0.2);
    EXPECT_TRUE(game._Interstitial->is_loaded());
    EXPECT_TRUE(game._RewardBasedVideoAd->is_loaded());
    EXPECT_TRUE(engine::ads::Advertisement::is_ready());
    EXPECT_EQ(app.roots("AdBanner"), 1u);

    // Coming home again brings a second manager that stays idle: nothing is requested again.
    const auto banner = game._BannerView;
    const auto interstitial = game._Interstitial;
    const AdsManager* registered = AdsManager::instance.get();
    apptest::LogCapture log;
    app.visit_and_come_back();
    app.close("AdInterstitial");
    app.visit_and_come_back();
    ASSERT_EQ(app.world().scene_name(), Const::SCENE_HOME);
    EXPECT_EQ(AdsManager::instance.get(), registered) << "the first manager stays registered";
    EXPECT_EQ(game._BannerView, banner);
    EXPECT_NE(game._Interstitial, interstitial) << "replaced after the first show, and only then";
    EXPECT_FALSE(log.contains("already initialised"));
    EXPECT_EQ(app.roots("AdBanner"), 1u);
    EXPECT_EQ(app.roots("AdsManager"), 2u) << "the registered one, kept, and the idle one of this visit";
}

TEST(Ads, EverySecondOpportunityShowsTheInterstitialThatWasRequestedAfterTheLast) {
    TempDir data;
    AdsApp app(data, "all");
    app.wait(1.1);
    Game& game = *Game::instance;
    const auto first = game._Interstitial;

    app.visit_and_come_back(); // 1st: shows the loaded one and asks for a fresh one
    EXPECT_EQ(game._InterstitialAdsCount, 1);
    EXPECT_EQ(app.roots("AdInterstitial"), 1u);
    EXPECT_FALSE(first->is_loaded()) << "a shown ad is used up";
    const auto fresh = game._Interstitial;
    ASSERT_NE(fresh, first);
    EXPECT_FALSE(fresh->is_loaded());
    app.close("AdInterstitial");
    app.wait(1.1);
    ASSERT_TRUE(fresh->is_loaded());

    app.visit_and_come_back(); // 2nd: never an ad
    EXPECT_EQ(game._InterstitialAdsCount, 2);
    EXPECT_EQ(app.roots("AdInterstitial"), 0u);
    EXPECT_EQ(app.roots("AdPlacement"), 0u);
    EXPECT_EQ(game._Interstitial, fresh);

    app.visit_and_come_back(); // 3rd: the fresh one
    EXPECT_EQ(game._InterstitialAdsCount, 3);
    EXPECT_EQ(app.roots("AdInterstitial"), 1u);
    EXPECT_FALSE(fresh->is_loaded());
}

TEST(Ads, WithoutAnInterstitialTheSecondServiceShowsItsAd) {
    TempDir data;
    AdsApp app(data, "banner,second");
    app.wait(1.1);
    Game& game = *Game::instance;
    EXPECT_FALSE(game._Interstitial->is_loaded());
    ASSERT_TRUE(engine::ads::Advertisement::is_ready());

    app.visit_and_come_back();
    EXPECT_EQ(game._InterstitialAdsCount, 1);
    EXPECT_EQ(app.roots("AdPlacement"), 1u);
    EXPECT_EQ(app.roots("AdInterstitial"), 0u);
    EXPECT_FALSE(engine::ads::Advertisement::is_ready()) << "used up until the service has loaded again";
    app.close("AdPlacement");

    // Per-placement loading is off, so the service loads its next ad by itself.
    app.wait(1.1);
    EXPECT_TRUE(engine::ads::Advertisement::is_ready());
    app.visit_and_come_back();
    EXPECT_EQ(app.roots("AdPlacement"), 0u) << "the second opportunity shows nothing";
    app.visit_and_come_back();
    EXPECT_EQ(app.roots("AdPlacement"), 1u);
    EXPECT_EQ(game._InterstitialAdsCount, 3);
}

TEST(Ads, WithoutFillNothingLoadsNothingShowsAndTheRhythmGoesOn) {
    TempDir data;
    AdsApp app(data, "none");
    app.wait(3.0);
    Game& game = *Game::instance;
    EXPECT_FALSE(game._Interstitial->is_loaded());
    EXPECT_FALSE(game._BannerView->is_loaded());
    EXPECT_FALSE(game._RewardBasedVideoAd->is_loaded());
    EXPECT_FALSE(engine::ads::Advertisement::is_ready());
    for (int i = 0; i < 3; ++i)
        app.visit_and_come_back();
    EXPECT_EQ(game._InterstitialAdsCount, 3);
    for (const char* name : {"AdBanner", "AdInterstitial", "AdPlacement"})
        EXPECT_EQ(app.roots(name), 0u) << name;
}

TEST(Ads, AFullScreenAdCountsDownThenOffersItsCloseButton) {
    TempDir data;
    AdsApp app(data, "interstitial");
    app.wait(1.1);
    app.visit_and_come_back();
    engine::Object* ad = app.root("AdInterstitial");
    ASSERT_NE(ad, nullptr);
    EXPECT_GT(ad->get_component<engine::Canvas>()->sort_order, 900)
        << "above every panel and the share sheet";
    engine::Object* countdown = ad->find_path("Card/Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_NE(countdown->get_component<engine::Text>()->text().find("5"), std::string::npos);
    EXPECT_EQ(ad->find_path("Card/BtnCloseAd"), nullptr);

    app.wait(4.0);
    EXPECT_NE(countdown->get_component<engine::Text>()->text().find("1"), std::string::npos);
    EXPECT_EQ(ad->find_path("Card/BtnCloseAd"), nullptr);
    app.wait(1.0);
    engine::Object* close = ad->find_path("Card/BtnCloseAd");
    ASSERT_NE(close, nullptr);
    close->get_component<engine::Button>()->click();
    app.frames(1);
    EXPECT_EQ(app.roots("AdInterstitial"), 0u);
    EXPECT_EQ(app.world().scene_name(), Const::SCENE_HOME);
}

TEST(Ads, LoadsBelongToTheEngineThatStartedThem) {
    TempDir data;
    std::shared_ptr<engine::ads::InterstitialAd> kept;
    {
        AdsApp app(data, "all");
        kept = std::make_shared<engine::ads::InterstitialAd>("kept");
        kept->load_ad(engine::ads::AdRequest::Builder().build());
    }
    // A new run: the old load is gone with its engine, and the second service starts afresh.
    AdsApp again(data, "all");
    again.wait(1.5);
    EXPECT_FALSE(kept->is_loaded());
    EXPECT_TRUE(engine::ads::Advertisement::is_ready());
    EXPECT_TRUE(Game::instance->_Interstitial->is_loaded());
}

TEST(AdRequests, NameTheirTestDevicesAndAreChildDirectedByDefault) {
    const auto request =
        engine::ads::AdRequest::Builder().add_test_device("SIMULATOR").add_test_device("SIMULATOR").build();
    EXPECT_EQ(request.test_devices(), (std::vector<std::string>{"SIMULATOR"}));
    EXPECT_TRUE(request.is_test_device(engine::ads::SIMULATOR));
    EXPECT_TRUE(request.child_directed());
    EXPECT_FALSE(
        engine::ads::AdRequest::Builder().tag_for_child_directed_treatment(false).build().child_directed());
}

TEST(AdRequests, SmartBannerHeightFollowsTheScreenHeight) {
    struct Case {
        int width, height;
        float units;
    };
    const Case cases[] = {
        {720, 1280, 50.0f},                     // a phone-shaped screen at twice the base density
        {540, 960, 50.0f},  {1280, 720, 50.0f}, // landscape: measured by its height
        {320, 400, 50.0f},                      // small, measured at its own density
        {720, 1440, 50.0f},                     // 9:18 is 720 units high
        {720, 1600, 90.0f},                     // tall
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::ads::banner_height(engine::ads::AdSize::SmartBanner, c.width, c.height), c.units)
            << c.width << "x" << c.height;
    EXPECT_EQ(engine::ads::banner_height(engine::ads::AdSize::Banner, 720, 1600), 50.0f);
}
