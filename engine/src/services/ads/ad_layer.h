#pragma once
// The inside of the local ad layer: the state of each ad, the layer that ties the loads to the
// running engine, and the components of the test creatives.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/services/ads.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Object;
class Text;
} // namespace engine

namespace engine::ads::detail {

// The four local services, as --ad-fill names them.
enum class Service { Banner, Interstitial, Rewarded, Second };
const char* service_name(Service service);
// Whether the running engine's --ad-fill gives the service ads (all do without an engine).
bool has_fill(Service service);

// One ad slot: idle, loading (finished once its time has come, if its service has fill) or used.
struct AdState {
    explicit AdState(Service s)
        : service(s) {}
    virtual ~AdState() = default;

    Service service;
    std::string unit_id;
    AdRequest request;
    enum class Phase { Idle, Loading, Used } phase = Phase::Idle;
    double ready_at = 0.0;
    // The layer's driver object in the engine that started the load: the load dies with it.
    ObjectHandle owner;

    // Starts a load that finishes LOAD_SECONDS from now; without a running engine nothing starts.
    void start_load(const AdRequest& request);
    // A load that is still under way and will finish (its engine runs and its service has fill).
    bool pending() const;
    bool loaded() const;
    // A shown ad is used up.
    void use() { phase = Phase::Used; }
};

struct BannerState : AdState {
    BannerState()
        : AdState(Service::Banner) {}
    AdSize size = AdSize::SmartBanner;
    AdPosition position = AdPosition::Bottom;
    ObjectHandle overlay; // the "AdBanner" root once shown
};

class AdFullScreen;

// Ties the loads to the running engine through a persistent root "AdService" that carries the
// driver: its per-frame step puts loaded banners on screen, and while it lives the engine's idle
// loop wakes for every pending load and every countdown step.
class Layer {
  public:
    static Layer& get();

    // The driver object of the running world, created on first use; nullptr without a world.
    Object* driver();
    void track(const std::shared_ptr<AdState>& state);
    void track_banner(const std::shared_ptr<BannerState>& state);

    // Whether a full-screen ad is on screen.
    bool full_screen_up();
    // Puts a full-screen test ad on screen ("AdInterstitial" or "AdPlacement").
    void show_full_screen(Service service, const AdState& ad);

    // The driver's per-frame step.
    void update();
    // Seconds of app time until the layer needs a frame.
    std::optional<double> next_wake();

  private:
    ObjectHandle m_driver;
    std::vector<std::weak_ptr<AdState>> m_states;
    std::vector<std::weak_ptr<BannerState>> m_banners;
    std::vector<Ref<AdFullScreen>> m_full_screens;
};

// The driver component of the "AdService" object.
class AdDriver : public Component {
  public:
    void awake() override;
    void update() override;
    void on_destroy() override;

  private:
    int m_wake_id = 0;
};

// The root of a full-screen test ad: counts down, then shows the close button "BtnCloseAd".
class AdFullScreen : public Component {
  public:
    double shown_at = 0.0;
    int seconds = CLOSE_COUNTDOWN_SECONDS;
    Ref<Text> countdown;
    ObjectHandle card; // where the close button goes

    void update() override;
    // The app time of the next change on screen, while the countdown runs.
    std::optional<double> next_tick() const;
    bool close_shown() const { return m_close_shown; }
    // BtnCloseAd's handler: takes the ad off the screen.
    void close();

  private:
    void show_close_button();
    bool m_close_shown = false;
};

// The root of the banner overlay: keeps its canvas and strip fitted to the screen.
class AdBannerView : public Component {
  public:
    AdSize size = AdSize::SmartBanner;
    AdPosition position = AdPosition::Bottom;

    void update() override;
    // Fits the canvas to the screen and the strip to its height; returns whether it changed.
    bool fit();
    // The strip's handler: a tap on the banner opens the advertiser's page, through the link
    // service (and so its grown-up gate).
    void click();

  private:
    int m_width = -1, m_height = -1;
};

// Registers the layer's component types (once).
void register_types();

// Screen size in pixels; the headless default when no engine runs.
int screen_width();
int screen_height();
// Pixels per density-independent unit of the screen (a 360x640 screen is 1).
float density(int width, int height);

// The test creatives.
Object& create_banner(const BannerState& banner);
Object& create_full_screen(Service service, const AdState& ad);

} // namespace engine::ads::detail
