#pragma once
// Advertising services: an ad SDK (banner, interstitial, rewarded video) and a second ad service
// (initialise with a game id; ready test and show of its default placement).
//
// On the desktop both are served by a local layer: a load finishes after LOAD_SECONDS of app
// time (engine time, so headless runs are deterministic), and the ads are test creatives drawn by
// the engine as persistent overlay roots: "AdBanner" at the bottom of the screen, and the
// full-screen "AdInterstitial" (the SDK's) and "AdPlacement" (the second service's), each with a
// close button "BtnCloseAd" that appears after a countdown. The --ad-fill option decides which
// services have an ad to give; a service without fill never reports loaded or ready and shows
// nothing. A phone build puts a real network SDK behind these same classes (docs/ads.md).
//
// Every load belongs to the running engine: when it goes, its pending and loaded ads go with it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ads {

// App time a local load takes.
inline constexpr double LOAD_SECONDS = 1.0;
// Seconds a full-screen test ad shows before its close button appears.
inline constexpr int CLOSE_COUNTDOWN_SECONDS = 5;
// The test device id of an emulator or desktop run.
inline constexpr std::string_view SIMULATOR = "SIMULATOR";

// What new request builders start with for child-directed treatment. On (true) unless changed:
// the app it serves is for children. Set it once at start-up, before the first request.
void set_child_directed_default(bool child_directed);
bool child_directed_default();

// The targeting of one ad load.
class AdRequest {
  public:
    class Builder {
      public:
        Builder(); // child-directed treatment as child_directed_default()
        Builder& add_test_device(std::string device_id);
        Builder& tag_for_child_directed_treatment(bool child_directed);
        AdRequest build() const;

      private:
        std::vector<std::string> m_test_devices;
        bool m_child_directed;
    };

    const std::vector<std::string>& test_devices() const { return m_test_devices; }
    bool child_directed() const { return m_child_directed; }
    bool is_test_device(std::string_view device_id) const;

  private:
    std::vector<std::string> m_test_devices;
    bool m_child_directed = true;
};

enum class AdSize {
    Banner,      // 320x50
    SmartBanner, // full screen width; the height follows the screen's height (banner_height())
};

enum class AdPosition { Top, Bottom };

namespace detail {
struct AdState;
struct BannerState;
} // namespace detail

// A banner. Once its load has finished it shows by itself as the overlay root "AdBanner" and
// stays until the BannerView is destroyed. A later load_ad() refreshes it in place.
class BannerView {
  public:
    BannerView(std::string unit_id, AdSize size, AdPosition position);
    ~BannerView(); // takes the banner off the screen
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void load_ad(const AdRequest& request);
    bool is_loaded() const;
    const std::string& unit_id() const;
    AdSize size() const;
    AdPosition position() const;

  private:
    std::shared_ptr<detail::BannerState> m_state;
};

// A full-screen ad of the SDK. show() puts a loaded ad on screen as "AdInterstitial"; the ad is
// then used up (is_loaded() is false again) until the app loads another one. The ad on screen
// does not need this object: it stays up until the user closes it.
class InterstitialAd {
  public:
    explicit InterstitialAd(std::string unit_id);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void load_ad(const AdRequest& request);
    bool is_loaded() const;
    // Shows the loaded ad; does nothing when none is loaded or a full-screen ad is already up.
    void show();
    const std::string& unit_id() const;

  private:
    std::shared_ptr<detail::AdState> m_state;
};

// The SDK's one rewarded-video ad object, shared by everyone who asks for it.
class RewardBasedVideoAd {
  public:
    static std::shared_ptr<RewardBasedVideoAd> instance();
    ~RewardBasedVideoAd();
    RewardBasedVideoAd(const RewardBasedVideoAd&) = delete;
    RewardBasedVideoAd& operator=(const RewardBasedVideoAd&) = delete;

    void load_ad(const AdRequest& request, std::string unit_id);
    bool is_loaded() const;
    // The unit of the last load ("" before the first).
    const std::string& unit_id() const;

  private:
    RewardBasedVideoAd();
    std::shared_ptr<detail::AdState> m_state;
};

// The second ad service, one per process. After initialize() it loads its default placement;
// when per-placement loading is off it loads the next ad by itself after each show, when on the
// app asks with load().
class Advertisement {
  public:
    Advertisement() = delete;

    // A second call while the engine runs changes nothing (logged).
    static void initialize(std::string game_id, bool test_mode = false,
                           bool enable_per_placement_load = false);
    static bool is_initialized();
    static const std::string& game_id();
    static bool test_mode();
    // Whether the default placement has an ad to show.
    static bool is_ready();
    // Shows the default placement's ad as "AdPlacement"; does nothing when it is not ready or a
    // full-screen ad is already up.
    static void show();
    // Loads the default placement (per-placement loading only; otherwise the service loads).
    static void load();
};

// Height of a banner of this size for a screen of width x height pixels, in the screen's
// density-independent units (the density is the scale that fits a 360x640 screen into it): a
// smart banner is 50 units high, 90 on screens more than 720 units high (over twice as tall as wide).
float banner_height(AdSize size, int screen_width, int screen_height);

} // namespace engine::ads
