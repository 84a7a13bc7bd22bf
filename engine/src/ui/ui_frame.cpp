#include "ui/ui_frame.h"

#include "core/geometry.h"
#include "core/world_impl.h"
#include "engine/anim.h"
#include "engine/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "ui/painter.h"

#include <algorithm>
#include <cmath>

namespace engine::ui_detail {

namespace {

const Vec2 default_reference{720.0f, 1280.0f};

bool drawn(const Object& o) {
    return o.active_self() && !o.destroy_pending();
}

// Calls fn on each widget of the object, in component order.
template <class Fn> void for_each_widget(const Object& o, Fn&& fn) {
    for (const auto& c : o.components())
        if (auto* w = dynamic_cast<Widget*>(c.get()))
            fn(*w);
}

// Whether the object's rectangle catches presses: the first widget that says Stop or Ignore
// decides; otherwise one that catches by default (a button) makes it catch.
bool catches_pointer(const Object& o) {
    bool by_default = false;
    std::optional<bool> decided;
    for_each_widget(o, [&](const Widget& w) {
        if (decided)
            return;
        switch (w.pointer_filter()) {
        case PointerFilter::Stop:
            decided = true;
            break;
        case PointerFilter::Ignore:
            decided = false;
            break;
        case PointerFilter::Default:
            by_default = true;
            break;
        case PointerFilter::None:
            break;
        }
    });
    return decided.value_or(by_default);
}

// The animation of one object: its animator about its pivot, then what its widgets do to the
// look of its subtree (a pressed button's shrink about its centre and its tint).
Transform local_transform(const Object& o, const CanvasMap& map, Rect rect_px, bool with_looks,
                          float& opacity, Color& tint) {
    Transform t;
    if (const auto* animator = o.get_component<Animator>()) {
        const Vec2 offset{animator->offset().x * map.scale, -animator->offset().y * map.scale};
        t = scale_about(map.to_screen(o.position()), animator->scale(), offset);
        opacity *= std::clamp(animator->alpha(), 0.0f, 1.0f);
    }
    if (with_looks) {
        SubtreeLook look;
        for_each_widget(o, [&](const Widget& w) { w.look(look); });
        if (look.scale != 1.0f) {
            const Vec2 centre{rect_px.x + rect_px.w * 0.5f, rect_px.y + rect_px.h * 0.5f};
            t = t.then(scale_about(centre, look.scale));
        }
        if (!(look.tint == Color{}))
            tint = mul(tint, look.tint);
    }
    return t;
}

class FrameBuilder {
  public:
    FrameBuilder(UiFrame& frame, bool with_drawing, bool with_owners)
        : m_frame(frame)
        , m_draw(with_drawing)
        , m_owners(with_drawing && with_owners) {}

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

    void visit(const Object& o, const Context& parent) {
        if (!drawn(o))
            return;
        Context ctx = parent;
        const Rect raw = m_map.to_screen(o.world_rect());
        ctx.transform = parent.transform.then(local_transform(o, m_map, raw, true, ctx.opacity, ctx.tint));
        const Rect rect = ctx.transform.apply(raw);

        // A scroll viewport clips what lies under it, and catches presses in the gaps between
        // items so that a drag anywhere in it scrolls. The viewports named by this object and
        // its ancestors are on the stack, the nearest last.
        const std::size_t viewports_before = m_viewports.size();
        for_each_widget(o, [&](const Widget& w) {
            if (const Object* viewport = w.scroll_viewport())
                m_viewports.push_back({viewport, &o});
        });
        bool clipping = false;
        for (auto it = m_viewports.rbegin(); it != m_viewports.rend(); ++it) {
            if (it->viewport != &o)
                continue;
            ctx.scroll = it->scroll->handle();
            ctx.clip = ctx.clip ? intersect(*ctx.clip, rect) : rect;
            if (m_draw && !clipping)
                push(DrawCommand::make(DrawCommand::Kind::PushClip, *ctx.clip, {}));
            clipping = true;
            hit(o, rect, ctx);
        }

        if (m_draw) {
            const std::size_t first = m_frame.commands.size();
            Painter painter(m_frame, o, rect, m_map, ctx.transform.scale, ctx.opacity, ctx.tint);
            for_each_widget(o, [&](const Widget& w) { w.draw(painter); });
            if (m_owners)
                m_frame.owners.push_back({&o, rect, first, m_frame.commands.size()});
        }
        if (catches_pointer(o))
            hit(o, rect, ctx);

        for (std::size_t i = 0; i < o.child_count(); ++i)
            visit(o.child(i), ctx);
        if (clipping && m_draw)
            push(DrawCommand::make(DrawCommand::Kind::PopClip, {}, {}));
        m_viewports.resize(viewports_before);
    }

    struct Viewport {
        const Object* viewport; // the object that clips
        const Object* scroll;   // the object of the scroll view that names it
    };

    UiFrame& m_frame;
    std::vector<Viewport> m_viewports;
    bool m_draw;
    bool m_owners;
    CanvasMap m_map;
};

void layout_object(Object& o) {
    if (!drawn(o))
        return;
    for_each_widget(o, [](Widget& w) { w.layout(); });
    for (std::size_t i = 0; i < o.child_count(); ++i)
        layout_object(o.child(i));
    for_each_widget(o, [](Widget& w) { w.layout_after_children(); });
}

} // namespace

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
    m.screen_w = screen_w;
    m.screen_h = screen_h;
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
    TreeWalk walk(world);
    for (Object* root : world.roots())
        layout_object(*root);
}

UiFrame build_frame(const World& world, int screen_w, int screen_h, bool with_drawing, bool with_owners) {
    UiFrame frame;
    frame.width = screen_w;
    frame.height = screen_h;
    TreeWalk walk(world);
    FrameBuilder builder(frame, with_drawing, with_owners);
    bool first = true;
    for (const CanvasRoot& root : canvas_roots(world)) {
        builder.canvas(root, first);
        first = false;
    }
    return frame;
}

namespace {

bool empty(Rect r) {
    return !(r.w > 0.0f && r.h > 0.0f);
}

Rect unite(Rect a, Rect b) {
    if (empty(a))
        return b;
    if (empty(b))
        return a;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect grow(Rect r, float by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

bool contains(Rect outer, Rect inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The pixels a drawing may touch, with a pixel to spare for rounding and antialiased edges.
Rect bounds(const DrawCommand& c, Renderer& renderer) {
    switch (c.kind) {
    case DrawCommand::Kind::Fill:
    case DrawCommand::Kind::Sprite:
        return grow(c.rect, 1.0f);
    case DrawCommand::Kind::Rounded:
        return grow(c.rect, 2.0f);
    case DrawCommand::Kind::Shadow:
        return grow(c.rect, c.blur + 2.0f);
    case DrawCommand::Kind::Text:
        // Laid out, not rasterised: a text outside what is drawn is not made for nothing.
        if (const TextExtent at = renderer.text_extent(c.text, c.rect, c.style, c.draw_scale); at.drawn)
            return grow(at.rect, 1.0f);
        return {};
    case DrawCommand::Kind::PushClip:
    case DrawCommand::Kind::PopClip:
        break;
    }
    return {};
}

// Whether the drawing comes out differently when cut by a clip: a stretched copy samples its
// source from where the cut falls. Fills, and the shapes' pieces (cut exactly by the renderer)
// and text at its own size (one texel per pixel), do not.
bool sampled(const DrawCommand& c) {
    return c.kind == DrawCommand::Kind::Sprite ||
           (c.kind == DrawCommand::Kind::Text && std::fabs(c.draw_scale - 1.0f) >= 1e-4f);
}

// The clip stack of a frame's drawings as they are walked.
class Clips {
  public:
    explicit Clips(Rect screen)
        : m_stack{screen} {}
    void push(Rect r) { m_stack.push_back(intersect(m_stack.back(), r)); }
    void pop() {
        if (m_stack.size() > 1)
            m_stack.pop_back();
    }
    Rect seen(Rect r) const { return intersect(m_stack.back(), r); }
    Rect top() const { return m_stack.back(); }
    bool inside_a_clip() const { return m_stack.size() > 1; }

  private:
    std::vector<Rect> m_stack;
};

} // namespace

std::optional<Rect> changed_area(const UiFrame& before, const UiFrame& now, Renderer& renderer) {
    if (before.width != now.width || before.height != now.height || !(before.clear == now.clear) ||
        before.commands.size() != now.commands.size())
        return std::nullopt;
    const Rect screen{0, 0, static_cast<float>(now.width), static_cast<float>(now.height)};
    Rect area{};
    Clips clips(screen);
    for (std::size_t i = 0; i < now.commands.size(); ++i) {
        const DrawCommand &was = before.commands[i], &is = now.commands[i];
        if (was.kind != is.kind)
            return std::nullopt;
        if (is.kind == DrawCommand::Kind::PushClip) {
            if (!(was.rect == is.rect))
                return std::nullopt;
            clips.push(is.rect);
        } else if (is.kind == DrawCommand::Kind::PopClip) {
            clips.pop();
        } else if (!same_drawing(is, was)) {
            area = unite(area, unite(clips.seen(bounds(was, renderer)), clips.seen(bounds(is, renderer))));
        }
    }
    if (empty(area))
        return Rect{};
    // Whole pixels, then the whole of every sampled drawing the area reaches, until none is cut.
    const auto whole_pixels = [&](Rect r) {
        const float x0 = std::floor(r.x), y0 = std::floor(r.y);
        return intersect(screen, {x0, y0, std::ceil(r.x + r.w) - x0, std::ceil(r.y + r.h) - y0});
    };
    area = whole_pixels(area);
    for (bool grown = true; grown;) {
        grown = false;
        Clips walk(screen);
        for (const DrawCommand& c : now.commands) {
            if (c.kind == DrawCommand::Kind::PushClip) {
                walk.push(c.rect);
                continue;
            }
            if (c.kind == DrawCommand::Kind::PopClip) {
                walk.pop();
                continue;
            }
            if (!sampled(c))
                continue;
            const Rect seen = walk.seen(bounds(c, renderer));
            if (empty(seen) || empty(intersect(seen, area)) || contains(area, seen))
                continue;
            area = whole_pixels(unite(area, seen));
            grown = true;
        }
    }
    return area;
}

namespace {

// The pictures of a scroll view that a frame does not show. Those within half a viewport of it
// (a row or two of a grid) are decoded while the frame decoded nothing to draw, a few a frame,
// so that they are ready when they scroll in; those more than two viewports away let their
// pixels go, and are decoded again if they come back. A picture also drawn where it is seen
// keeps them.
class PicturesOutOfView {
  public:
    void note(const Sprite& sprite, Rect bounds, const Clips& view) {
        if (!view.inside_a_clip())
            return;
        const Rect v = view.top();
        if (empty(v))
            return;
        // How far it lies outside the viewport across and down, each in viewports.
        const float across = std::max({v.x - (bounds.x + bounds.w), bounds.x - (v.x + v.w), 0.0f}) / v.w;
        const float down = std::max({v.y - (bounds.y + bounds.h), bounds.y - (v.y + v.h), 0.0f}) / v.h;
        if (across <= ahead && down <= ahead)
            m_near.push_back({std::max(across, down), &sprite});
        else if (across > far || down > far)
            m_far.push_back(&sprite);
    }
    void seen(const Sprite& sprite) { m_seen.push_back(&sprite); }

    void finish(Renderer& renderer) {
        const auto kept = [&](const Sprite* s) {
            return std::find(m_seen.begin(), m_seen.end(), s) != m_seen.end() ||
                   std::any_of(m_near.begin(), m_near.end(), [&](const Near& n) { return n.sprite == s; });
        };
        for (const Sprite* s : m_far)
            if (!kept(s))
                renderer.let_go(*s);
        if (renderer.decoded_this_frame() > 0)
            return;
        std::stable_sort(m_near.begin(), m_near.end(),
                         [](const Near& a, const Near& b) { return a.gap < b.gap; });
        std::size_t decoded = 0;
        for (const Near& n : m_near)
            if (decoded < per_frame && renderer.decode_ahead(*n.sprite))
                ++decoded;
    }

  private:
    static constexpr float ahead = 0.5f, far = 2.0f; // in viewports
    static constexpr std::size_t per_frame = 3;
    struct Near {
        float gap;
        const Sprite* sprite;
    };
    std::vector<Near> m_near;
    std::vector<const Sprite*> m_far, m_seen;
};

} // namespace

// A shadow command followed by the opaque rounded box it lies under: the two drawn in one.
const DrawCommand* box_over(const UiFrame& frame, std::size_t i) {
    const DrawCommand& c = frame.commands[i];
    if (c.kind != DrawCommand::Kind::Shadow || !c.covered || i + 1 >= frame.commands.size())
        return nullptr;
    const DrawCommand& box = frame.commands[i + 1];
    return box.kind == DrawCommand::Kind::Rounded && box.rect == *c.covered && box.radius == c.radius
               ? &box
               : nullptr;
}

void render(Renderer& renderer, const UiFrame& frame, const std::optional<Rect>& area) {
    renderer.begin_frame(frame.clear, area ? &*area : nullptr);
    // The boxes first, so that a look the frame draws again and again (a grid's cards) is made
    // into its texture at the first card.
    for (std::size_t i = 0; i < frame.commands.size(); ++i)
        if (const DrawCommand* box = box_over(frame, i)) {
            const DrawCommand& c = frame.commands[i];
            renderer.expect_shadowed_box(c.rect, c.radius, c.blur, c.color, box->rect, box->color);
        }
    const Rect screen{0, 0, static_cast<float>(frame.width), static_cast<float>(frame.height)};
    Clips clips(area ? *area : screen);
    // What is seen on the whole screen, area or not: the pictures of a scroll view close to
    // its viewport and those far from it.
    Clips view(screen);
    PicturesOutOfView out_of_view;
    for (std::size_t i = 0; i < frame.commands.size(); ++i) {
        const DrawCommand& c = frame.commands[i];
        if (c.kind == DrawCommand::Kind::PushClip) {
            clips.push(c.rect);
            view.push(c.rect);
        } else if (c.kind == DrawCommand::Kind::PopClip) {
            clips.pop();
            view.pop();
        } else if (const Rect b = bounds(c, renderer); empty(clips.seen(b))) {
            // Wholly outside what is seen (a card scrolled out of its grid, or the area when the
            // rest is on screen already): a picture's texture is not even made, and a text is
            // only laid out, to learn where it lands, and rasterised once it shows.
            if (c.kind == DrawCommand::Kind::Sprite)
                out_of_view.note(*c.sprite, b, view);
            continue;
        } else if (c.kind == DrawCommand::Kind::Sprite) {
            out_of_view.seen(*c.sprite);
        }
        // A shadow under the opaque rounded box drawn right after it: the two in one (the box
        // lies inside the shadow's bounds, so it is in the area whenever the box is).
        if (const DrawCommand* box = box_over(frame, i)) {
            renderer.shadowed_box(c.rect, c.radius, c.blur, c.color, box->rect, box->color);
            ++i;
            continue;
        }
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
    out_of_view.finish(renderer);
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

} // namespace engine::ui_detail
