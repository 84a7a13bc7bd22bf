#include "engine/sprite.h"

#include "platform/renderer.h"
#include "platform/sprite_backend.h"

#include <SDL.h>

namespace engine {

Sprite::Backend::~Backend() {
    if (renderer)
        renderer->forget_sprite_texture(*this);
    if (surface)
        SDL_FreeSurface(surface);
}

Sprite::Sprite(std::unique_ptr<Backend> backend, int width, int height)
    : m_backend(std::move(backend))
    , m_width(width)
    , m_height(height) {}

Sprite::~Sprite() = default;

}
