#pragma once
// The engine's side of engine/app.h: what the running Engine hands the application services.
#include <filesystem>
#include <string_view>

namespace engine {
class World;
namespace platform {
class Platform;
}
} // namespace engine

namespace engine::app::detail {

struct Services {
    platform::Platform* platform = nullptr;
    World* world = nullptr;
    std::filesystem::path data_dir;
    std::filesystem::path cache_dir;
    bool quit = false;
    bool cache_created = false;
};

// Makes `services` the ones engine/app.h acts on (nullptr: none, every service is inert).
// The Engine installs its own for its lifetime.
void install(Services* services);
Services* installed();

// Whether open_url() would hand this link over: http, https, mailto and file links without
// control characters or spaces.
bool allowed_url(std::string_view url);

} // namespace engine::app::detail
