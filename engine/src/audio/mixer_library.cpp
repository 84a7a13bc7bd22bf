#include "audio/mixer_library.h"

#include "engine/log.h"

#include <SDL.h>

#include <string>
#include <type_traits>

namespace engine::audio {

namespace {

// The file the system's loader knows SDL_mixer 2 by.
#if defined(_WIN32)
constexpr const char* library_file = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* library_file = "libSDL2_mixer-2.0.0.dylib";
#else
constexpr const char* library_file = "libSDL2_mixer-2.0.so.0";
#endif

struct Loaded {
    MixerLibrary functions;
    bool ok = false;
};

Loaded load() {
    Loaded out;
#ifdef __EMSCRIPTEN__
    // A page cannot load libraries at run time: SDL_mixer is linked into the program there.
#define ENGINE_MIXER_TAKE(name) out.functions.name = &::Mix_##name;
    ENGINE_MIXER_FUNCTIONS(ENGINE_MIXER_TAKE)
#undef ENGINE_MIXER_TAKE
    out.ok = true;
    return out;
#endif
    void* object = SDL_LoadObject(library_file);
    if (!object) {
        log::write(std::string("audio: cannot load ") + library_file + " (" + SDL_GetError() +
                   "), running silent");
        return out;
    }
    bool all = true;
    auto find = [&](auto& pointer, const char* name) {
        pointer =
            reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(SDL_LoadFunction(object, name));
        if (!pointer && all) {
            log::write(std::string("audio: ") + library_file + " has no " + name + ", running silent");
            all = false;
        }
    };
#define ENGINE_MIXER_FIND(name) find(out.functions.name, "Mix_" #name);
    ENGINE_MIXER_FUNCTIONS(ENGINE_MIXER_FIND)
#undef ENGINE_MIXER_FIND
    // Kept loaded for the process: clips freed at exit still call into it.
    out.ok = all;
    return out;
}

} // namespace

const MixerLibrary* mixer_library() {
    // Never destroyed: clips kept in static objects free their samples after main returns.
    static const Loaded* const loaded = new Loaded(load());
    return loaded->ok ? &loaded->functions : nullptr;
}

} // namespace engine::audio
