#pragma once
// What a widget paints with: the frame being built, and the place and animation of the object it
// paints.
#include "ui/ui_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace ui_detail {

inline std::uint8_t mul8(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}
inline Color mul(Color a, Color b) {
    return {mul8(a.r, b.r), mul8(a.g, b.g), mul8(a.b, b.b), mul8(a.a, b.a)};
}
inline Color with_opacity(Color c, float opacity) {
    c.a = static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * c.a));
    return c;
}

} // namespace ui_detail

class Painter {
  public:
    Painter(ui_detail::UiFrame& frame, const Object& object, Rect rect, const ui_detail::CanvasMap& map,
            float draw_scale, float opacity, Color tint)
        : m_frame(frame)
        , m_object(object)
        , m_rect(rect)
        , m_map(map)
        , m_draw_scale(draw_scale)
        , m_opacity(opacity)
        , m_tint(tint) {}

    const Object& object() const { return m_object; }
    // The object's rectangle on screen (pixels, y down), animations included.
    Rect rect() const { return m_rect; }
    // Screen pixels per canvas unit of the canvas, before any animation.
    float canvas_scale() const { return m_map.scale; }
    // The canvas's own area on screen, and the whole screen around it (letterbox bands included).
    Rect canvas_rect() const {
        return {m_map.offset_x, m_map.offset_y, static_cast<float>(m_map.screen_w) - 2.0f * m_map.offset_x,
                static_cast<float>(m_map.screen_h) - 2.0f * m_map.offset_y};
    }
    Rect screen_rect() const {
        return {0.0f, 0.0f, static_cast<float>(m_map.screen_w), static_cast<float>(m_map.screen_h)};
    }
    // The animations' scale of the object and its parents.
    float draw_scale() const { return m_draw_scale; }
    // Screen pixels per canvas unit as drawn.
    float units() const { return m_map.scale * m_draw_scale; }
    // The opacity and tint that the object's parents and animations give what it draws.
    float opacity() const { return m_opacity; }
    Color tint() const { return m_tint; }

    void push(ui_detail::DrawCommand command) { m_frame.commands.push_back(std::move(command)); }

  private:
    ui_detail::UiFrame& m_frame;
    const Object& m_object;
    Rect m_rect;
    const ui_detail::CanvasMap& m_map;
    float m_draw_scale;
    float m_opacity;
    Color m_tint;
};

} // namespace engine
