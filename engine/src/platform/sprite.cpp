/*
 * Keeps a picture's pixels as a chain of ever smaller levels, decoded from its file on demand and
 * freed when the file can give them again. pixel() and level_for() both go through
 * ensure_pixels(), which fills level 0; level_for() then appends halved copies as small drawings
 * ask for them. let_go() empties the chain, so the next use decodes again, while a failed decode
 * is remembered and not retried.
 */
#include "engine/sprite.h"

#include "platform/picture_decoder.h"
#include "platform/renderer.h"
#include "platform/sprite_backend.h"

#include "engine/log.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// Half the size, each pixel the average of four. Colours are averaged weighted by their alpha,
// so the colour of fully transparent pixels (often black) never darkens an edge.
SDL_Surface* half_size(const SDL_Surface* src) {
    // An odd last column or row is dropped (5 wide gives 2, from columns 0 to 3). A side of 1
    // stays 1, and the clamp below then reads it twice.
    const int w = std::max(1, src->w / 2), h = std::max(1, src->h / 2);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst)
        return nullptr;
    auto pixel = [src](int x, int y) {
        x = std::min(x, src->w - 1);
        y = std::min(y, src->h - 1);
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src->pixels) +
                                                      y * src->pitch)[x];
    };
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) + y * dst->pitch);
        for (int x = 0; x < w; ++x) {
            std::uint32_t a = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t p = pixel(2 * x + (k & 1), 2 * y + (k >> 1));
                const std::uint32_t pa = p >> 24;
                a += pa;
                r += ((p >> 16) & 0xff) * pa;
                g += ((p >> 8) & 0xff) * pa;
                b += (p & 0xff) * pa;
            }
            // Without any alpha there is no weight to divide by.
            if (a == 0) {
                row[x] = 0;
                continue;
            }
            // Two opaque red pixels and two transparent black ones give a = 510 and r = 130050:
            // alpha becomes 128 and red stays 255 instead of being halved.
            row[x] = (((a + 2) / 4) << 24) | (((r + a / 2) / a) << 16) | (((g + a / 2) / a) << 8) |
                     ((b + a / 2) / a);
        }
    }
    return dst;
}

} // namespace

std::optional<Color> Sprite::Backend::pixel(float u, float v) {
    if (!ensure_pixels() || !levels.front())
        return std::nullopt;
    const SDL_Surface* s = levels.front();
    // u = 1 would land one past the end (64 in a picture 64 wide), so it is clamped to the last
    // column.
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(s->w)), 0, s->w - 1);
    const int y = std::clamp(static_cast<int>(v * static_cast<float>(s->h)), 0, s->h - 1);
    const std::uint32_t p =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x];
    return Color{static_cast<std::uint8_t>((p >> 16) & 0xff), static_cast<std::uint8_t>((p >> 8) & 0xff),
                 static_cast<std::uint8_t>(p & 0xff), static_cast<std::uint8_t>(p >> 24)};
}

SDL_Surface* Sprite::Backend::level_for(float w, float h, std::size_t& level) {
    // A 1000 x 1000 picture drawn at 200 x 200 goes past 1000 and 500 and stops at 250, as 125
    // would be too small.
    level = 0;
    if (!ensure_pixels())
        return nullptr;
    // The smallest level still at least as large as the drawing: linear filtering then never
    // shrinks by more than half.
    while (true) {
        const SDL_Surface* s = levels[level];
        if (s->w / 2 < w || s->h / 2 < h || s->w < 2 || s->h < 2)
            break;
        if (level + 1 == levels.size()) {
            SDL_Surface* smaller = half_size(s);
            // If no smaller copy can be made, the larger level is drawn.
            if (!smaller)
                break;
            levels.push_back(smaller);
        }
        ++level;
    }
    return levels[level];
}

bool Sprite::Backend::ensure_pixels() {
    if (!levels.empty())
        return true;
    if (file.empty() || undecodable)
        return false;
    DecodedPicture picture = decode_picture_file(file);
    if (!picture.pixels) {
        undecodable = true;
        log::write_once(file.string(), picture.error);
        return false;
    }
    // The chain owns the surface from here; let_go() and the destructor free it.
    levels.push_back(picture.pixels.release());
    return true;
}

bool Sprite::Backend::let_go() {
    if (file.empty() || undecodable || levels.empty())
        return false;
    // The renderer is told first, while the texture list is still filled.
    if (renderer)
        renderer->forget_sprite_texture(*this);
    for (SDL_Surface* s : levels)
        free_picture(s);
    levels.clear();
    textures.clear();
    return true;
}

// The list may hold nulls for levels not drawn yet, so its length proves nothing.
bool Sprite::Backend::has_texture() const {
    return stretched ||
           std::any_of(textures.begin(), textures.end(), [](SDL_Texture* t) { return t != nullptr; });
}

Sprite::Backend::~Backend() {
    if (renderer)
        renderer->forget_sprite_texture(*this);
    for (SDL_Surface* s : levels)
        free_picture(s);
}

} // namespace engine
