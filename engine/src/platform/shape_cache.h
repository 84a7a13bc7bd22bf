#pragma once
// Rounded rectangles and their soft shadows as cached alpha textures, tinted when drawn. A box
// large enough is drawn as nine pieces of one small texture per radius and blur, so boxes of any
// size (and boxes that grow during an animation) share it; a smaller box gets a texture of its
// exact size.
#include "engine/math.h"

#include <cstdint>
#include <map>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

class ShapeCache {
  public:
    explicit ShapeCache(SDL_Renderer* renderer);
    ~ShapeCache();
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    // Draws the box (pixels) with rounded corners. feather 0 gives an antialiased edge; a
    // feather > 0 blurs the edge over that many pixels on each side (a shadow). Drawing is
    // limited to `clip` when given (the renderer's clip rectangle); the fully covered inside is
    // not filled where it meets `hole` (something opaque will be painted there).
    void draw(const SDL_Rect& box, int radius, int feather, Color color, const SDL_Rect* clip = nullptr,
              const SDL_Rect* hole = nullptr);
    // Frees textures not used during the last frames once there are many.
    void end_frame(std::uint64_t frame);
    std::size_t size() const { return m_entries.size(); }

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0; // texture size
        std::uint64_t used = 0;
    };
    // (box width, box height, radius, feather); width and height 0 for the nine-piece texture.
    using Key = std::tuple<int, int, int, int>;
    Entry* entry(const Key& key);

    SDL_Renderer* m_renderer;
    std::map<Key, Entry> m_entries;
    std::uint64_t m_frame = 0;
};

// Every pixel ShapeCache::draw may touch for the box (pixels) with that feather (0 or more): a
// shadow's reaches its feather and a pixel beyond the box, an antialiased box's one pixel.
SDL_Rect shape_footprint(const SDL_Rect& box, int feather);
// Coverage of a rounded box's pixel whose centre lies at signed distance d from the edge
// (negative inside), for an edge feathered over `feather` pixels each side (0: antialiased).
float rounded_box_coverage(float d, float feather);
// Signed distance from (px, py) to the rounded box of half extents (hx, hy) centred at the origin.
float rounded_box_distance(float px, float py, float hx, float hy, float radius);

} // namespace engine
