// The desktop platform: one resizable window with an SDL renderer, mouse and keyboard events.
#include "audio/audio_device.h"
#include "core/hex_digit.h"
#include "engine/error.h"
#include "engine/log.h"
#include "platform/display_loss.h"
#include "platform/platform.h"
#include "platform/renderer.h"
#include "platform/web_page.h"
#include "platform/window_placement.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <deque>

namespace engine::platform {

namespace {

// The engine's name of a key that went down, or nullptr for a key the app does not use.
// Backspace and Alt+Left are back keys beside Escape; digits of the top row and of the keypad
// keep their own names ("1", "kp1").
const char* key_name(const SDL_Keysym& keysym) {
    static constexpr const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static constexpr const char* keypad[] = {"kp0", "kp1", "kp2", "kp3", "kp4",
                                             "kp5", "kp6", "kp7", "kp8", "kp9"};
    const SDL_Keycode key = keysym.sym;
    if (key >= SDLK_0 && key <= SDLK_9)
        return digits[key - SDLK_0];
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return keypad[key - SDLK_KP_1 + 1];
    if (key == SDLK_KP_0)
        return keypad[0];
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return "escape";
    case SDLK_BACKSPACE:
        return "backspace";
    case SDLK_TAB:
        return (keysym.mod & KMOD_SHIFT) != 0 ? "shift+tab" : "tab";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return "return";
    case SDLK_LEFT:
        return (keysym.mod & KMOD_ALT) != 0 ? "alt+left" : "left";
    case SDLK_RIGHT:
        return "right";
    case SDLK_UP:
        return "up";
    case SDLK_DOWN:
        return "down";
    case SDLK_SPACE:
        return "space";
    default:
        return nullptr;
    }
}

#ifdef __EMSCRIPTEN__
// The path of a file:// link ("file:///tmp/shared%20img.png" -> "/tmp/shared img.png").
std::string file_path_of(const std::string& url) {
    std::string path;
    for (std::size_t i = 7; i < url.size(); ++i) {
        const int high = url[i] == '%' && i + 2 < url.size() ? hex_digit(url[i + 1]) : -1;
        const int low = high >= 0 ? hex_digit(url[i + 2]) : -1;
        if (low >= 0) {
            path += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            path += url[i];
        }
    }
    return path;
}
#endif

#ifndef __EMSCRIPTEN__
// The usable area of every display (the screen without panels and docks).
std::vector<WindowRect> usable_areas() {
    std::vector<WindowRect> out;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
            out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

// Where the window opens: as asked (centred), at its saved place if that still fits a display,
// or the largest portrait window that fits the first display.
WindowRect initial_window(const Config& config) {
    WindowRect asked{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width, config.height};
    if (!config.fit_to_display)
        return asked;
    const std::vector<WindowRect> areas = usable_areas();
    if (!config.window_state_file.empty())
        if (const std::optional<WindowRect> saved = read_window_state(config.window_state_file))
            if (still_fits(*saved, areas))
                return *saved;
    return areas.empty() ? asked : largest_portrait(areas.front());
}
#endif

class WindowPlatform final : public Platform {
  public:
    explicit WindowPlatform(const Config& config) {
        // The desktop matches the window to the app's desktop entry (its icon, its name in the
        // dock) by this id. A value already in the environment is the user's and stays.
        if (!config.app_id.empty()) {
            ::setenv("SDL_VIDEO_X11_WMCLASS", config.app_id.c_str(), 0);
            ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", config.app_id.c_str(), 0);
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw Error(std::string("window: cannot start SDL video (") + SDL_GetError() + ")");
        m_wake_type = SDL_RegisterEvents(1);
#ifdef __EMSCRIPTEN__
        // A paused SDL output still runs the page's sound callback, on silence: the browser's
        // output is suspended with it.
        audio::set_output_listener(page::set_sound_output);
#endif
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        // Software drawing (asked for, or the fallback below) goes into the window's own
        // framebuffer, which then must not itself be a GPU texture.
        const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if (driver && SDL_strcasecmp(driver, "software") == 0)
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#ifdef __EMSCRIPTEN__
        const int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = config.width, h = config.height;
#else
        // The sound device opens while the window and its renderer start (a GL driver takes the
        // better part of a tenth of a second to load); the engine takes the output after.
        audio::open_ahead();
        // Only a window the user places is remembered: a run given its size (a screenshot, a
        // script) must not move the next ordinary start.
        if (config.fit_to_display)
            m_state_file = config.window_state_file;
        const auto [x, y, w, h] = initial_window(config);
#endif
        m_window = SDL_CreateWindow(config.title.c_str(), x, y, w, h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!m_window) {
            std::string error = SDL_GetError();
            audio::close();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw Error("window: cannot open a window (" + error + ")");
        }
        watch_display_loss();
        m_sdl = SDL_CreateRenderer(
            m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        if (!m_sdl) {
            log::write(std::string("window: no accelerated renderer (") + SDL_GetError() +
                       "), drawing in software");
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            m_sdl = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!m_sdl) {
            std::string error = SDL_GetError();
            SDL_DestroyWindow(m_window);
            audio::close();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw Error("window: cannot make a renderer (" + error + ")");
        }
        // Frames are drawn into a texture of their own, so the screen can be read back after
        // they are shown; a page whose canvas keeps its frame is read straight from it (drawing
        // into a target costs the browser a wait for the GPU on every frame).
        m_renderer = std::make_unique<Renderer>(m_sdl, !page::drawing_buffer_kept());
#ifdef __EMSCRIPTEN__
        // The page's frames stop while the app is idle; any event the page hands SDL starts them.
        SDL_AddEventWatch(
            [](void*, SDL_Event*) {
                page::wake();
                return 0;
            },
            nullptr);
#endif
    }

    ~WindowPlatform() override {
#ifndef __EMSCRIPTEN__
        // The size and place the user left the window at, for the next start; not a full-screen or
        // minimised one, which would not be a window to come back to.
        if (!m_state_file.empty() &&
            (SDL_GetWindowFlags(m_window) &
             (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0) {
            WindowRect r;
            SDL_GetWindowPosition(m_window, &r.x, &r.y);
            SDL_GetWindowSize(m_window, &r.w, &r.h);
            write_window_state(m_state_file, r);
        }
#endif
        m_renderer.reset();
        SDL_DestroyRenderer(m_sdl);
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The last part of SDL to go takes SDL's own state with it (its session-bus link).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
    }

    bool headless() const override {
        return false;
    }
    int width() const override {
        return m_renderer->width();
    }
    int height() const override {
        return m_renderer->height();
    }

    std::vector<Event> poll_events() override {
        std::vector<Event> out;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            translate(e, out);
        out.insert(out.end(), m_injected.begin(), m_injected.end());
        m_injected.clear();
        return out;
    }

    bool events_pending() override {
        return !m_injected.empty() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void wait_events(std::optional<double> timeout_seconds) override {
        if (!m_injected.empty())
            return;
        if (!timeout_seconds) {
            SDL_WaitEvent(nullptr);
            return;
        }
        if (*timeout_seconds <= 0)
            return;
        const int ms = static_cast<int>(std::ceil(*timeout_seconds * 1000.0));
        SDL_WaitEventTimeout(nullptr, ms);
    }

    void inject(const Event& event) override {
        m_injected.push_back(event);
    }

    Vec2 window_origin() const override {
        int x = 0, y = 0;
        SDL_GetWindowPosition(m_window, &x, &y);
        return {static_cast<float>(x), static_cast<float>(y)};
    }

    void wake() override {
        SDL_Event e{};
        e.type = m_wake_type;
        SDL_PushEvent(&e);
    }

    Renderer& renderer() override {
        return *m_renderer;
    }
    void present() override {
        m_renderer->present();
    }

    bool read_pixels_rgb24(int x, int y, int w, int h, std::vector<std::uint8_t>& out) override {
        return m_renderer->read_pixels_rgb24(x, y, w, h, out);
    }

    bool set_clipboard(const std::string& text, std::function<void(bool)> done) override {
#ifdef __EMSCRIPTEN__
        // A page may write the clipboard but not read it back without asking the user: the text
        // is kept once the browser has taken it.
        return page::write_clipboard(text, [this, text, done = std::move(done)](bool copied) {
            if (copied)
                m_clipboard = text;
            if (done)
                done(copied);
        });
#else
        if (SDL_SetClipboardText(text.c_str()) != 0)
            return false;
        if (done)
            done(true);
        return true;
#endif
    }

    std::string clipboard() const override {
#ifdef __EMSCRIPTEN__
        return m_clipboard;
#endif
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }

    bool open_url(const std::string& url) override {
#ifdef __EMSCRIPTEN__
        // A page has no viewer to hand a file to: the picture is offered as a download instead.
        // Other links open in a new tab, so the app stays where it was.
        if (url.rfind("file://", 0) == 0)
            return page::download_file(file_path_of(url));
        return page::open_link(url);
#endif
        if (SDL_OpenURL(url.c_str()) == 0)
            return true;
        log::write("open url: " + url + " failed (" + SDL_GetError() + ")");
        return false;
    }

  private:
    std::filesystem::path m_state_file;
    // Window coordinates to output pixels (they differ on high-density screens).
    void to_pixels(float& x, float& y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        if (ww > 0 && wh > 0) {
            x *= static_cast<float>(width()) / ww;
            y *= static_cast<float>(height()) / wh;
        }
    }

    Event pointer(Event::Type type, int x, int y) const {
        Event ev = Event::of(type);
        ev.x = static_cast<float>(x);
        ev.y = static_cast<float>(y);
        to_pixels(ev.x, ev.y);
        return ev;
    }

    void translate(const SDL_Event& e, std::vector<Event>& out) {
        switch (e.type) {
        case SDL_QUIT:
            out.push_back(Event::of(Event::Type::Quit));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                out.push_back(pointer(Event::Type::PointerDown, e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                out.push_back(pointer(Event::Type::PointerUp, e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Only drags matter: hovering changes nothing on screen.
            if (e.motion.state & SDL_BUTTON_LMASK)
                out.push_back(pointer(Event::Type::PointerMove, e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            Event ev = pointer(Event::Type::Wheel, mx, my);
            ev.wheel = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                ev.wheel = -ev.wheel;
            if (ev.wheel != 0)
                out.push_back(ev);
            break;
        }
        case SDL_KEYDOWN:
            if (!e.key.repeat)
                if (const char* name = key_name(e.key.keysym)) {
                    Event ev = Event::of(Event::Type::Key);
                    ev.key = name;
                    out.push_back(ev);
                }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                Event ev = Event::of(Event::Type::Resize);
                ev.width = width();
                ev.height = height();
                out.push_back(ev);
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: {
            // The kept frame is gone with the textures: the next frame is drawn whole.
            Event ev = Event::of(Event::Type::Resize);
            ev.width = width();
            ev.height = height();
            out.push_back(ev);
            break;
        }
        default:
            if (e.type == m_wake_type)
                out.push_back(Event::of(Event::Type::Wake));
            break;
        }
    }

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    std::deque<Event> m_injected;
    std::uint32_t m_wake_type = 0;
#ifdef __EMSCRIPTEN__
    std::string m_clipboard;
#endif
};

} // namespace

std::unique_ptr<Platform> make_window_platform(const Config& config) {
    return std::make_unique<WindowPlatform>(config);
}

} // namespace engine::platform
