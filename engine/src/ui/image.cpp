#include "engine/ui/image.h"

#include "engine/sprite.h"
#include "ui/painter.h"
#include "ui/widget_dirty.h"

namespace engine {

namespace {

// The largest rectangle of the sprite's proportions centred in the box.
Rect fit(Rect box, float w, float h) {
    if (w <= 0 || h <= 0 || box.w <= 0 || box.h <= 0)
        return box;
    const float k = std::min(box.w / w, box.h / h);
    const float fw = w * k, fh = h * k;
    return {box.x + (box.w - fw) * 0.5f, box.y + (box.h - fh) * 0.5f, fw, fh};
}

}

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
    const Rect rect = painter.rect();
    const float units = painter.units();
    const Sprite* sprite = m_sprite.get();
    const Rect dest = sprite && preserve_aspect
                          ? fit(rect, static_cast<float>(sprite->width()), static_cast<float>(sprite->height()))
                          : rect;
    const float radius = sprite ? 0.0f : corner_radius * units;
    const Color color = ui_detail::with_opacity(ui_detail::mul(m_color, painter.tint()), painter.opacity());
    if (shadow > 0.0f) {
        const float s = shadow * units;
        DrawCommand c = DrawCommand::make(DrawCommand::Kind::Shadow, {dest.x, dest.y + s, dest.w, dest.h},
                                          ui_detail::with_opacity(shadow_color, painter.opacity()));
        c.radius = radius;
        c.blur = s;
        if (!sprite && color.a == 255)
            c.covered = dest;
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

}
