#include "platform/display_loss.h"

#include "engine/log.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace engine::platform {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {

// Xlib's handler type, int (*)(Display*), without Xlib's headers: SDL loads the library itself.
using IoErrorHandler = int (*)(void*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

int display_lost(void*) {
    const char* display = std::getenv("DISPLAY");
    log::write(std::string("window: the display") + (display ? std::string(" ") + display : std::string()) +
               " went away; the app ends");
    // Nothing more may run: no static destructor, no exit handler, as the frame that was
    // interrupted left the engine half-way.
    ::_exit(display_lost_status);
}

} // namespace

void watch_display_loss() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11")
        return;
    // Already loaded by SDL's X11 driver; RTLD_NOLOAD only looks it up.
    void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib)
        return;
    if (auto set = reinterpret_cast<SetIoErrorHandler>(::dlsym(xlib, "XSetIOErrorHandler")))
        set(&display_lost);
    ::dlclose(xlib); // the library stays: SDL holds it
}
#else
void watch_display_loss() {}
#endif

} // namespace engine::platform
