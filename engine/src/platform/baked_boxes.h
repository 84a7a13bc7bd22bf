#pragma once
// Rounded boxes over their soft shadows, on a plain background, drawn once into a texture of
// their own and copied from then on (a card of a grid being scrolled). For SDL's software
// renderer, whose tinted, blended copies of the nine pieces of a shadow and a box cost far more
// than one plain copy. The texture is made by drawing the box and its shadow exactly as they
// are drawn on the screen, over the same background, into a surface of the same pixel format:
// the copy has the very pixels the drawing would have.
#include "engine/math.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

namespace engine {

class ShapeCache;

// A box and the shadow under it, in screen pixels, as the renderer draws them.
struct ShadowedBox {
    SDL_Rect shadow{}; // the shadow's box
    int feather = 1;   // the shadow's blur, each side
    Color shadow_color{};
    SDL_Rect hole{}; // what the shadow leaves out (the box's opaque middle), if has_hole
    bool has_hole = false;
    SDL_Rect box{}; // the box, opaque
    int radius = 0; // of both
    Color box_color{};
    // Every pixel the two may touch.
    SDL_Rect footprint() const;
};

class BakedBoxes {
  public:
    // Textures for `target`, a software renderer drawing into ARGB8888 pixels.
    explicit BakedBoxes(SDL_Renderer* target);
    ~BakedBoxes();
    BakedBoxes(const BakedBoxes&) = delete;
    BakedBoxes& operator=(const BakedBoxes&) = delete;

    // The box over its shadow on `background`, covering look.footprint(), to be copied without
    // blending; null the first time a look is asked for (a box drawn once, as in an animation,
    // is drawn as it is), or when it cannot be made.
    SDL_Texture* texture(const ShadowedBox& look, Color background);
    // Says that the frame being drawn asks for the look (on any background); a look it asks for
    // more than once (a grid's cards) is made into its texture at its first request.
    void expect(const ShadowedBox& look);
    // Frees the textures not used lately once they take much memory.
    void end_frame(std::uint64_t frame);
    std::size_t size() const { return m_baked.size(); }

  private:
    SDL_Texture* bake(const ShadowedBox& look, Color background);
    bool scratch_fits(int w, int h);

    // The look relative to its footprint, and the background.
    using Key = std::tuple<int, int, int, int, int, int, int, int, int, int, std::uint32_t, std::uint32_t,
                           std::uint32_t, bool>;
    static Key key_of(const ShadowedBox& look, Color background);
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        std::uint64_t used = 0;
    };

    SDL_Renderer* m_target;
    std::map<Key, Entry> m_baked;
    std::map<Key, std::uint64_t> m_seen; // looks asked for once, and in which frame
    std::map<Key, int> m_expected;       // what this frame will ask for, and how often (no background)
    std::size_t m_bytes = 0;
    std::uint64_t m_frame = 0;
    // Where a look is drawn before it becomes a texture: a surface of the target's format with a
    // software renderer of its own (and its own shape textures).
    SDL_Surface* m_scratch = nullptr;
    SDL_Renderer* m_scratch_renderer = nullptr;
    std::unique_ptr<ShapeCache> m_scratch_shapes;
};

} // namespace engine
