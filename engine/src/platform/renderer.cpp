#include "platform/renderer.h"

#include "core/geometry.h"
#include "engine/log.h"
#include "platform/baked_boxes.h"
#include "platform/linear_stretch.h"
#include "platform/shape_cache.h"
#include "platform/sprite_backend.h"
#include "platform/text_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

SDL_Rect snap(Rect r) {
    const int x0 = static_cast<int>(std::lround(r.x));
    const int y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.w));
    const int y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Multiplies two values read as fractions of 255, rounding to nearest: 255 leaves the other
// unchanged, and 128 with 128 gives 16511 / 255 = 64.
std::uint8_t mul(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}

// A box over its shadow in whole pixels, as shadow() and fill_rounded() draw the two; without
// `box`, a shadow on its own, which leaves nothing out.
ShadowedBox shadowed_look(Rect shadow_rect, int rad, float blur, Color shadow_color, const Rect* box,
                          Color box_color) {
    ShadowedBox look;
    look.shadow = snap(shadow_rect);
    look.feather = std::max(1, static_cast<int>(std::lround(blur)));
    look.shadow_color = shadow_color;
    look.radius = rad;
    look.box_color = box_color;
    if (box) {
        look.box = snap(*box);
        // The covering box is fully opaque between its rounded corners' rows (a pixel kept clear
        // of its edges for safety); that band of the shadow would never be seen.
        const SDL_Rect& b = look.box;
        look.hole = {b.x + 1, b.y + rad + 1, b.w - 2, b.h - 2 * rad - 2};
        look.has_hole = look.hole.w > 0 && look.hole.h > 0;
    }
    return look;
}

// Whether a box over its shadow may be drawn from a baked texture: a box the shape textures
// draw (a square one is a plain fill), opaque (the copy is not blended), over a shadow that shows.
bool bakeable(int rad, Color shadow_color, Color box_color) {
    return rad > 0 && box_color.a == 255 && shadow_color.a != 0;
}

// Destroys the textures made of a sprite's picture, which no renderer holds from then on.
void drop_textures(Sprite::Backend& b) {
    for (SDL_Texture*& t : b.textures) {
        if (t)
            SDL_DestroyTexture(t);
        t = nullptr;
    }
    if (b.stretched)
        SDL_DestroyTexture(b.stretched);
    b.stretched = nullptr;
    b.renderer = nullptr;
}

} // namespace

Renderer::Renderer(SDL_Renderer* renderer, bool retained_frame)
    : m_renderer(renderer)
    , m_retained(retained_frame)
    , m_shapes(std::make_unique<ShapeCache>(renderer))
    , m_texts(std::make_unique<TextCache>(renderer)) {
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // If the query fails this stays false, and neither baked boxes nor ready-stretched sprites are
    // used.
    m_software = SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The software renderer draws into ARGB8888 pixels: the retained frame's texture, or the
    // surface it was made for (headless). Straight into a window, the format is the window's.
    if (m_software && (m_retained || !SDL_RenderGetWindow(m_renderer)))
        m_baked = std::make_unique<BakedBoxes>(m_renderer);
}

Renderer::~Renderer() {
    for (Sprite::Backend* b : m_sprites)
        drop_textures(*b);
    if (m_cut)
        SDL_DestroyTexture(m_cut);
    m_texts.reset();
    m_shapes.reset();
    m_baked.reset();
    if (m_frame_texture)
        SDL_DestroyTexture(m_frame_texture);
}

// The sizes start at zero, so a failed query reports 0.
int Renderer::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return w;
}

int Renderer::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return h;
}

void Renderer::set_fonts(const std::filesystem::path& regular, const std::filesystem::path& bold) {
    m_texts->set_fonts(regular, bold);
}

// A retained renderer has nothing to keep until the first begin_frame() has made the texture.
bool Renderer::keeps_frame() const {
    return m_kept && (!m_retained || m_frame_texture);
}

void Renderer::begin_frame(Color clear, const Rect* area) {
    const int w = width(), h = height();
    m_decoded = 0;
    if (m_retained && (!m_frame_texture || w != m_frame_w || h != m_frame_h)) {
        if (m_frame_texture)
            SDL_DestroyTexture(m_frame_texture);
        m_frame_texture =
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!m_frame_texture) {
            log::write(std::string("renderer: no frame texture (") + SDL_GetError() +
                       "), drawing straight to the window");
            m_retained = false;
            m_kept = false;
            m_baked.reset();
        }
        m_frame_w = w;
        m_frame_h = h;
    }
    if (m_retained) {
        SDL_SetRenderTarget(m_renderer, m_frame_texture);
        SDL_SetTextureBlendMode(m_frame_texture, SDL_BLENDMODE_NONE);
    }
    m_clips.clear();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, 255);
    if (area) {
        // Everything drawn in this frame stays inside the area (the clip at the bottom of the
        // stack, which the drawings' own clips are intersected with).
        const SDL_Rect r = snap(*area);
        SDL_RenderFillRect(m_renderer, &r);
        m_clips.push_back(*area);
        apply_clip();
    } else {
        SDL_RenderClear(m_renderer);
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    m_in_frame = true;
    m_clear = {clear.r, clear.g, clear.b, 255};
    m_out_w = w;
    m_out_h = h;
    m_drawn.clear();
}

void Renderer::end_frame() {
    m_clips.clear();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    if (m_retained)
        SDL_SetRenderTarget(m_renderer, nullptr);
    m_in_frame = false;
    // Counted before the caches are told, so they get the number of frames finished, this one
    // included.
    ++m_frame;
    m_shapes->end_frame(m_frame);
    m_texts->end_frame(m_frame);
    if (m_baked)
        m_baked->end_frame(m_frame);
}

std::size_t Renderer::kept_texts() const {
    return m_texts->size();
}

std::size_t Renderer::baked_boxes() const {
    return m_baked ? m_baked->size() : 0;
}

// Can be called again without drawing a new frame when the frame is retained. The copy is unscaled
// at the frame's own size, so a window that has grown since shows black beyond it.
void Renderer::present() {
    if (m_retained && m_frame_texture) {
        SDL_SetRenderTarget(m_renderer, nullptr);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        const SDL_Rect dest{0, 0, m_frame_w, m_frame_h};
        SDL_RenderCopy(m_renderer, m_frame_texture, nullptr, &dest);
    }
    SDL_RenderPresent(m_renderer);
}

void Renderer::fill(Rect r, Color color) {
    if (color.a == 0 || clipped_out())
        return;
    const SDL_Rect rect = snap(r);
    if (rect.w <= 0 || rect.h <= 0)
        return;
    SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
    // Blended at full opacity, a fill leaves exactly its colour: the software renderer is told
    // so, or it blends every pixel with nothing of what was under it.
    const bool plain = color.a == 255;
    if (plain && m_software)
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(m_renderer, &rect);
    if (plain && m_software)
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    drawn(rect, plain, color);
}

void Renderer::fill_rounded(Rect r, float radius, Color color) {
    const int rad = static_cast<int>(std::lround(radius));
    if (rad <= 0) {
        fill(r, color);
        return;
    }
    if (color.a == 0 || clipped_out())
        return;
    SDL_Rect clip;
    const SDL_Rect box = snap(r);
    m_shapes->draw(box, rad, 0, color, clip_px(clip) ? &clip : nullptr);
    drawn(shape_footprint(box, 0));
}

void Renderer::shadow(Rect r, float radius, float blur, Color color, const Rect* covered) {
    if (color.a == 0 || clipped_out())
        return;
    const int rad = std::max(0, static_cast<int>(std::lround(radius)));
    const ShadowedBox look = shadowed_look(r, rad, blur, color, covered, {});
    SDL_Rect clip;
    m_shapes->draw(look.shadow, look.radius, look.feather, color, clip_px(clip) ? &clip : nullptr,
                   look.has_hole ? &look.hole : nullptr);
    drawn(shape_footprint(look.shadow, look.feather));
}

void Renderer::shadowed_box(Rect shadow_rect, float radius, float blur, Color shadow_color, Rect box,
                            Color box_color) {
    const int rad = static_cast<int>(std::lround(radius));
    const auto direct = [&] {
        shadow(shadow_rect, radius, blur, shadow_color, &box);
        fill_rounded(box, radius, box_color);
    };
    if (!m_baked || !bakeable(rad, shadow_color, box_color) || clipped_out())
        return direct();
    const ShadowedBox look = shadowed_look(shadow_rect, rad, blur, shadow_color, &box, box_color);
    const SDL_Rect f = look.footprint();
    // Only a look lying wholly inside the frame: SDL draws a stretched piece cut by the frame's
    // edge another way.
    const SDL_Rect frame{0, 0, m_out_w, m_out_h};
    SDL_Rect visible;
    if (!SDL_IntersectRect(&f, &frame, &visible) || !SDL_RectEquals(&visible, &f))
        return direct();
    SDL_Rect clip;
    if (clip_px(clip) && !SDL_IntersectRect(&f, &clip, &visible))
        return; // all of it cut away
    Color background;
    SDL_Texture* texture = plain_under(visible, background) ? m_baked->texture(look, background) : nullptr;
    if (!texture)
        return direct();
    SDL_RenderCopy(m_renderer, texture, nullptr, &f);
    drawn(f);
}

void Renderer::expect_shadowed_box(Rect shadow_rect, float radius, float blur, Color shadow_color, Rect box,
                                   Color box_color) {
    const int rad = static_cast<int>(std::lround(radius));
    if (m_baked && bakeable(rad, shadow_color, box_color))
        m_baked->expect(shadowed_look(shadow_rect, rad, blur, shadow_color, &box, box_color));
}

// Keeps the drawings in the order they were made, as half-open pixel ranges cut to the frame and
// the clip; plain_under() relies on that order. Without baked boxes nobody reads the list, so
// nothing is stored.
void Renderer::drawn(const SDL_Rect& r, bool plain, Color color) {
    if (!m_baked)
        return;
    const SDL_Rect frame{0, 0, m_out_w, m_out_h};
    SDL_Rect in, clip;
    if (!SDL_IntersectRect(&r, &frame, &in))
        return;
    if (clip_px(clip) && !SDL_IntersectRect(&in, &clip, &in))
        return;
    m_drawn.push_back({in.x, in.y, in.x + in.w, in.y + in.h, plain, color});
}

// Errs on the large side: x 10.3 with width 5.2 becomes 9 to 17. Too large only costs a direct
// drawing, while too small could let a baked box cover a picture.
void Renderer::drawn(Rect r) {
    // Whatever whole pixels SDL makes of it, a pixel more each side.
    const int x0 = static_cast<int>(std::floor(r.x)) - 1, y0 = static_cast<int>(std::floor(r.y)) - 1;
    const int x1 = static_cast<int>(std::ceil(r.x + r.w)) + 1,
              y1 = static_cast<int>(std::ceil(r.y + r.h)) + 1;
    drawn(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
}

// Walks from the newest drawing to the oldest. After a red fill over 0 to 100 and a text over 20
// to 40, a query for 50 to 60 gives red and one for 30 to 50 gives false. Two fills of one colour
// that each cover half also give false, which merely loses the shortcut.
bool Renderer::plain_under(const SDL_Rect& r, Color& out) const {
    const int x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    for (auto it = m_drawn.rbegin(); it != m_drawn.rend(); ++it) {
        if (it->x1 <= x0 || x1 <= it->x0 || it->y1 <= y0 || y1 <= it->y0)
            continue;
        // The latest drawing over any of it decides: a plain fill over all of it, or nothing.
        if (!it->plain || it->x0 > x0 || it->y0 > y0 || it->x1 < x1 || it->y1 < y1)
            return false;
        out = it->color;
        return true;
    }
    out = m_clear;
    return true;
}

SDL_Texture* Renderer::sprite_texture(Sprite::Backend& b, float w, float h) {
    // A backend holds the textures of one renderer at a time, so the previous owner has to release
    // its own before this one adds any.
    if (b.renderer && b.renderer != this)
        b.renderer->forget_sprite_texture(b);
    std::size_t level = 0;
    SDL_Surface* surface = b.level_for(w, h, level);
    if (!surface)
        return nullptr;
    // The textures share their index with the backend's levels and are made on first use, so
    // unused levels stay null.
    if (b.textures.size() <= level)
        b.textures.resize(level + 1, nullptr);
    if (!b.textures[level]) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface);
        if (!texture)
            return nullptr;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        b.textures[level] = texture;
        b.renderer = this;
        // Registering the backend is what lets the destructor find and free these textures.
        m_sprites.insert(&b);
    }
    return b.textures[level];
}

void Renderer::forget_sprite_texture(Sprite::Backend& backend) {
    drop_textures(backend);
    m_sprites.erase(&backend);
}

void Renderer::sprite(const Sprite& sprite, Rect dest, Color tint) {
    if (tint.a == 0 || clipped_out() || !sprite.backend() || dest.w <= 0 || dest.h <= 0)
        return;
    Sprite::Backend& b = *sprite.backend();
    if (b.renderer && b.renderer != this)
        b.renderer->forget_sprite_texture(b);
    if (!b.has_pixels()) {
        if (!b.ensure_pixels())
            return;
        ++m_decoded;
    }
    const SDL_FRect d{dest.x, dest.y, dest.w, dest.h};
    // The whole pixels SDL's software renderer draws the copy at.
    const SDL_Rect out{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w),
                       static_cast<int>(d.h)};
    if (SDL_Texture* ready = m_software ? stretched_texture(b, dest, out) : nullptr) {
        SDL_SetTextureColorMod(ready, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(ready, tint.a);
        const SDL_Rect part{0, 0, out.w, out.h};
        SDL_RenderCopy(m_renderer, ready, &part, &out);
        drawn(out);
        return;
    }
    if (m_software && draw_cut(b, dest, out, tint)) {
        drawn(dest);
        return;
    }
    SDL_Texture* texture = sprite_texture(b, dest.w, dest.h);
    if (!texture)
        return;
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopyF(m_renderer, texture, nullptr, &d);
    drawn(dest);
}

void Renderer::prepare(const Sprite& sprite) {
    if (sprite.backend())
        sprite_texture(*sprite.backend(), static_cast<float>(sprite.width()),
                       static_cast<float>(sprite.height()));
}

bool Renderer::decode_ahead(const Sprite& sprite) {
    Sprite::Backend* b = sprite.backend();
    return b && !b->has_pixels() && b->ensure_pixels();
}

void Renderer::let_go(const Sprite& sprite) {
    if (Sprite::Backend* b = sprite.backend())
        b->let_go();
}

SDL_Texture* Renderer::stretched_texture(Sprite::Backend& b, Rect dest, const SDL_Rect& out) {
    std::size_t level = 0;
    SDL_Surface* source = b.level_for(dest.w, dest.h, level);
    if (!source || out.w <= 0 || out.h <= 0 || (source->w == out.w && source->h == out.h))
        return nullptr;
    // SDL stretches a copy that reaches past the frame's edge whole and then cuts it, as the
    // stretched picture is cut here. One inside the frame that the clip cuts, it stretches from
    // the part of the picture the clip leaves, which samples differently: that one is SDL's.
    const SDL_Rect frame{0, 0, m_out_w, m_out_h};
    SDL_Rect inside, clip;
    if (!SDL_IntersectRect(&out, &frame, &inside))
        return nullptr;
    if (SDL_RectEquals(&inside, &out) && clip_px(clip) &&
        (!SDL_IntersectRect(&out, &clip, &inside) || !SDL_RectEquals(&inside, &out)))
        return nullptr;
    if (b.stretched && b.stretched_w == out.w && b.stretched_h == out.h && b.stretched_level == level)
        return b.stretched;
    // Stretched into the texture it is copied from, over what it held before when that is large
    // enough (a card shrinking as it is pressed): nothing made, cleared or copied on the way.
    int room_w = 0, room_h = 0;
    if (b.stretched && SDL_QueryTexture(b.stretched, nullptr, nullptr, &room_w, &room_h) != 0)
        room_w = room_h = 0;
    if (room_w < out.w || room_h < out.h) {
        if (b.stretched)
            SDL_DestroyTexture(b.stretched);
        b.stretched = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        out.w, out.h);
        if (!b.stretched)
            return nullptr;
        SDL_SetTextureBlendMode(b.stretched, SDL_BLENDMODE_BLEND);
        b.renderer = this;
        m_sprites.insert(&b);
    }
    b.stretched_w = b.stretched_h = 0;
    const SDL_Rect part{0, 0, out.w, out.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(b.stretched, &part, &pixels, &pitch) != 0)
        return nullptr;
    const bool stretched =
        stretch_linear(static_cast<const std::uint32_t*>(source->pixels), source->w, source->h, source->pitch,
                       static_cast<std::uint32_t*>(pixels), out.w, out.h, pitch);
    SDL_UnlockTexture(b.stretched);
    if (!stretched)
        return nullptr;
    b.stretched_w = out.w;
    b.stretched_h = out.h;
    b.stretched_level = level;
    return b.stretched;
}

bool Renderer::draw_cut(Sprite::Backend& b, Rect dest, const SDL_Rect& out, Color tint) {
    std::size_t level = 0;
    SDL_Surface* source = b.level_for(dest.w, dest.h, level);
    SDL_Rect clip, inside;
    const SDL_Rect frame{0, 0, m_out_w, m_out_h};
    if (!source || out.w <= 0 || out.h <= 0 || (source->w == out.w && source->h == out.h) || !clip_px(clip) ||
        !SDL_IntersectRect(&out, &frame, &inside) || !SDL_RectEquals(&inside, &out) ||
        !SDL_IntersectRect(&clip, &frame, &clip) || !SDL_HasIntersection(&out, &clip))
        return false;
    // What SDL_UpperBlitScaled makes of a stretched copy its clip cuts, step for step: the part of
    // the picture the clip leaves, and where it lands, each rounded, then the one stretched to the
    // other.
    const double scale_w = static_cast<double>(out.w) / source->w,
                 scale_h = static_cast<double>(out.h) / source->h;
    double src_x0 = 0, src_y0 = 0, src_x1 = source->w, src_y1 = source->h;
    double dst_x0 = out.x - clip.x, dst_y0 = out.y - clip.y;
    double dst_x1 = out.x + out.w - clip.x, dst_y1 = out.y + out.h - clip.y;
    if (dst_x0 < 0) {
        src_x0 -= dst_x0 / scale_w;
        dst_x0 = 0;
    }
    if (dst_x1 > clip.w) {
        src_x1 -= (dst_x1 - clip.w) / scale_w;
        dst_x1 = clip.w;
    }
    if (dst_y0 < 0) {
        src_y0 -= dst_y0 / scale_h;
        dst_y0 = 0;
    }
    if (dst_y1 > clip.h) {
        src_y1 -= (dst_y1 - clip.h) / scale_h;
        dst_y1 = clip.h;
    }
    dst_x0 += clip.x;
    dst_x1 += clip.x;
    dst_y0 += clip.y;
    dst_y1 += clip.y;
    const auto whole = [](double v) { return static_cast<int>(std::round(v)); };
    SDL_Rect part{whole(src_x0), whole(src_y0), whole(src_x1 - src_x0), whole(src_y1 - src_y0)};
    SDL_Rect at{whole(dst_x0), whole(dst_y0), whole(dst_x1 - dst_x0), whole(dst_y1 - dst_y0)};
    const SDL_Rect picture{0, 0, source->w, source->h};
    if (!SDL_IntersectRect(&picture, &part, &part) || !SDL_IntersectRect(&clip, &at, &at))
        return false;
    // Stretched into the top-left corner of a texture kept for cut pictures, then copied as it is.
    int room_w = 0, room_h = 0;
    if (m_cut && SDL_QueryTexture(m_cut, nullptr, nullptr, &room_w, &room_h) != 0)
        room_w = room_h = 0;
    if (room_w < at.w || room_h < at.h) {
        if (m_cut)
            SDL_DestroyTexture(m_cut);
        m_cut = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  std::max(at.w, room_w), std::max(at.h, room_h));
        if (!m_cut)
            return false;
        SDL_SetTextureBlendMode(m_cut, SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect area{0, 0, at.w, at.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m_cut, &area, &pixels, &pitch) != 0)
        return false;
    const auto* from =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(source->pixels) +
                                               static_cast<std::ptrdiff_t>(part.y) * source->pitch) +
        part.x;
    const bool stretched = stretch_linear(from, part.w, part.h, source->pitch,
                                          static_cast<std::uint32_t*>(pixels), at.w, at.h, pitch);
    SDL_UnlockTexture(m_cut);
    if (!stretched)
        return false;
    SDL_SetTextureColorMod(m_cut, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(m_cut, tint.a);
    SDL_RenderCopy(m_renderer, m_cut, &area, &at);
    return true;
}

namespace {

// The box in the text's own pixels (before the draw scale).
float scale_of(float draw_scale) {
    return draw_scale > 0.0f ? draw_scale : 1.0f;
}
int unscaled(float length, float s) {
    return static_cast<int>(std::lround(length / s));
}

// Where a laid-out block of width x height (its own pixels) lands in its box.
Rect placed(Rect box, const TextStyle& style, float s, int width, int height) {
    const float w = width * s, h = height * s;
    float x = style.align_h == TextAlignH::Left ? box.x : box.x + (box.w - w) * 0.5f;
    float y = box.y;
    if (style.align_v == TextAlignV::Middle)
        y = box.y + (box.h - h) * 0.5f;
    else if (style.align_v == TextAlignV::Bottom)
        y = box.y + box.h - h;
    if (std::fabs(s - 1.0f) < 1e-4f) {
        // At its own size the text lands on whole pixels: one texel per pixel keeps it sharp.
        x = std::round(x);
        y = std::round(y);
    }
    return {x, y, w, h};
}

} // namespace

bool Renderer::place_text(std::string_view text, Rect box, const TextStyle& style, float draw_scale,
                          SDL_Texture*& texture, Rect& at) {
    if (text.empty())
        return false;
    const float s = scale_of(draw_scale);
    const TextCache::Block& b = m_texts->block(text, style, unscaled(box.w, s), unscaled(box.h, s));
    if (!b.texture)
        return false;
    texture = b.texture;
    at = placed(box, style, s, b.width, b.height);
    return true;
}

TextExtent Renderer::text_extent(std::string_view text, Rect box, const TextStyle& style, float draw_scale) {
    TextExtent extent;
    if (text.empty())
        return extent;
    const float s = scale_of(draw_scale);
    const std::optional<TextCache::Size> size =
        m_texts->measure(text, style, unscaled(box.w, s), unscaled(box.h, s));
    if (!size)
        return extent;
    extent.rect = placed(box, style, s, size->width, size->height);
    extent.size_px = static_cast<float>(size->size_px) * s;
    extent.drawn = true;
    return extent;
}

void Renderer::text(std::string_view text, Rect box, const TextStyle& style, float draw_scale, Color tint) {
    if (text.empty() || clipped_out())
        return;
    SDL_Texture* texture = nullptr;
    Rect at{};
    if (!place_text(text, box, style, draw_scale, texture, at))
        return;
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    // The style's opacity and the tint's are multiplied here, so 128 with 128 draws at 64.
    SDL_SetTextureAlphaMod(texture, mul(style.color.a, tint.a));
    const SDL_FRect d{at.x, at.y, at.w, at.h};
    SDL_RenderCopyF(m_renderer, texture, nullptr, &d);
    drawn(at);
}

// Intersects in fractional pixels and rounds once at the end, so nested clips do not add up
// rounding errors. With no clips `out` is left unset, which is why callers must check the result
// before using it.
bool Renderer::clip_px(SDL_Rect& out) const {
    if (m_clips.empty())
        return false;
    Rect r = m_clips.front();
    for (const Rect& c : m_clips)
        r = intersect(r, c);
    out = snap(r);
    return true;
}

bool Renderer::clipped_out() const {
    SDL_Rect s;
    return clip_px(s) && (s.w <= 0 || s.h <= 0);
}

void Renderer::apply_clip() {
    SDL_Rect s;
    if (!clip_px(s)) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    // An empty clip is not handed to SDL, whose earlier clip stays in force. The drawing methods
    // return early through clipped_out() instead, so a new one needs that check as well.
    if (s.w > 0 && s.h > 0)
        SDL_RenderSetClipRect(m_renderer, &s);
}

void Renderer::push_clip(Rect r) {
    m_clips.push_back(r);
    apply_clip();
}

// Recomputes the clip from what remains on the stack. Pops must match pushes: one too many in a
// partial frame removes the `area` that begin_frame() put at the bottom.
void Renderer::pop_clip() {
    if (!m_clips.empty())
        m_clips.pop_back();
    apply_clip();
}

bool Renderer::read_pixels_rgb24(int x, int y, int w, int h, std::vector<std::uint8_t>& out) {
    if (w <= 0 || h <= 0)
        return false;
    // Sized for tightly packed rows of w * 3 bytes, the pitch given to SDL below. When a later
    // step fails, the caller is left with a buffer of this size, not an empty one.
    out.assign(static_cast<std::size_t>(w) * h * 3, 0);
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
    if (m_retained) {
        if (!m_frame_texture)
            return false;
        SDL_SetRenderTarget(m_renderer, m_frame_texture);
    }
    const SDL_Rect rect{x, y, w, h};
    const bool ok = SDL_RenderReadPixels(m_renderer, &rect, SDL_PIXELFORMAT_RGB24, out.data(), w * 3) == 0;
    // Puts back the target that was active, so a read in the middle of a frame does not divert the
    // drawing that follows.
    if (m_retained)
        SDL_SetRenderTarget(m_renderer, previous);
    if (!ok)
        log::write(std::string("renderer: cannot read the frame's pixels (") + SDL_GetError() + ")");
    return ok;
}

} // namespace engine
