#pragma once
#include "engine/math.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine::app {

// Application services, valid while an Engine runs (the Engine sets them up).

// Ends the app after the current frame.
void quit();
bool quit_requested();
// Whether the app can end itself: false in a browser page, which only the user closes (an app
// hides its exit button there).
bool can_quit();
// Hands the link to the system (SDL_OpenURL; never a shell). Only http, https, mailto and file
// links are handed over; anything else is refused and logged. A link that leaves the app (not a
// file) first shows the grown-up gate, and is handed over only when the gate is answered rightly;
// cancelled, it is never opened. Returns whether it was handed over now.
bool open_url(std::string_view url);
// Shows the grown-up gate in front of a page of the app meant for grown-ups (named by `what` in
// the log), and calls `then` once when it is answered rightly; never when it is cancelled. The
// gate is asked also with --no-parental-gate, which is about links only. Without a running
// engine nothing is shown or called.
void ask_grown_up(std::string what, std::function<void()> then);
// The app's cache folder (created on first use) and data folder (the preference store's).
const std::filesystem::path& temporary_cache_path();
const std::filesystem::path& persistent_data_path();
// Screen size in pixels.
int screen_width();
int screen_height();
// Position of the main camera in world units (the centre of the canvas).
Vec2 main_camera_position();

} // namespace engine::app
