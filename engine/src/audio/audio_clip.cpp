#include "audio/audio_clip_backend.h"

#include <SDL_mixer.h>

namespace engine {

AudioClip::Backend::~Backend() {
    // SDL_mixer stops any channel still playing the chunk before it frees it.
    if (chunk)
        Mix_FreeChunk(chunk);
}

AudioClip::AudioClip(std::unique_ptr<Backend> backend, float length)
    : m_backend(std::move(backend))
    , m_length(length) {}

AudioClip::~AudioClip() = default;

}
