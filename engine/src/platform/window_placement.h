#pragma once
// Where the desktop window opens: the largest portrait window that fits the screen on a first
// start, then the size and place the user left it at, kept in a small file of its own in the
// data folder (not the preference store, which holds the app's own settings).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine::platform {

struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WindowRect&) const = default;
};

// The largest 9:16 window (width and height in steps of 9 and 16) whose client area and title bar
// fit `usable`, centred in it. The title bar is allowed a sixteenth of the height, at least 32.
WindowRect largest_portrait(const WindowRect& usable);

// Whether the window's client area lies wholly inside one of the usable areas and is no smaller
// than a usable window (at least 160 x 160).
bool still_fits(const WindowRect& window, const std::vector<WindowRect>& usable_areas);

// The largest window file that is read.
inline constexpr std::size_t max_window_file_bytes = 4096;

// The saved window, or nothing when the file is missing or unreadable (a damaged file is
// ignored). Only a regular file of at most max_window_file_bytes is read, and its open never
// blocks; something else there is logged once and left alone.
std::optional<WindowRect> read_window_state(const std::filesystem::path& file);
// Writes the window whole (a temporary file of its own, synced and renamed over the old one;
// something other than a regular file there is left alone); false, with a log line, when it
// cannot.
bool write_window_state(const std::filesystem::path& file, const WindowRect& window);

} // namespace engine::platform
