/*
 * Simulates ad loading against the app clock and puts the finished test ads on screen. Starting a
 * load only records an owner and a due time; no event marks its end, and callers learn the outcome
 * by asking pending() or loaded(), which compare that time with now. The layer holds its ads
 * weakly and lives as long as the process, while its driver object belongs to one world and is
 * made again for the next. Through the driver, each frame shows banners that have come due, and
 * the idle loop learns when it must next wake.
 */
#include "services/ads/ad_layer.h"

#include "engine/app.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/world.h"
#include "wake_sources.h"

#include <algorithm>
#include <string_view>

namespace engine::ads::detail {
namespace {

// Frame times add up in steps of 1/60 s; a load due "now" must not slip a frame because the sum
// came out a hair short.
constexpr double kTimeEpsilon = 1e-6;

// Used when the app reports no positive size. Together they give a density of 2, as 720/360 and
// 1280/640 agree.
constexpr int kDefaultWidth = 720, kDefaultHeight = 1280;

double now() {
    World* world = World::current();
    return world ? world->time() : 0.0;
}

template <class T> void prune(std::vector<std::weak_ptr<T>>& list) {
    std::erase_if(list, [](const std::weak_ptr<T>& w) { return w.expired(); });
}

} // namespace

// has_fill() compares these names with the entries of the fill option, so changing one changes
// what the option accepts.
const char* service_name(Service service) {
    switch (service) {
    case Service::Banner:
        return "banner";
    case Service::Interstitial:
        return "interstitial";
    case Service::Rewarded:
        return "rewarded";
    case Service::Second:
        return "second";
    }
    return "";
}

// Entries must match a service name exactly. Spaces are not trimmed, so in "banner, rewarded" the
// second entry begins with a space and does not match.
bool has_fill(Service service) {
    const Engine* engine = Engine::current();
    if (!engine)
        return true;
    const std::string_view fill = engine->options().ad_fill;
    if (fill == "all")
        return true;
    if (fill == "none")
        return false;
    const std::string_view name = service_name(service);
    std::size_t start = 0;
    while (start <= fill.size()) {
        // With no comma left, find() returns npos and min() turns it into the end of the text. For
        // "banner,rewarded" the first comma is at 6 and the next token runs from 7 to 15; start
        // then becomes 16, past the size, and the loop ends.
        const std::size_t comma = std::min(fill.find(',', start), fill.size());
        if (fill.substr(start, comma - start) == name)
            return true;
        start = comma + 1;
    }
    return false;
}

// --- AdState ---

void AdState::start_load(const AdRequest& new_request) {
    // Asking for the driver also creates it when needed, so a load gets an owner and a per-frame
    // step. On failure the state keeps its former phase and request.
    Object* driver = Layer::get().driver();
    if (!driver) {
        log::write(std::string("ads: no engine is running, the ") + service_name(service) + " ad '" +
                   unit_id + "' was not loaded");
        return;
    }
    request = new_request;
    owner = driver->handle();
    phase = Phase::Loading;
    // The due time is set even without fill. Such an ad stays in Loading, yet neither pending()
    // nor loaded() becomes true for it.
    ready_at = now() + LOAD_SECONDS;
    if (!has_fill(service))
        log::write(std::string("ads: no ") + service_name(service) + " ad to give for '" + unit_id +
                   "' (--ad-fill)");
}

bool AdState::pending() const {
    return phase == Phase::Loading && owner.get() && has_fill(service) && now() + kTimeEpsilon < ready_at;
}

// The exact complement of pending() in time: with ready_at at 2.0, a clock of 1.9999999 already
// counts as loaded. Once the owner is gone both are false.
bool AdState::loaded() const {
    return phase == Phase::Loading && owner.get() && has_fill(service) && now() + kTimeEpsilon >= ready_at;
}

// --- Layer ---

Layer& Layer::get() {
    // Never destroyed: a library may end the process with exit() while the app runs (Xlib does
    // when the display goes), and no static destructor may then act on engine state.
    static Layer* layer = new Layer;
    return *layer;
}

Object* Layer::driver() {
    if (Object* d = m_driver.get())
        return d;
    World* world = World::current();
    if (!world)
        return nullptr;
    // The types have to be registered before add_component() below creates the driver.
    register_types();
    // A new engine: whatever the last one had on screen went with it.
    m_full_screens.clear();
    Object& object = world->create_object("AdService");
    world->dont_destroy_on_load(object);
    object.add_component<AdDriver>();
    m_driver = object.handle();
    return &object;
}

void Layer::track(const std::shared_ptr<AdState>& state) {
    prune(m_states);
    m_states.push_back(state);
}

// A banner goes into both lists: m_banners lets update() show it, and m_states lets next_wake()
// count its load.
void Layer::track_banner(const std::shared_ptr<BannerState>& state) {
    prune(m_banners);
    m_banners.push_back(state);
    track(state);
}

bool Layer::full_screen_up() {
    // A screen already marked for destruction counts as gone, so another ad may be shown in the
    // same frame.
    std::erase_if(m_full_screens,
                  [](const Ref<AdFullScreen>& r) { return !r.get() || r->object().destroy_pending(); });
    return !m_full_screens.empty();
}

// Neither readiness nor an ad already on screen is checked here, and the ad is not marked used;
// the caller does all three, as Advertisement::show() does.
void Layer::show_full_screen(Service service, const AdState& ad) {
    Object& root = create_full_screen(service, ad);
    m_full_screens.emplace_back(root.get_component<AdFullScreen>());
    log::write(std::string("ads: showing the ") + service_name(service) + " test ad '" + ad.unit_id + "'");
}

void Layer::update() {
    prune(m_banners);
    for (const auto& weak : m_banners) {
        const std::shared_ptr<BannerState> banner = weak.lock();
        // The overlay handle keeps a banner from being built every frame. If its object goes while
        // the ad is still loaded, the next step builds it again.
        if (banner && banner->loaded() && !banner->overlay.get()) {
            banner->overlay = create_banner(*banner).handle();
            log::write("ads: showing the banner test ad '" + banner->unit_id + "'");
        }
    }
}

std::optional<double> Layer::next_wake() {
    std::optional<double> earliest;
    auto consider = [&](double at) {
        // Converts an app time to a wait, with overdue times giving 0. At time 10, a load due at
        // 12 and a countdown step at 11 give 1; with nothing waiting the result is empty.
        const double in = std::max(0.0, at - now());
        if (!earliest || in < *earliest)
            earliest = in;
    };
    for (const auto& weak : m_states)
        if (const auto state = weak.lock(); state && state->pending())
            consider(state->ready_at);
    for (const auto& screen : m_full_screens)
        if (const AdFullScreen* c = screen.get())
            if (const auto tick = c->next_tick())
                consider(*tick);
    return earliest;
}

// --- AdDriver ---

void AdDriver::awake() {
    m_wake_id = wake::add([] { return Layer::get().next_wake(); });
}

void AdDriver::update() {
    Layer::get().update();
}

void AdDriver::on_destroy() {
    // Zero means no wake source is registered, and resetting the id keeps a repeated call from
    // removing it twice.
    if (m_wake_id != 0)
        wake::remove(m_wake_id);
    m_wake_id = 0;
}

// --- types and screen ---

void register_types() {
    static bool done = false;
    if (done)
        return;
    done = true;
    Registry& registry = Registry::instance();
    if (!registry.find("AdDriver"))
        registry.add<AdDriver>("AdDriver");
    if (!registry.find("AdBannerView"))
        registry.add<AdBannerView>("AdBannerView").handler("click", &AdBannerView::click);
    if (!registry.find("AdFullScreen"))
        registry.add<AdFullScreen>("AdFullScreen").handler("close", &AdFullScreen::close);
}

int screen_width() {
    const int w = app::screen_width();
    return w > 0 ? w : kDefaultWidth;
}

int screen_height() {
    const int h = app::screen_height();
    return h > 0 ? h : kDefaultHeight;
}

float density(int width, int height) {
    // The tighter side decides: 1080x1280 gives min(3, 2) = 2. A size of zero or less yields 1, so
    // the result is always positive.
    const float d = std::min(static_cast<float>(width) / 360.0f, static_cast<float>(height) / 640.0f);
    return d > 0.0f ? d : 1.0f;
}

} // namespace engine::ads::detail
