// The asset kinds that scene and template files name, as the core knows them: a picture and a
// sound with what the platform keeps of them behind an opaque backend. The platform and audio
// layers decode the files and make the backends (platform/loaders.cpp, audio/audio_device.cpp).
#include "engine/audio.h"
#include "engine/sprite.h"

namespace engine {

Sprite::Sprite(BackendPtr backend, int width, int height)
    : m_backend(std::move(backend))
    , m_width(width)
    , m_height(height) {}

Sprite::~Sprite() = default;

AudioClip::AudioClip(BackendPtr backend, float length)
    : m_backend(std::move(backend))
    , m_length(length) {}

AudioClip::~AudioClip() = default;

} // namespace engine
