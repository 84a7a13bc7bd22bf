#include "platform/shape_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Pixels outside the box that its texture covers: the outer half of the feather, plus one for
// the antialiased edge.
int padding(int feather) {
    return feather + 1;
}

// Half-size of the box drawn into the nine-piece texture. A pixel's coverage depends only on
// its distance to the nearest corner and edges, so the texture's corners match those of any
// larger box as long as the rounding fits in them, and its middle pixel is fully covered once
// the feather fits; one pixel more keeps both clear of the middle.
int nine_piece_half(int radius, int feather) {
    return std::max(radius, feather) + 1;
}

// Depth of an edge's soft rim, counted from the texture's outer edge: the padding outside the
// box and the feather inside it. Deeper in, a straight edge is fully covered.
int rim_depth(int feather) {
    return padding(feather) + feather + 1;
}

SDL_Texture* make_texture(SDL_Renderer* renderer, int box_w, int box_h, int radius, int feather, int& tex_w,
                          int& tex_h) {
    const int pad = padding(feather);
    tex_w = box_w + 2 * pad;
    tex_h = box_h + 2 * pad;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, tex_w, tex_h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return nullptr;
    const float hx = box_w * 0.5f, hy = box_h * 0.5f;
    const float r = std::min({static_cast<float>(radius), hx, hy});
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int j = 0; j < tex_h; ++j) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + j * surface->pitch);
        for (int i = 0; i < tex_w; ++i) {
            const float px = i + 0.5f - pad - hx;
            const float py = j + 0.5f - pad - hy;
            const float cover =
                rounded_box_coverage(rounded_box_distance(px, py, hx, hy, r), static_cast<float>(feather));
            const auto a = static_cast<std::uint32_t>(std::lround(cover * 255.0f));
            row[i] = (a << 24) | 0x00ffffffu;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Stretched pieces are uniform along the stretch, so nearest sampling is exact and never
        // bleeds from a neighbouring piece.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    }
    return texture;
}

// Limits one piece to the clip before SDL sees it. SDL's software renderer clips a stretched
// copy by scaling its source rectangle down with the destination, which rounds a one-pixel
// source to nothing, so a piece cut by the clip would vanish whole. Along a stretched axis the
// piece is uniform: the cut piece keeps its one source pixel; along an unstretched axis the
// source is cut by as much as the destination.
bool clip_piece(SDL_Rect& src, SDL_Rect& dst, const SDL_Rect& clip) {
    SDL_Rect cut;
    if (!SDL_IntersectRect(&dst, &clip, &cut))
        return false;
    if (src.w == dst.w) {
        src.x += cut.x - dst.x;
        src.w = cut.w;
    }
    if (src.h == dst.h) {
        src.y += cut.y - dst.y;
        src.h = cut.h;
    }
    dst = cut;
    return true;
}

} // namespace

float rounded_box_distance(float px, float py, float hx, float hy, float radius) {
    const float qx = std::fabs(px) - (hx - radius);
    const float qy = std::fabs(py) - (hy - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - radius;
}

SDL_Rect shape_footprint(const SDL_Rect& box, int feather) {
    const int pad = padding(feather);
    return {box.x - pad, box.y - pad, box.w + 2 * pad, box.h + 2 * pad};
}

float rounded_box_coverage(float d, float feather) {
    if (feather <= 0.0f)
        return std::clamp(0.5f - d, 0.0f, 1.0f);
    // A smooth step across [-feather, feather]: close to a blurred edge, and cheap.
    const float t = std::clamp((d + feather) / (2.0f * feather), 0.0f, 1.0f);
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

ShapeCache::ShapeCache(SDL_Renderer* renderer)
    : m_renderer(renderer) {}

ShapeCache::~ShapeCache() {
    for (auto& [key, e] : m_entries)
        if (e.texture)
            SDL_DestroyTexture(e.texture);
}

ShapeCache::Entry* ShapeCache::entry(const Key& key) {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        auto [w, h, radius, feather] = key;
        Entry e;
        if (w == 0) {
            const int side = 2 * nine_piece_half(radius, feather) + 1;
            e.texture = make_texture(m_renderer, side, side, radius, feather, e.width, e.height);
        } else {
            e.texture = make_texture(m_renderer, w, h, radius, feather, e.width, e.height);
        }
        if (!e.texture)
            return nullptr;
        it = m_entries.emplace(key, e).first;
    }
    it->second.used = m_frame;
    return &it->second;
}

void ShapeCache::draw(const SDL_Rect& box, int radius, int feather, Color color, const SDL_Rect* clip,
                      const SDL_Rect* hole) {
    if (box.w <= 0 || box.h <= 0 || color.a == 0)
        return;
    radius = std::max(radius, 0);
    feather = std::max(feather, 0);
    const int pad = padding(feather);
    const int half = nine_piece_half(radius, feather);
    const bool nine = box.w >= 2 * half && box.h >= 2 * half;
    Entry* e = entry(nine ? Key{0, 0, radius, feather} : Key{box.w, box.h, radius, feather});
    if (!e)
        return;
    SDL_SetTextureColorMod(e->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(e->texture, color.a);
    const SDL_Rect dest = shape_footprint(box, feather);
    auto copy = [&](SDL_Rect src, SDL_Rect dst) {
        if (dst.w <= 0 || dst.h <= 0 || (clip && !clip_piece(src, dst, *clip)))
            return;
        SDL_RenderCopy(m_renderer, e->texture, &src, &dst);
    };
    if (!nine) {
        copy({0, 0, e->width, e->height}, dest);
        return;
    }
    // Nine pieces: the corners as they are, and along each side the edge's soft rim stretched
    // from the texture's one-pixel middle row or column. Inside the rims the box is fully
    // covered and filled as plain rectangles, which the software renderer does many times
    // faster than a stretched, tinted copy (and without blending when the colour is opaque).
    const int c = pad + half;
    const int g = std::min(c, rim_depth(feather));
    const int far_x = e->width - c, far_y = e->height - c; // where the texture's far corners start
    const int x0 = dest.x, y0 = dest.y, x1 = dest.x + dest.w, y1 = dest.y + dest.h;
    const int inner_w = dest.w - 2 * c, inner_h = dest.h - 2 * c;
    copy({0, 0, c, c}, {x0, y0, c, c});
    copy({far_x, 0, c, c}, {x1 - c, y0, c, c});
    copy({0, far_y, c, c}, {x0, y1 - c, c, c});
    copy({far_x, far_y, c, c}, {x1 - c, y1 - c, c, c});
    copy({c, 0, 1, g}, {x0 + c, y0, inner_w, g});
    copy({c, e->height - g, 1, g}, {x0 + c, y1 - g, inner_w, g});
    copy({0, c, g, 1}, {x0, y0 + c, g, inner_h});
    copy({e->width - g, c, g, 1}, {x1 - g, y0 + c, g, inner_h});

    SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
    if (color.a == 255)
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    const SDL_Rect inside[3] = {{x0 + g, y0 + c, dest.w - 2 * g, inner_h},
                                {x0 + c, y0 + g, inner_w, c - g},
                                {x0 + c, y1 - c, inner_w, c - g}};
    for (const SDL_Rect& r : inside) {
        SDL_Rect cut;
        if (r.w <= 0 || r.h <= 0)
            continue;
        if (!hole || !SDL_IntersectRect(&r, hole, &cut)) {
            SDL_RenderFillRect(m_renderer, &r);
            continue;
        }
        // What lies around the hole: the rows above and below it, the columns left and right.
        const SDL_Rect around[4] = {{r.x, r.y, r.w, cut.y - r.y},
                                    {r.x, cut.y + cut.h, r.w, r.y + r.h - cut.y - cut.h},
                                    {r.x, cut.y, cut.x - r.x, cut.h},
                                    {cut.x + cut.w, cut.y, r.x + r.w - cut.x - cut.w, cut.h}};
        for (const SDL_Rect& a : around)
            if (a.w > 0 && a.h > 0)
                SDL_RenderFillRect(m_renderer, &a);
    }
    if (color.a == 255)
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

void ShapeCache::end_frame(std::uint64_t frame) {
    m_frame = frame;
    // Boxes of exact sizes come and go (a button growing in an animation makes one a frame);
    // keep the cache small by dropping what the last frames did not use.
    constexpr std::size_t keep = 128;
    if (m_entries.size() <= keep)
        return;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.used + 2 < frame) {
            SDL_DestroyTexture(it->second.texture);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
