#pragma once
// What a Sprite holds on this platform: its decoded pixels, and the textures a renderer made of
// them on first draw.
#include "engine/math.h"
#include "engine/sprite.h"

#include <filesystem>
#include <optional>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Renderer;

struct Sprite::Backend {
    // Level 0 is the picture as decoded (ARGB8888; freed with free_picture()). Each further level is half the
    // size of the one before, made when a drawing first needs it: a picture drawn much smaller than it is is
    // sampled from a level close to its drawn size, so its edges stay smooth.
    std::vector<SDL_Surface*> levels;
    // The texture of each level, made by `renderer` on first draw (null until then).
    std::vector<SDL_Texture*> textures;
    Renderer* renderer = nullptr; // the renderer that made the textures; it outlives them
    // On a software renderer: the picture stretched to the size it was last drawn at, in the
    // top-left corner of a texture at least that large, so that a frame drawing it again only
    // blends it (null until it is drawn stretched).
    SDL_Texture* stretched = nullptr;
    int stretched_w = 0, stretched_h = 0;
    std::size_t stretched_level = 0;
    // The file the pixels come from, when they do: a picture given out before it was decoded
    // (Decode::WhenUsed) has none until it is first drawn, and one far from being seen lets
    // them go (let_go()); either is decoded again from here when it is needed.
    std::filesystem::path file;
    bool undecodable = false; // decoding it again failed (logged once): it has no pixels

    // The decoded picture's pixel at (u, v), each from 0 to 1 across it (decoded first when it
    // has been let go); empty without pixels.
    std::optional<Color> pixel(float u, float v);
    // The level to draw at for a drawing of w x h pixels, made if needed; the level's surface.
    SDL_Surface* level_for(float w, float h, std::size_t& level);
    bool has_texture() const;
    bool has_pixels() const { return !levels.empty(); }
    // Decodes the pixels from the file when they are not here; whether they are now.
    bool ensure_pixels();
    // Frees the pixels and every texture made of them, when the file can give them again;
    // whether it did.
    bool let_go();
    ~Backend();
};

} // namespace engine
