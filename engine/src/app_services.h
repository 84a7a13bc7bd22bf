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
    // Links that leave the app wait for the grown-up gate (off with --no-parental-gate).
    bool parental_gate = true;
};

// Makes `services` the ones engine/app.h acts on (nullptr: none, every service is inert).
// The Engine installs its own for its lifetime.
void install(Services* services);
Services* installed();

// Whether open_url() would hand this link over: http, https, mailto and file links without
// control characters or spaces.
bool allowed_url(std::string_view url);
// Whether the link names a local file (the user's own picture, not a page outside the app).
bool is_file_url(std::string_view url);

} // namespace engine::app::detail
