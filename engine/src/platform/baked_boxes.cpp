/*
 * Keeps finished textures of boxes over their shadows and decides when a look is worth one.
 * Requests are looked up by a key that ignores screen position; a miss is baked only if the look
 * was requested before or announced at least twice for this frame. Baking draws into a reusable
 * software surface and uploads the pixels to the target renderer. Announcements must precede a
 * frame's requests, and the end-of-frame call follows them, as it clears the announcements and
 * sets the frame number stamped on later uses.
 */
#include "platform/baked_boxes.h"

#include "platform/shape_cache.h"

#include <algorithm>

namespace engine {

namespace {

// What the baked textures may take before the ones not used lately go.
constexpr std::size_t memory_budget = 16u << 20;

std::uint32_t packed(Color c) {
    return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

SDL_Rect moved(SDL_Rect r, int dx, int dy) {
    r.x += dx;
    r.y += dy;
    return r;
}

} // namespace

SDL_Rect ShadowedBox::footprint() const {
    const SDL_Rect s = shape_footprint(shadow, feather), b = shape_footprint(box, 0);
    SDL_Rect out;
    SDL_UnionRect(&s, &b, &out);
    return out;
}

BakedBoxes::BakedBoxes(SDL_Renderer* target)
    : m_target(target) {}

BakedBoxes::~BakedBoxes() {
    for (auto& [key, e] : m_baked)
        SDL_DestroyTexture(e.texture);
    // The shapes are drawn through the scratch renderer, which writes into the scratch surface, so
    // the three go in the reverse order of their making.
    m_scratch_shapes.reset();
    if (m_scratch_renderer)
        SDL_DestroyRenderer(m_scratch_renderer);
    if (m_scratch)
        SDL_FreeSurface(m_scratch);
}

BakedBoxes::Key BakedBoxes::key_of(const ShadowedBox& look, Color background) {
    const SDL_Rect f = look.footprint();
    // Offsets from the footprint keep the key the same wherever the box stands: a box at x 110
    // with its footprint at 100 gives 10, and still 10 once scrolled to 60 and 50.
    return {look.shadow.x - f.x,
            look.shadow.y - f.y,
            look.shadow.w,
            look.shadow.h,
            look.box.x - f.x,
            look.box.y - f.y,
            look.box.w,
            look.box.h,
            look.radius,
            look.feather,
            packed(look.shadow_color),
            packed(look.box_color),
            packed(background),
            look.has_hole};
}

SDL_Texture* BakedBoxes::texture(const ShadowedBox& look, Color background) {
    const Key key = key_of(look, background);
    if (auto it = m_baked.find(key); it != m_baked.end()) {
        it->second.used = m_frame;
        return it->second.texture;
    }
    // Baked when it is asked for again: the other cards of a grid, or the same card in the next
    // frame. A look asked for once (a box growing in an animation) is not kept.
    auto [seen, first] = m_seen.try_emplace(key, m_frame);
    if (first) {
        // An announced count of 1 still returns null, 2 goes on to bake. The zero colour must
        // match the one in expect(), which is not told the background.
        const auto expected = m_expected.find(key_of(look, Color{0, 0, 0, 0}));
        if (expected == m_expected.end() || expected->second < 2)
            return nullptr;
    }
    // Forgotten before baking, so after a failed bake the next request counts as a first one
    // again.
    m_seen.erase(seen);
    SDL_Texture* texture = bake(look, background);
    if (!texture)
        return nullptr;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    Entry e{texture, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u, m_frame};
    m_bytes += e.bytes;
    m_baked.emplace(key, e);
    return texture;
}

bool BakedBoxes::scratch_fits(int w, int h) {
    if (m_scratch && m_scratch->w >= w && m_scratch->h >= h)
        return true;
    // Neither side shrinks: a 300x50 scratch asked for 100x200 becomes 300x200.
    const int sw = std::max(w, m_scratch ? m_scratch->w : 0), sh = std::max(h, m_scratch ? m_scratch->h : 0);
    m_scratch_shapes.reset();
    if (m_scratch_renderer)
        SDL_DestroyRenderer(m_scratch_renderer);
    m_scratch_renderer = nullptr;
    if (m_scratch)
        SDL_FreeSurface(m_scratch);
    m_scratch = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_ARGB8888);
    m_scratch_renderer = m_scratch ? SDL_CreateSoftwareRenderer(m_scratch) : nullptr;
    if (!m_scratch_renderer)
        return false;
    SDL_SetRenderDrawBlendMode(m_scratch_renderer, SDL_BLENDMODE_BLEND);
    m_scratch_shapes = std::make_unique<ShapeCache>(m_scratch_renderer);
    return true;
}

SDL_Texture* BakedBoxes::bake(const ShadowedBox& look, Color background) {
    const SDL_Rect f = look.footprint();
    if (f.w <= 0 || f.h <= 0 || !scratch_fits(f.w, f.h))
        return nullptr;
    // The background, then the shadow and the box as Renderer::shadow and fill_rounded draw them,
    // moved to the scratch's corner. Nothing is clipped here: the pieces that a clip cuts on the
    // screen are the same pixels, cut.
    SDL_Renderer* r = m_scratch_renderer;
    SDL_RenderSetClipRect(r, nullptr);
    const SDL_Rect area{0, 0, f.w, f.h};
    // Without blending, the fill replaces what an earlier look left in the scratch.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, background.r, background.g, background.b, background.a);
    SDL_RenderFillRect(r, &area);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    const SDL_Rect hole = moved(look.hole, -f.x, -f.y);
    m_scratch_shapes->draw(moved(look.shadow, -f.x, -f.y), look.radius, look.feather, look.shadow_color,
                           nullptr, look.has_hole ? &hole : nullptr);
    m_scratch_shapes->draw(moved(look.box, -f.x, -f.y), look.radius, 0, look.box_color);
    // SDL may queue drawing commands; the flush carries them out before the surface's pixels are
    // read.
    SDL_RenderFlush(r);

    SDL_Texture* texture =
        SDL_CreateTexture(m_target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, f.w, f.h);
    if (!texture)
        return nullptr;
    // The scratch may be wider than the look, so its own pitch steps from row to row.
    if (SDL_UpdateTexture(texture, nullptr, m_scratch->pixels, m_scratch->pitch) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return texture;
}

void BakedBoxes::expect(const ShadowedBox& look) {
    ++m_expected[key_of(look, Color{0, 0, 0, 0})];
}

void BakedBoxes::end_frame(std::uint64_t frame) {
    m_frame = frame;
    m_expected.clear();
    if (m_bytes > memory_budget)
        for (auto it = m_baked.begin(); it != m_baked.end();) {
            // At frame 10 a texture last used at 7 goes and one used at 8 stays, even if the total
            // remains over the budget. Adding to the older number avoids unsigned wrap in the
            // first frames.
            if (it->second.used + 2 < frame) {
                m_bytes -= it->second.bytes;
                SDL_DestroyTexture(it->second.texture);
                it = m_baked.erase(it);
            } else {
                ++it;
            }
        }
    // Looks seen once long ago are forgotten.
    constexpr std::size_t keep_seen = 256;
    if (m_seen.size() > keep_seen)
        std::erase_if(m_seen, [&](const auto& entry) { return entry.second + 2 < frame; });
}

} // namespace engine
