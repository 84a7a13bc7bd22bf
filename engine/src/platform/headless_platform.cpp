// The headless platform: frames are drawn by SDL's software renderer into a surface in memory,
// events come only from inject(). No video subsystem is started, so it runs without a display.
#include "engine/error.h"
#include "engine/log.h"
#include "platform/platform.h"
#include "platform/renderer.h"

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace engine::platform {

namespace {

// The queue, the wake flag and the condition variable work together under m_mutex, so inject() and
// wake() may run on another thread while wait_events() sleeps. The surface, the renderer and the
// clipboard have no lock.
class HeadlessPlatform final : public Platform {
  public:
    explicit HeadlessPlatform(const Config& config) {
        // Sizes below 1 are raised to 1: a config of 0 by -5 gives a 1x1 surface.
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, config.width), std::max(1, config.height),
                                                   32, SDL_PIXELFORMAT_ARGB8888);
        if (!m_surface)
            throw Error(std::string("headless: cannot make the frame surface (") + SDL_GetError() + ")");
        m_sdl = SDL_CreateSoftwareRenderer(m_surface);
        if (!m_sdl) {
            // A constructor that throws gets no destructor call, so the surface is freed by hand
            // here.
            SDL_FreeSurface(m_surface);
            throw Error(std::string("headless: cannot make the software renderer (") + SDL_GetError() + ")");
        }
        m_renderer = std::make_unique<Renderer>(m_sdl, false);
    }

    ~HeadlessPlatform() override {
        // Reverse order of creation: the Renderer was built on m_sdl, and m_sdl draws into
        // m_surface, so each goes before what it uses.
        m_renderer.reset();
        SDL_DestroyRenderer(m_sdl);
        SDL_FreeSurface(m_surface);
    }

    bool headless() const override { return true; }
    int width() const override { return m_surface->w; }
    int height() const override { return m_surface->h; }

    std::vector<Event> poll_events() override {
        std::lock_guard lock(m_mutex);
        std::vector<Event> out(m_queue.begin(), m_queue.end());
        m_queue.clear();
        // Several wake() calls between two polls become a single Wake event, placed after the
        // injected ones: two injected events and three wakes give three entries.
        if (m_woken) {
            out.push_back(Event::of(Event::Type::Wake));
            m_woken = false;
        }
        return out;
    }

    bool events_pending() override {
        std::lock_guard lock(m_mutex);
        return !m_queue.empty() || m_woken;
    }

    void wait_events(std::optional<double> timeout_seconds) override {
        std::unique_lock lock(m_mutex);
        // Tested under the lock before sleeping and after each wake-up, so an event injected
        // earlier ends the wait at once and a spurious wake-up does not.
        auto ready = [this] { return !m_queue.empty() || m_woken; };
        // No timeout sleeps until something arrives; a zero or negative one returns without
        // sleeping. The events stay queued for poll_events().
        if (!timeout_seconds)
            m_cv.wait(lock, ready);
        else if (*timeout_seconds > 0)
            m_cv.wait_for(lock, std::chrono::duration<double>(*timeout_seconds), ready);
    }

    void inject(const Event& event) override {
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(event);
        }
        // Notified after the lock is released, so the woken thread need not block on the mutex.
        m_cv.notify_all();
    }

    void wake() override {
        {
            std::lock_guard lock(m_mutex);
            m_woken = true;
        }
        m_cv.notify_all();
    }

    Renderer& renderer() override { return *m_renderer; }
    void present() override {}

    bool read_pixels_rgb24(int x, int y, int w, int h, std::vector<std::uint8_t>& out) override {
        return m_renderer->read_pixels_rgb24(x, y, w, h, out);
    }

    bool set_clipboard(const std::string& text, std::function<void(bool)> done) override {
        m_clipboard = text;
        // The callback runs on the caller's thread, before this returns.
        if (done)
            done(true);
        return true;
    }
    std::string clipboard() const override { return m_clipboard; }

    bool open_url(const std::string& url) override {
        log::write("open url: " + url + " (headless, not launched)");
        return false;
    }

  private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<Event> m_queue;
    bool m_woken = false;
    std::string m_clipboard;
};

} // namespace

std::unique_ptr<Platform> make_headless_platform(const Config& config) {
    return std::make_unique<HeadlessPlatform>(config);
}

} // namespace engine::platform
