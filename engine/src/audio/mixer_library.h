#pragma once
// SDL_mixer, loaded when sound is first needed rather than with the program: the library brings
// some thirty decoder and sound-server libraries with it, and loading and relocating them was a
// sixth of the start of a run that never opens a device (headless, or no device at all).
#include <SDL_mixer.h>

namespace engine::audio {

// The SDL_mixer functions the audio module uses, by their names without "Mix_".
struct MixerLibrary {
#define ENGINE_MIXER_FUNCTIONS(F)                                                                            \
    F(OpenAudioDevice)                                                                                       \
    F(CloseAudio)                                                                                            \
    F(QuerySpec)                                                                                             \
    F(AllocateChannels)                                                                                      \
    F(LoadWAV_RW)                                                                                            \
    F(FreeChunk)                                                                                             \
    F(LoadMUS_RW)                                                                                            \
    F(FreeMusic)                                                                                             \
    F(PlayChannel)                                                                                           \
    F(HaltChannel)                                                                                           \
    F(Volume)                                                                                                \
    F(Playing)                                                                                               \
    F(ChannelFinished)                                                                                       \
    F(PlayMusic)                                                                                             \
    F(HaltMusic)                                                                                             \
    F(VolumeMusic)                                                                                           \
    F(PlayingMusic)                                                                                          \
    F(HookMusicFinished)                                                                                     \
    F(SetPostMix)                                                                                            \
    F(GetMusicPosition)                                                                                      \
    F(SetMusicPosition)
#define ENGINE_MIXER_POINTER(name) decltype(&::Mix_##name) name = nullptr;
    ENGINE_MIXER_FUNCTIONS(ENGINE_MIXER_POINTER)
#undef ENGINE_MIXER_POINTER
};

// The library, loaded on the first call and kept for the process; null when it cannot be
// loaded (said once in the log: the app then runs silent, and only Ogg Vorbis clips load).
const MixerLibrary* mixer_library();

} // namespace engine::audio
