#pragma once
#include <engine/component.h>
#include <engine/handle.h>

#include <string>

// Sets up the app's ads once per process (banner, interstitial, rewarded video and the second ad
// service) and decides at every interstitial opportunity whether a full-screen ad shows: on
// every second opportunity, starting with the first.
class AdsManager : public engine::Component {
  public:
    // The registered manager: the first one that started. Its object is kept across scene loads,
    // so every later opportunity reaches it.
    static engine::Ref<AdsManager> instance;

    void start() override;
    void on_destroy() override;

    void ShowInterstitialAd();

  private:
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();

    std::string gameId;
};
