#include "audio/audio_clip_backend.h"

#include "audio/audio_device.h"
#include "audio/mixer_library.h"

namespace engine {

void AudioClip::prepare() const {
    audio::detail::prepare(*this);
}

AudioClip::Backend::~Backend() {
    // SDL_mixer stops any channel still playing the chunk before it frees it. A chunk was
    // decoded by the library, so it is loaded.
    if (chunk)
        audio::mixer_library()->FreeChunk(chunk);
}

} // namespace engine
