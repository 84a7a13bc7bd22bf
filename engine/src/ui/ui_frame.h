#pragma once
// One picture of the UI: what the canvases draw, in order, and where taps land. Built from the
// world after layout; drawing and hit testing read the same picture, so a tap always goes to
// what is seen at that point (animated scale, alpha and offset included).
#include "engine/handle.h"
#include "engine/math.h"
#include "platform/renderer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
class Object;
class Canvas;
class Sprite;
} // namespace engine

namespace engine::ui_detail {

// Canvas units (y up) to screen pixels (y down): the canvas scaled to fit the screen, centred.
struct CanvasMap {
    float scale = 1.0f;
    float offset_x = 0.0f, offset_y = 0.0f;
    float height = 0.0f;            // reference height in canvas units
    int screen_w = 0, screen_h = 0; // the whole screen, letterbox bands included
    Vec2 to_screen(Vec2 p) const { return {offset_x + p.x * scale, offset_y + (height - p.y) * scale}; }
    Rect to_screen(Rect r) const {
        return {offset_x + r.x * scale, offset_y + (height - r.y - r.h) * scale, r.w * scale, r.h * scale};
    }
    Vec2 to_canvas(Vec2 s) const { return {(s.x - offset_x) / scale, height - (s.y - offset_y) / scale}; }
};
CanvasMap canvas_map(Vec2 reference_resolution, int screen_w, int screen_h);

// A uniform scale and a move in screen pixels: the animations of an object and its parents.
struct Transform {
    float scale = 1.0f;
    Vec2 move{};
    Vec2 apply(Vec2 p) const { return p * scale + move; }
    Rect apply(Rect r) const {
        const Vec2 o = apply(Vec2{r.x, r.y});
        return {o.x, o.y, r.w * scale, r.h * scale};
    }
    // This transform after `inner` (inner applies first).
    Transform then(const Transform& inner) const { return {inner.scale * scale, apply(inner.move)}; }
};
// Scaling by k about a point, then moving.
Transform scale_about(Vec2 point, float k, Vec2 move = {});

struct DrawCommand {
    enum class Kind { Fill, Rounded, Shadow, Sprite, Text, PushClip, PopClip };
    Kind kind = Kind::Fill;
    Rect rect{};
    Color color{};
    float radius = 0.0f, blur = 0.0f;
    const Sprite* sprite = nullptr;
    std::weak_ptr<const Sprite> sprite_alive; // tells a freed sprite from a new one at its address
    std::string text;
    TextStyle style{};
    float draw_scale = 1.0f;
    // A shadow's casting box when the very next command paints it opaque, with the same radius:
    // the shadow need not fill what it will cover.
    std::optional<Rect> covered;

    static DrawCommand make(Kind kind, Rect rect, Color color) {
        DrawCommand c;
        c.kind = kind;
        c.rect = rect;
        c.color = color;
        return c;
    }
};
// Whether the command draws exactly what `before` (from an earlier frame) drew.
bool same_drawing(const DrawCommand& now, const DrawCommand& before);

struct HitTarget {
    ObjectHandle object;
    Rect rect{};
    std::optional<Rect> clip; // the scroll viewport it is seen through
    ObjectHandle scroll;      // the object of the innermost scroll view it lies in
    CanvasMap map;            // its canvas's mapping
};

// The commands one object's widgets drew: commands[first, end), over its rectangle as drawn.
struct DrawnObject {
    const Object* object = nullptr;
    Rect rect{};
    std::size_t first = 0, end = 0;
};

struct UiFrame {
    int width = 0, height = 0;
    Color clear{0, 0, 0, 255};
    std::vector<DrawCommand> commands;
    std::vector<HitTarget> hits;     // bottom first
    std::vector<DrawnObject> owners; // only when asked for (build_frame's with_owners)
};

struct CanvasRoot {
    Object* object = nullptr;
    const Canvas* canvas = nullptr;
};
// The active canvas roots in drawing order: sort order, then creation order. Transient.
std::vector<CanvasRoot> canvas_roots(const World& world);
// The mapping of the canvas an object is drawn in (its root's, else the lowest canvas's).
CanvasMap map_of(const World& world, const Object& object, int screen_w, int screen_h);
// The animations of the object and its parents, as drawn.
Transform transform_of(const Object& object, const CanvasMap& map);

// Grid layouts, then scroll contents kept in their limits.
void layout(World& world);

// The picture of the world; with_owners also records which object drew which commands.
UiFrame build_frame(const World& world, int screen_w, int screen_h, bool with_drawing,
                    bool with_owners = false);
// The part of the screen to draw again so that `now` shows where `before` is on screen: empty
// when both draw the same, nothing (draw it all) when they differ in size, background, clips
// or number of drawings. It holds every drawing that changed, before and after, and the whole
// of every stretched picture or scaled text it reaches, which would sample differently if cut;
// every other drawing gives the same pixels cut as whole. In whole pixels.
std::optional<Rect> changed_area(const UiFrame& before, const UiFrame& now, Renderer& renderer);
// Draws the frame; with `area`, only what falls inside it (the rest is on screen already).
void render(Renderer& renderer, const UiFrame& frame, const std::optional<Rect>& area = std::nullopt);

// The topmost target under the point, or nullptr.
const HitTarget* hit_test(const UiFrame& frame, Vec2 point);

} // namespace engine::ui_detail
