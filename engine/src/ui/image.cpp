/*
 * Turns an image into drawing commands: an optional shadow, then a sprite, a rounded box or a
 * plain box. Sizes given in canvas units become pixels through the painter's scale, and the colour
 * takes on the tint and opacity inherited from the parents. The setters mark the widget dirty only
 * on a real change, so setting the same value again causes no redraw.
 */
#include "engine/ui/image.h"

#include "engine/sprite.h"
#include "ui/painter.h"
#include "ui/widget_dirty.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The largest rectangle of the sprite's proportions centred in the box.
Rect fit(Rect box, float w, float h) {
    // A side of zero would be divided by below, so the box is returned unfitted.
    if (w <= 0 || h <= 0 || box.w <= 0 || box.h <= 0)
        return box;
    // The tighter side decides: a 200 by 100 sprite in a 100 by 100 box gets k = 0.5, is drawn 100
    // by 50 and starts 25 pixels down.
    const float k = std::min(box.w / w, box.h / h);
    const float fw = w * k, fh = h * k;
    return {box.x + (box.w - fw) * 0.5f, box.y + (box.h - fh) * 0.5f, fw, fh};
}

// `r` with each edge that lies on the canvas's edge moved out to the screen's edge.
Rect extended(Rect r, Rect canvas, Rect screen) {
    constexpr float near = 1.0f; // pixels
    float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    // Each edge is tested by itself. With a canvas from 40 to 760 on a screen 800 wide, a box from
    // 300 to 760 grows on the right alone, to 800.
    if (std::fabs(x0 - canvas.x) < near)
        x0 = screen.x;
    if (std::fabs(y0 - canvas.y) < near)
        y0 = screen.y;
    if (std::fabs(x1 - (canvas.x + canvas.w)) < near)
        x1 = screen.x + screen.w;
    if (std::fabs(y1 - (canvas.y + canvas.h)) < near)
        y1 = screen.y + screen.h;
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

void Image::set_sprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == m_sprite)
        return;
    m_sprite = std::move(sprite);
    ui_detail::mark_dirty(*this);
}

void Image::set_color(Color color) {
    if (color == m_color)
        return;
    m_color = color;
    ui_detail::mark_dirty(*this);
}

void Image::draw(Painter& painter) const {
    using ui_detail::DrawCommand;
    Rect rect = painter.rect();
    // Plain boxes alone are extended; a sprite would be stretched or shifted by it.
    if (extend_to_screen && !m_sprite)
        rect = extended(rect, painter.canvas_rect(), painter.screen_rect());
    const float units = painter.units();
    const Sprite* sprite = m_sprite.get();
    const Rect dest = sprite && preserve_aspect ? fit(rect, static_cast<float>(sprite->width()),
                                                      static_cast<float>(sprite->height()))
                                                : rect;
    const float radius = sprite ? 0.0f : corner_radius * units;
    const Color color = ui_detail::with_opacity(ui_detail::mul(m_color, painter.tint()), painter.opacity());
    if (shadow > 0.0f) {
        // One value serves as both the downward offset and the blur: 4 units at 2 pixels each give
        // 8 pixels of both.
        const float s = shadow * units;
        DrawCommand c = DrawCommand::make(DrawCommand::Kind::Shadow, {dest.x, dest.y + s, dest.w, dest.h},
                                          ui_detail::with_opacity(shadow_color, painter.opacity()));
        c.radius = radius;
        c.blur = s;
        // Only an opaque box hides what lies under it; a sprite may have transparent pixels, and a
        // faded box lets the shadow show through.
        if (!sprite && color.a == 255)
            c.covered = dest;
        // Pushed before the image itself, because later commands paint over earlier ones.
        painter.push(std::move(c));
    }
    if (sprite) {
        DrawCommand c = DrawCommand::make(DrawCommand::Kind::Sprite, dest, color);
        c.sprite = sprite;
        c.sprite_alive = m_sprite;
        painter.push(std::move(c));
    } else if (radius > 0.0f) {
        DrawCommand c = DrawCommand::make(DrawCommand::Kind::Rounded, dest, color);
        c.radius = radius;
        painter.push(std::move(c));
    } else {
        painter.push(DrawCommand::make(DrawCommand::Kind::Fill, dest, color));
    }
}

void Image::describe(DumpFields& fields) const {
    if (m_sprite)
        fields.add("sprite", m_sprite->resource_path());
}

} // namespace engine
