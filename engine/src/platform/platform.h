#pragma once
// The seam to the operating system: window or headless surface, events, presenting, pixels,
// clipboard, links, folders. Every SDL call of the engine lives under engine/src/platform/.
// A phone or browser port provides another implementation of this file's interface.
#include "engine/math.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Renderer;
}

namespace engine::platform {

struct Event {
    enum class Type { PointerDown, PointerMove, PointerUp, Wheel, Key, Resize, Quit, Wake };
    Type type = Type::Wake;
    float x = 0, y = 0; // screen pixels, y down (pointer events)
    float wheel = 0;    // wheel steps, positive = away from the user (scroll up)
    std::string key;    // "escape", "backspace", "alt+left", "return", "tab", "shift+tab", "1", "kp1", ...
    int width = 0, height = 0; // Resize (also sent when the window was uncovered or lost its kept frame, and
                               // needs drawing whole)

    // An event of that type with no other data (quit, wake-up, a repaint).
    static Event of(Type type) {
        Event e;
        e.type = type;
        return e;
    }
};

struct Config {
    bool headless = false;
    int width = 540, height = 960;
    // The size was not asked for: a window opens at its saved size and place if they still fit
    // the screen, else at the largest portrait size that does.
    bool fit_to_display = false;
    // Where the window's last size and place are kept (written when the window closes); empty:
    // nowhere.
    std::filesystem::path window_state_file;
    std::string title;
    std::string app_id; // the window's class (X11) and app id (Wayland); empty: the program's name
};

class Platform {
  public:
    // Initialises SDL video (or nothing for the headless surface) and creates the window and its
    // renderer, or an in-memory surface with a software renderer when headless.
    // Throws engine::Error when no window can be opened. The new platform becomes current().
    static std::unique_ptr<Platform> create(const Config& config);
    virtual ~Platform();
    // The platform alive now (the last one created), or nullptr. Transient.
    static Platform* current();

    virtual bool headless() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Events queued since the last call (window events, and synthetic ones from inject()).
    virtual std::vector<Event> poll_events() = 0;
    // Blocks until an event arrives or the timeout (seconds) passes; no timeout waits forever.
    virtual void wait_events(std::optional<double> timeout_seconds) = 0;
    // Whether poll_events() has something to give now; never blocks (a loop that the browser
    // drives asks this instead of waiting).
    virtual bool events_pending() = 0;
    // Queues a synthetic event (automation taps go through the same path as a user's).
    virtual void inject(const Event& event) = 0;
    // Thread-safe: wakes a wait_events() (the automation reader calls it).
    virtual void wake() = 0;
    // Where the window's top-left corner is on the screen, in pixels (nothing to offset headless).
    virtual Vec2 window_origin() const { return {}; }

    virtual Renderer& renderer() = 0;
    // Shows the drawn frame (a no-op headless: the frame stays in memory).
    virtual void present() = 0;
    // RGB24 pixels of the last drawn frame, rows from the top.
    virtual bool read_pixels_rgb24(int x, int y, int w, int h, std::vector<std::uint8_t>& out) = 0;

    // Puts the text on the system clipboard. False when the write could not even start (then
    // `done` is never called); otherwise `done`, when given, runs once with whether the
    // clipboard took the text: before this returns on the desktop and headless, later in a page
    // (once the browser has accepted or refused the write, on the main thread).
    virtual bool set_clipboard(const std::string& text, std::function<void(bool copied)> done = {}) = 0;
    // The clipboard's text (headless: what set_clipboard() last stored).
    virtual std::string clipboard() const = 0;
    // Hands the link to the system (never a shell). Headless nothing is launched: the link is
    // logged and false returned.
    virtual bool open_url(const std::string& url) = 0;

  protected:
    Platform();
};

// The user's data and cache folders for the app (SDL_GetPrefPath, XDG_CACHE_HOME).
std::filesystem::path data_folder(const std::string& organisation, const std::string& app);
std::filesystem::path cache_folder(const std::string& app);
// Monotonic seconds.
double now_seconds();

} // namespace engine::platform
