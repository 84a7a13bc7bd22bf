/*
 * Serves quitting, link opening, folders, screen size and camera position from one Services record
 * that the engine installs. The functions that need the record fetch it on each call and fall back
 * to false, zero, an empty path or a default when there is none. Links must pass allowed_url()
 * before they reach either the parental gate or the platform.
 */
#include "engine/app.h"

#include "app_services.h"
#include "core/process_state.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "platform/platform.h"
#include "platform/web_page.h"
#include "services/gate/parental_gate.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace engine::app {
namespace {

// Returned by reference so that install() can replace the pointer; the record itself is not owned
// here.
detail::Services*& services() {
    return process_state().services;
}

// Static, because callers receive a reference that must outlive the call.
const std::filesystem::path& no_path() {
    static const std::filesystem::path empty;
    return empty;
}

// The canvas the scene is laid out on: the lowest sort order among the active root canvases,
// the first one created on a tie.
const Canvas* main_canvas(const World& world) {
    const Canvas* best = nullptr;
    for (Object* root : world.roots()) {
        if (!root->active_in_hierarchy())
            continue;
        // The strict comparison settles ties: sort orders 5, 2, 2 give the second canvas.
        if (auto* canvas = root->get_component<Canvas>())
            if (!best || canvas->sort_order < best->sort_order)
                best = canvas;
    }
    return best;
}

} // namespace

namespace detail {

void install(Services* s) {
    services() = s;
}

Services* installed() {
    return services();
}

bool allowed_url(std::string_view url) {
    // Without the unsigned cast, UTF-8 bytes could be negative chars and count as below a space.
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; }))
        return false;
    const auto colon = url.find(':');
    if (colon == std::string_view::npos)
        return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "mailto")
        return !rest.empty();
    if (scheme == "http" || scheme == "https")
        return rest.size() > 2 && rest.starts_with("//");
    if (scheme == "file")
        return rest.starts_with("/");
    return false;
}

bool is_file_url(std::string_view url) {
    // Five characters cover the scheme with its colon, so "FILE:/a" matches and "files:/a" does
    // not.
    if (url.size() < 5)
        return false;
    std::string scheme(url.substr(0, 5));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return scheme == "file:";
}

} // namespace detail

void quit() {
    // Only raises the flag that quit_requested() reports; nothing stops here.
    if (auto* s = services())
        s->quit = true;
}

bool can_quit() {
    return !platform::page::in_browser();
}

bool quit_requested() {
    auto* s = services();
    return s && s->quit;
}

bool open_url(std::string_view url) {
    auto* s = services();
    if (!detail::allowed_url(url)) {
        log::write("open_url: refused '" + std::string(url) +
                   "' (only http, https, mailto and file links are opened)");
        return false;
    }
    if (!s || !s->platform) {
        log::write("open_url: no engine is running, '" + std::string(url) + "' was not opened");
        return false;
    }
    // A link that leaves the app waits for a grown-up; the user's own files open at once.
    if (s->parental_gate && s->world && !detail::is_file_url(url)) {
        gate::ParentalGate::open(std::string(url));
        // False because this call opened nothing: the link is now with the gate.
        return false;
    }
    return s->platform->open_url(std::string(url));
}

void ask_grown_up(std::string what, std::function<void()> then) {
    auto* s = services();
    // Without an engine `then` is dropped uncalled.
    if (!s || !s->world) {
        log::write("grown-ups' page: no engine is running, " + what + " was not opened");
        return;
    }
    gate::ParentalGate::open(std::move(what), std::move(then));
}

const std::filesystem::path& temporary_cache_path() {
    auto* s = services();
    if (!s)
        return no_path();
    // The folder is created on first use. The flag is set even when creation fails, so the error
    // is logged once per record and the path is still returned.
    if (!s->cache_created) {
        std::error_code ec;
        std::filesystem::create_directories(s->cache_dir, ec);
        if (ec)
            log::write("cache: cannot create " + s->cache_dir.string() + ": " + ec.message());
        s->cache_created = true;
    }
    return s->cache_dir;
}

const std::filesystem::path& persistent_data_path() {
    auto* s = services();
    return s ? s->data_dir : no_path();
}

int screen_width() {
    auto* s = services();
    return s && s->platform ? s->platform->width() : 0;
}

int screen_height() {
    auto* s = services();
    return s && s->platform ? s->platform->height() : 0;
}

Vec2 main_camera_position() {
    Vec2 size{720.0f, 1280.0f}; // the default reference resolution, when no canvas is up
    if (auto* s = services(); s && s->world)
        if (const Canvas* canvas = main_canvas(*s->world))
            size = canvas->reference_resolution;
    // The centre of the reference resolution: 720 by 1280 gives (360, 640).
    return {size.x * 0.5f, size.y * 0.5f};
}

} // namespace engine::app
