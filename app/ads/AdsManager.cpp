#include "ads/AdsManager.h"

#include "ads/AdSettings.h"
#include "state/Const.h"
#include "state/Game.h"

#include <engine/object.h>
#include <engine/registry.h>
#include <engine/services/ads.h>
#include <engine/world.h>

#include <cstdint>

namespace {
const bool registered = [] {
    engine::Registry::instance().add<AdsManager>("AdsManager");
    return true;
}();

engine::ads::AdRequest test_request() {
    return engine::ads::AdRequest::Builder().add_test_device(std::string(engine::ads::SIMULATOR)).build();
}
} // namespace

engine::Ref<AdsManager> AdsManager::instance;

void AdsManager::start() {
    Game& game = Game::Instance();
    // A later visit to the home scene brings another manager; it stays idle.
    if (game.GetAdsInit())
        return;
    instance = engine::Ref<AdsManager>(this);
    // The registered manager serves every opportunity for the rest of the run, also after the
    // home scene has gone, so its object must outlive that scene.
    engine::dont_destroy_on_load(object());
    engine::ads::set_child_directed_default(AdSettings::TAG_FOR_CHILD_DIRECTED_TREATMENT);
    RequestBanner();
    RequestInterstitial();
    RequestRewardBasedVideo();
    game.SetAdsInit(true);
    gameId = std::string(AdSettings::GAME_ID);
    engine::ads::Advertisement::initialize(gameId, false, false);
}

void AdsManager::on_destroy() {
    if (instance.get() == this)
        instance = {};
}

void AdsManager::RequestBanner() {
    auto banner = std::make_shared<engine::ads::BannerView>(std::string(AdSettings::BANNER_UNIT_ID),
                                                            engine::ads::AdSize::SmartBanner,
                                                            engine::ads::AdPosition::Bottom);
    Game::instance->_BannerView = banner;
    // No show call: the banner shows itself once it has loaded.
    banner->load_ad(test_request());
}

void AdsManager::RequestInterstitial() {
    auto interstitial =
        std::make_shared<engine::ads::InterstitialAd>(std::string(AdSettings::INTERSTITIAL_UNIT_ID));
    Game::instance->_Interstitial = interstitial;
    interstitial->load_ad(test_request());
}

void AdsManager::RequestRewardBasedVideo() {
    Game::instance->_RewardBasedVideoAd = engine::ads::RewardBasedVideoAd::instance();
    Game::instance->_RewardBasedVideoAd->load_ad(test_request(),
                                                 std::string(AdSettings::REWARDED_VIDEO_UNIT_ID));
}

void AdsManager::ShowInterstitialAd() {
    Game& game = *Game::instance;
    if (game._InterstitialAdsCount % Const::VALUE_INTERSTITIAL_ADS_SHOW == 0) {
        if (game._Interstitial && game._Interstitial->is_loaded()) {
            game._Interstitial->show();
            RequestInterstitial();
        } else if (engine::ads::Advertisement::is_ready()) {
            engine::ads::Advertisement::show();
        }
    }
    // Counted whether or not an ad showed, so the rhythm never shifts; wraps instead of
    // overflowing (the parity stays right).
    game._InterstitialAdsCount =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(game._InterstitialAdsCount) + 1u);
}
