/*
 * Picks the platform implementation to build, keeps track of the live one in the shared process
 * state, and works out the app's folders and clock. The base constructor registers the object as
 * current and the destructor withdraws it. The folder functions try the page, then SDL or the
 * environment, then the home folder.
 */
#include "platform/platform.h"

#include "core/process_state.h"
#include "platform/web_page.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <system_error>

namespace engine::platform {

namespace {
std::filesystem::path home_folder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    // The error_code overload does not throw: if there is no temporary folder either, the path is
    // empty and the folders built on it become relative.
    std::error_code ec;
    return std::filesystem::temp_directory_path(ec);
}
} // namespace

std::unique_ptr<Platform> make_headless_platform(const Config& config);
std::unique_ptr<Platform> make_window_platform(const Config& config);

std::unique_ptr<Platform> Platform::create(const Config& config) {
    return config.headless ? make_headless_platform(config) : make_window_platform(config);
}

Platform::Platform() {
    process_state().platform = this;
}

Platform::~Platform() {
    // A platform created later has already replaced this pointer, so destroying the older one must
    // leave it alone.
    if (process_state().platform == this)
        process_state().platform = nullptr;
}

Platform* Platform::current() {
    return process_state().platform;
}

std::filesystem::path data_folder(const std::string& organisation, const std::string& app) {
    // In a page the folder kept across visits is the one mounted on the browser's storage.
    if (page::in_browser())
        return page::data_folder() / app;
    // The string belongs to SDL's allocator, so it is copied into a path before SDL_free().
    if (char* pref = SDL_GetPrefPath(organisation.c_str(), app.c_str())) {
        std::filesystem::path path(pref);
        SDL_free(pref);
        return path;
    }
    // SDL could not make its folder: the same place by the XDG rule.
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else
        base = home_folder() / ".local" / "share";
    return base / organisation / app;
}

std::filesystem::path cache_folder(const std::string& app) {
    if (page::in_browser())
        return std::filesystem::path("/tmp") / app;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / app;
    return home_folder() / ".cache" / app;
}

// The clock's starting point is arbitrary, so only differences between two calls mean anything.
double now_seconds() {
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

} // namespace engine::platform
