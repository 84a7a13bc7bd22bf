#include "ui/ui_frame.h"

#include "engine/anim.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>

namespace engine::ui_detail {

namespace {

// A pressed button shrinks its subtree by this much about its centre.
constexpr float pressed_scale = 0.95f;
const Vec2 default_reference{720.0f, 1280.0f};

std::uint8_t mul8(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}
Color mul(Color a, Color b) {
    return {mul8(a.r, b.r), mul8(a.g, b.g), mul8(a.b, b.b), mul8(a.a, b.a)};
}
Color with_opacity(Color c, float opacity) {
    c.a = static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * c.a));
    return c;
}

Rect intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool drawn(const Object& o) {
    return o.active_self() && !o.destroy_pending();
}

TextStyle style_of(const Text& text, float px_per_unit) {
    TextStyle s;
    s.size_px = text.font_size * px_per_unit;
    s.min_size_px = std::min(text.min_font_size, text.font_size) * px_per_unit;
    s.bold = text.bold;
    s.color = text.color;
    switch (text.align) {
    case Text::Align::UpperLeft:
        s.align_h = TextAlignH::Left;
        s.align_v = TextAlignV::Top;
        break;
    case Text::Align::UpperCenter:
        s.align_h = TextAlignH::Center;
        s.align_v = TextAlignV::Top;
        break;
    case Text::Align::MiddleLeft:
        s.align_h = TextAlignH::Left;
        s.align_v = TextAlignV::Middle;
        break;
    case Text::Align::MiddleCenter:
        s.align_h = TextAlignH::Center;
        s.align_v = TextAlignV::Middle;
        break;
    case Text::Align::LowerCenter:
        s.align_h = TextAlignH::Center;
        s.align_v = TextAlignV::Bottom;
        break;
    }
    return s;
}

Rect fit(Rect box, float w, float h) {
    if (w <= 0 || h <= 0 || box.w <= 0 || box.h <= 0)
        return box;
    const float k = std::min(box.w / w, box.h / h);
    const float fw = w * k, fh = h * k;
    return {box.x + (box.w - fw) * 0.5f, box.y + (box.h - fh) * 0.5f, fw, fh};
}

// The animation of one object: its animator about its pivot, then a pressed button's shrink
// about its centre.
Transform local_transform(const Object& o, const CanvasMap& map, Rect rect_px, bool with_press,
                          float& opacity, Color& tint) {
    Transform t;
    if (const auto* animator = o.get_component<Animator>()) {
        const Vec2 offset{animator->offset().x * map.scale, -animator->offset().y * map.scale};
        t = scale_about(map.to_screen(o.position()), animator->scale(), offset);
        opacity *= std::clamp(animator->alpha(), 0.0f, 1.0f);
    }
    if (with_press)
        if (const auto* button = o.get_component<Button>();
            button && button->pressed() && button->interactable) {
            const Vec2 centre{rect_px.x + rect_px.w * 0.5f, rect_px.y + rect_px.h * 0.5f};
            t = t.then(scale_about(centre, pressed_scale));
            tint = mul(tint, button->pressed_tint);
        }
    return t;
}

class FrameBuilder {
public:
    FrameBuilder(UiFrame& frame, bool with_drawing)
        : m_frame(frame)
        , m_draw(with_drawing) {}

    void canvas(const CanvasRoot& root, bool first) {
        const Canvas& c = *root.canvas;
        m_map = canvas_map(c.reference_resolution, m_frame.width, m_frame.height);
        // The canvas background fills the whole screen, letterbox bars included (the lowest
        // canvas's is the clear colour).
        if (m_draw && c.background.a > 0) {
            if (first && c.background.a == 255)
                m_frame.clear = c.background;
            else
                push(DrawCommand::make(
                    DrawCommand::Kind::Fill,
                    {0, 0, static_cast<float>(m_frame.width), static_cast<float>(m_frame.height)},
                    c.background));
        }
        Context ctx;
        visit(*root.object, ctx);
    }

private:
    struct Context {
        Transform transform;
        float opacity = 1.0f;
        Color tint{};
        std::optional<Rect> clip;
        ObjectHandle scroll;
    };

    void push(DrawCommand command) { m_frame.commands.push_back(std::move(command)); }

    void hit(const Object& o, Rect rect, const Context& ctx) {
        m_frame.hits.push_back({o.handle(), rect, ctx.clip, ctx.scroll, m_map});
    }

    void draw_image(const Image& image, Rect rect, const Context& ctx) {
        const float units = m_map.scale * ctx.transform.scale;
        const Sprite* sprite = image.sprite().get();
        const Rect dest = sprite && image.preserve_aspect ? fit(rect, static_cast<float>(sprite->width()),
                                                                static_cast<float>(sprite->height()))
                                                          : rect;
        const float radius = sprite ? 0.0f : image.corner_radius * units;
        const Color color = with_opacity(mul(image.color(), ctx.tint), ctx.opacity);
        if (image.shadow > 0.0f) {
            const float s = image.shadow * units;
            DrawCommand c = DrawCommand::make(DrawCommand::Kind::Shadow, {dest.x, dest.y + s, dest.w, dest.h},
                                              with_opacity(image.shadow_color, ctx.opacity));
            c.radius = radius;
            c.blur = s;
            if (!sprite && color.a == 255)
                c.covered = dest;
            push(std::move(c));
        }
        if (sprite) {
            DrawCommand c = DrawCommand::make(DrawCommand::Kind::Sprite, dest, color);
            c.sprite = sprite;
            c.sprite_alive = image.sprite();
            push(std::move(c));
        } else if (radius > 0.0f) {
            DrawCommand c = DrawCommand::make(DrawCommand::Kind::Rounded, dest, color);
            c.radius = radius;
            push(std::move(c));
        } else {
            push(DrawCommand::make(DrawCommand::Kind::Fill, dest, color));
        }
    }

    void draw_text(const Object& o, const Text& text, Rect rect, const Context& ctx) {
        if (text.text().empty())
            return;
        // Rasterised at the size it has on screen before any animation, so it is sharp at rest.
        const float px_per_unit = m_map.scale * std::fabs(o.lossy_scale().y);
        DrawCommand c = DrawCommand::make(DrawCommand::Kind::Text, rect, with_opacity(ctx.tint, ctx.opacity));
        c.text = text.text();
        c.style = style_of(text, px_per_unit);
        c.draw_scale = ctx.transform.scale;
        push(std::move(c));
    }

    void visit(const Object& o, const Context& parent) {
        if (!drawn(o))
            return;
        Context ctx = parent;
        const Rect raw = m_map.to_screen(o.world_rect());
        ctx.transform = parent.transform.then(local_transform(o, m_map, raw, true, ctx.opacity, ctx.tint));
        const Rect rect = ctx.transform.apply(raw);

        // A scroll view: its viewport clips the content, and the viewport catches presses in the
        // gaps between items so a drag anywhere in it scrolls.
        bool clipping = false;
        for (const Object* scroll_object : m_scroll_here(o)) {
            ctx.scroll = scroll_object->handle();
            ctx.clip = ctx.clip ? intersect(*ctx.clip, rect) : rect;
            if (m_draw && !clipping)
                push(DrawCommand::make(DrawCommand::Kind::PushClip, *ctx.clip, {}));
            clipping = true;
            hit(o, rect, ctx);
        }

        if (const auto* image = o.get_component<Image>()) {
            if (m_draw)
                draw_image(*image, rect, ctx);
            if (image->raycast_target)
                hit(o, rect, ctx);
        }
        if (const auto* text = o.get_component<Text>(); text && m_draw)
            draw_text(o, *text, rect, ctx);
        if (o.get_component<Button>() && !o.get_component<Image>())
            hit(o, rect, ctx);

        for (std::size_t i = 0; i < o.child_count(); ++i)
            visit(o.child(i), ctx);
        if (clipping && m_draw)
            push(DrawCommand::make(DrawCommand::Kind::PopClip, {}, {}));
    }

    // The scroll views whose viewport is this object (usually none, at most one).
    std::vector<const Object*> m_scroll_here(const Object& o) const {
        std::vector<const Object*> out;
        for (const Object* a = &o; a; a = a->parent())
            for (auto& c : a->components())
                if (const auto* s = dynamic_cast<const ScrollRect*>(c.get())) {
                    const Object* viewport = s->viewport.get();
                    if ((viewport ? viewport : a) == &o)
                        out.push_back(a);
                }
        return out;
    }

    UiFrame& m_frame;
    bool m_draw;
    CanvasMap m_map;
};

void layout_object(Object& o) {
    if (!drawn(o))
        return;
    for (auto& c : o.components())
        if (auto* grid = dynamic_cast<GridLayout*>(c.get()))
            grid->arrange();
    for (std::size_t i = 0; i < o.child_count(); ++i)
        layout_object(o.child(i));
    for (auto& c : o.components())
        if (auto* scroll = dynamic_cast<ScrollRect*>(c.get()); scroll && !scroll->dragging())
            scroll->clamp_content();
}

}

CanvasMap canvas_map(Vec2 reference, int screen_w, int screen_h) {
    CanvasMap m;
    const float rw = reference.x > 0 ? reference.x : default_reference.x;
    const float rh = reference.y > 0 ? reference.y : default_reference.y;
    m.scale = std::min(screen_w / rw, screen_h / rh);
    if (!(m.scale > 0.0f))
        m.scale = 1.0f;
    m.offset_x = (screen_w - rw * m.scale) * 0.5f;
    m.offset_y = (screen_h - rh * m.scale) * 0.5f;
    m.height = rh;
    return m;
}

Transform scale_about(Vec2 point, float k, Vec2 move) {
    return {k, point * (1.0f - k) + move};
}

bool same_drawing(const DrawCommand& a, const DrawCommand& b) {
    if (a.kind != b.kind || !(a.rect == b.rect) || !(a.color == b.color) || a.radius != b.radius ||
        a.blur != b.blur || a.sprite != b.sprite || a.draw_scale != b.draw_scale || a.text != b.text)
        return false;
    if (a.sprite && b.sprite_alive.expired())
        return false;
    const TextStyle &s = a.style, &t = b.style;
    return s.size_px == t.size_px && s.min_size_px == t.min_size_px && s.bold == t.bold &&
           s.color == t.color && s.align_h == t.align_h && s.align_v == t.align_v;
}

std::vector<CanvasRoot> canvas_roots(const World& world) {
    std::vector<CanvasRoot> out;
    for (Object* root : world.roots())
        if (drawn(*root))
            if (const auto* canvas = root->get_component<Canvas>())
                out.push_back({root, canvas});
    std::stable_sort(out.begin(), out.end(), [](const CanvasRoot& a, const CanvasRoot& b) {
        return a.canvas->sort_order < b.canvas->sort_order;
    });
    return out;
}

CanvasMap map_of(const World& world, const Object& object, int screen_w, int screen_h) {
    const Object* root = &object;
    while (root->parent())
        root = root->parent();
    if (const auto* canvas = root->get_component<Canvas>())
        return canvas_map(canvas->reference_resolution, screen_w, screen_h);
    const auto roots = canvas_roots(world);
    return canvas_map(roots.empty() ? default_reference : roots.front().canvas->reference_resolution,
                      screen_w, screen_h);
}

Transform transform_of(const Object& object, const CanvasMap& map) {
    std::vector<const Object*> chain;
    for (const Object* o = &object; o; o = o->parent())
        chain.push_back(o);
    Transform t;
    float opacity = 1.0f;
    Color tint{};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        t = t.then(local_transform(**it, map, map.to_screen((*it)->world_rect()), false, opacity, tint));
    return t;
}

void layout(World& world) {
    World::TreeWalk walk(world);
    for (Object* root : world.roots())
        layout_object(*root);
}

UiFrame build_frame(const World& world, int screen_w, int screen_h, bool with_drawing) {
    UiFrame frame;
    frame.width = screen_w;
    frame.height = screen_h;
    World::TreeWalk walk(world);
    FrameBuilder builder(frame, with_drawing);
    bool first = true;
    for (const CanvasRoot& root : canvas_roots(world)) {
        builder.canvas(root, first);
        first = false;
    }
    return frame;
}

void render(Renderer& renderer, const UiFrame& frame) {
    renderer.begin_frame(frame.clear);
    for (const DrawCommand& c : frame.commands) {
        switch (c.kind) {
        case DrawCommand::Kind::Fill:
            renderer.fill(c.rect, c.color);
            break;
        case DrawCommand::Kind::Rounded:
            renderer.fill_rounded(c.rect, c.radius, c.color);
            break;
        case DrawCommand::Kind::Shadow:
            renderer.shadow(c.rect, c.radius, c.blur, c.color, c.covered ? &*c.covered : nullptr);
            break;
        case DrawCommand::Kind::Sprite:
            // The image holding the sprite keeps it alive for the whole frame.
            renderer.sprite(*c.sprite, c.rect, c.color);
            break;
        case DrawCommand::Kind::Text:
            renderer.text(c.text, c.rect, c.style, c.draw_scale, c.color);
            break;
        case DrawCommand::Kind::PushClip:
            renderer.push_clip(c.rect);
            break;
        case DrawCommand::Kind::PopClip:
            renderer.pop_clip();
            break;
        }
    }
    renderer.end_frame();
}

const HitTarget* hit_test(const UiFrame& frame, Vec2 p) {
    for (auto it = frame.hits.rbegin(); it != frame.hits.rend(); ++it) {
        if (!it->rect.contains(p) || (it->clip && !it->clip->contains(p)))
            continue;
        if (it->object)
            return &*it;
    }
    return nullptr;
}

}
