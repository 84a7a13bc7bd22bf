#pragma once
// What a Sprite holds on this platform: its decoded pixels, and the texture a renderer made of
// them on first draw.
#include "engine/sprite.h"

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Renderer;

struct Sprite::Backend {
    SDL_Surface* surface = nullptr;
    SDL_Texture* texture = nullptr;
    Renderer* renderer = nullptr; // the renderer that made the texture; it outlives the texture
    ~Backend();
};

}
