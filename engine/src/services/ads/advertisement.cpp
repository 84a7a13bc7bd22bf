#include "engine/log.h"
#include "engine/object.h"
#include "engine/services/ads.h"
#include "services/ads/ad_layer.h"

namespace engine::ads {
namespace {

// The second service of this process. It counts as initialised only while the engine it was
// initialised in runs.
struct SecondService {
    std::string game_id;
    bool test_mode = false;
    bool per_placement_load = false;
    ObjectHandle owner;
    std::shared_ptr<detail::AdState> placement = std::make_shared<detail::AdState>(detail::Service::Second);
};

SecondService& service() {
    // Never destroyed: a library may end the process with exit() while the app runs (Xlib does
    // when the display goes), and no static destructor may then act on engine state.
    static SecondService* s = new SecondService;
    return *s;
}

void load_placement() {
    SecondService& s = service();
    s.placement->start_load(AdRequest::Builder().build());
    detail::Layer::get().track(s.placement);
}

} // namespace

void Advertisement::initialize(std::string game_id, bool test_mode, bool enable_per_placement_load) {
    SecondService& s = service();
    if (s.owner.get()) {
        log::write("ads: the second ad service is already initialised with '" + s.game_id + "'");
        return;
    }
    Object* driver = detail::Layer::get().driver();
    if (!driver) {
        log::write("ads: no engine is running, the second ad service was not initialised");
        return;
    }
    s.game_id = std::move(game_id);
    s.test_mode = test_mode;
    s.per_placement_load = enable_per_placement_load;
    s.owner = driver->handle();
    s.placement = std::make_shared<detail::AdState>(detail::Service::Second);
    s.placement->unit_id = "default";
    if (!s.per_placement_load)
        load_placement();
}

bool Advertisement::is_initialized() {
    return service().owner.get() != nullptr;
}

const std::string& Advertisement::game_id() {
    return service().game_id;
}

bool Advertisement::test_mode() {
    return service().test_mode;
}

bool Advertisement::is_ready() {
    return is_initialized() && service().placement->loaded();
}

void Advertisement::show() {
    if (!is_ready()) {
        log::write("ads: the second ad service has no ad ready, nothing shown");
        return;
    }
    detail::Layer& layer = detail::Layer::get();
    if (layer.full_screen_up()) {
        log::write("ads: a full-screen ad is already up, the second service's ad waits");
        return;
    }
    SecondService& s = service();
    layer.show_full_screen(detail::Service::Second, *s.placement);
    s.placement->use();
    if (!s.per_placement_load)
        load_placement();
}

void Advertisement::load() {
    if (!is_initialized()) {
        log::write("ads: the second ad service is not initialised, nothing loaded");
        return;
    }
    // Without per-placement loading the service keeps its placement loaded by itself.
    if (!service().per_placement_load)
        return;
    load_placement();
}

} // namespace engine::ads
