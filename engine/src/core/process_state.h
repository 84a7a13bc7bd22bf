#pragma once
#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

class Engine;
class World;
class Resources;
class Tasks;
class Prefs;
namespace platform {
class Platform;
}
namespace app::detail {
struct Services;
}

// The running engine's parts that the process-wide accessors (Engine::current(),
// World::current(), Resources::current(), Tasks::current(), current_prefs(),
// platform::Platform::current()), the app's shorthands on them (engine::find, engine::load,
// prefs::get_int, start_task, ...) and the application services of engine/app.h reach. It is the one record
// of them: the Engine fills it as it starts each part and empties it, in the reverse order, as it shuts them
// down; a part that goes away while it is current takes itself out. Only the engine's own code (engine/src)
// writes it, and only on the main thread; tests of the engine fill it for the parts they build.
// docs/engine-state.md lists the rest of the engine's process-wide state and who may reach it.
struct ProcessState {
    Engine* engine = nullptr;
    platform::Platform* platform = nullptr;
    Resources* resources = nullptr;
    Prefs* prefs = nullptr;
    Tasks* tasks = nullptr;
    World* world = nullptr;
    app::detail::Services* services = nullptr; // what engine/app.h acts on (app_services.h)
};

ProcessState& process_state();

namespace log {
// The engine, as it starts with --log-file: also writes every later message to this file
// (appending). An unopenable file is reported once.
void open_file(const std::filesystem::path& path);
// Test hook: every message is also handed to the sink while it is installed. Pass {} to remove.
void set_sink(std::function<void(std::string_view)> sink);
} // namespace log

} // namespace engine
