/*
 * Computes a centred 9:16 window for a screen area, tests whether a saved rectangle still lies on
 * a screen, and keeps that rectangle in a small JSON file. Reading gives either a complete
 * rectangle or nothing, whatever the reason. It does not compare the result with the screens;
 * still_fits() does that separately.
 */
#include "platform/window_placement.h"

#include "core/file_kind.h"
#include "core/json_lines.h"
#include "engine/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace engine::platform {

namespace {
constexpr int smallest_side = 160;

// Height set aside for the title bar: a sixteenth of the area, at least 32 pixels.
int title_bar_for(int usable_height) {
    return std::max(32, usable_height / 16);
}
} // namespace

// Example: a 1920 x 1040 area at 0,0 gives bar 65 and k = min(975 / 16, 1920 / 9) = 60, so 540 x
// 960 at x 690, y 72. In a tiny area k is still 1, and the max() below keeps the window from
// moving up into the bar.
WindowRect largest_portrait(const WindowRect& usable) {
    const int bar = title_bar_for(usable.h);
    // k steps of 9 x 16 pixels.
    const int k = std::max(1, std::min((usable.h - bar) / 16, usable.w / 9));
    WindowRect r;
    r.w = 9 * k;
    r.h = 16 * k;
    r.x = usable.x + (usable.w - r.w) / 2;
    r.y = usable.y + bar + std::max(0, (usable.h - bar - r.h) / 2);
    return r;
}

bool still_fits(const WindowRect& window, const std::vector<WindowRect>& usable_areas) {
    if (window.w < smallest_side || window.h < smallest_side)
        return false;
    // The whole window must lie in a single area, so one spanning two screens fails; touching
    // edges are allowed.
    return std::any_of(usable_areas.begin(), usable_areas.end(), [&](const WindowRect& u) {
        return window.x >= u.x && window.y >= u.y && window.x + window.w <= u.x + u.w &&
               window.y + window.h <= u.y + u.h;
    });
}

std::optional<WindowRect> read_window_state(const std::filesystem::path& file) {
    // The place of a window is a few dozen bytes: anything much larger is not a window file.
    files::remove_stale_temps(file);
    const files::ReadFile read = files::read_regular_file(file, max_window_file_bytes);
    using Outcome = files::ReadFile::Outcome;
    if (read.outcome == Outcome::NotRegular)
        log::write("window: " + file.string() + " is " + read.why + ", not a window file; it is left alone");
    if (read.outcome == Outcome::TooLarge)
        log::write("window: " + file.string() + " is " + std::to_string(read.size) +
                   " bytes, larger than a window file may be (" + std::to_string(max_window_file_bytes) +
                   "); it is ignored");
    if (read.outcome != Outcome::Read)
        return std::nullopt;
    if (json_nesting_beyond(read.text, 1))
        return std::nullopt;
    // With exceptions turned off, malformed text yields a discarded value, which the object test
    // below rejects.
    const nlohmann::json j = nlohmann::json::parse(read.text, nullptr, false);
    if (!j.is_object())
        return std::nullopt;
    WindowRect r;
    for (const auto& [key, out] : {std::pair{"x", &r.x}, {"y", &r.y}, {"width", &r.w}, {"height", &r.h}}) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer())
            return std::nullopt;
        const auto value = it->get<long long>();
        // Checked before narrowing to int; the bound also keeps sums such as x + w in still_fits()
        // far from overflow.
        if (value < -100000 || value > 100000)
            return std::nullopt;
        *out = static_cast<int>(value);
    }
    return r;
}

bool write_window_state(const std::filesystem::path& file, const WindowRect& window) {
    // The keys must match those read_window_state() looks up.
    const nlohmann::json j = {{"x", window.x}, {"y", window.y}, {"width", window.w}, {"height", window.h}};
    std::string why;
    if (!files::replace_file(file, j.dump() + "\n", why)) {
        log::write("window: cannot write " + file.string() + ": " + why);
        return false;
    }
    return true;
}

} // namespace engine::platform
