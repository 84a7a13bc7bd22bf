#include "ui/ui_system.h"

#include "core/geometry.h"
#include "core/world_impl.h"
#include "engine/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "input_state.h"
#include "platform/renderer.h"
#include "ui/ui_frame.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

namespace {

using namespace ui_detail;

// The focus ring, in canvas units: a dark band outside the object and a light one inside it,
// so that one of the two stands out on any colour (#141414 and white: 18:1 against each other).
constexpr float ring_outer_units = 6.0f;
constexpr float ring_inner_units = 3.0f;
constexpr float ring_min_px = 4.0f; // the dark band is never thinner than this
constexpr Color ring_dark{20, 20, 20, 255};
constexpr Color ring_light{255, 255, 255, 255};

bool is_under(const Object* o, const Object* root) {
    for (; o; o = o->parent())
        if (o == root)
            return true;
    return false;
}

// Calls `f` with the viewport of each scroll view above the object that holds it, innermost
// first.
template <class F> void for_each_viewport_holding(const Object& o, F f) {
    for (const Object* a = o.parent(); a; a = a->parent())
        for (auto& c : a->components())
            if (auto* w = dynamic_cast<const Widget*>(c.get()))
                if (const Object* v = w->scroll_viewport(); v && is_under(&o, v))
                    f(*v);
}

// Scrolls every scroll view holding the object so that it shows, innermost first.
void scroll_into_view(const Object& o) {
    for (Object* a = o.parent(); a; a = a->parent())
        for (auto& c : a->components())
            if (auto* w = dynamic_cast<Widget*>(c.get()))
                w->bring_into_view(o);
}

// A press that moves further than this (screen pixels) inside a scroll view becomes a drag.
constexpr float drag_threshold_px = 10.0f;

template <class Want> Widget* widget_where(Object* o, Want want) {
    if (o)
        for (auto& c : o->components())
            if (auto* w = dynamic_cast<Widget*>(c.get()); w && want(*w))
                return w;
    return nullptr;
}

// The nearest tap target at or above the object.
Widget* tap_target_of(Object* o) {
    for (; o; o = o->parent())
        if (Widget* w = widget_where(o, [](const Widget& w) { return w.tap_target(); }))
            return w;
    return nullptr;
}

// The widget of a scroll view's object that takes the drags seen through its viewport.
Widget* scroll_widget(Object* o) {
    return widget_where(o, [](const Widget& w) { return w.scroll_viewport() != nullptr; });
}

Widget* scroll_of(const HitTarget& hit) {
    return scroll_widget(hit.scroll.get());
}

} // namespace

struct UiSystem::Impl {
    World& world;
    platform::Platform& platform;

    // The last frame drawn: a new frame that would draw exactly the same is not drawn. Taps
    // and drags are hit-tested against a fresh picture of the world (current_hits()).
    UiFrame last;
    bool drawn_once = false;
    bool redraw = true; // a resize or an uncovered window asks for a full redraw

    struct Press {
        bool active = false;
        Vec2 start{};
        ObjectHandle target; // what the press landed on
        Ref<Widget> button;  // the tap target it presses, if any
        ObjectHandle scroll; // the scroll view it may drag
        CanvasMap map;
        bool dragging = false;
    } press;

    struct Tap {
        ObjectHandle object;
        bool click = false;
    };
    std::vector<Tap> taps;
    std::vector<ObjectHandle> presses; // tap targets a press landed on, told before the taps
    std::string last_tapped;
    std::uint64_t tap_count = 0;

    // Keyboard focus: the owner (a gone object lets go by itself), whether its ring shows, and
    // the panels and overlays that hold it, each with the owner from before it opened.
    ObjectHandle focus;
    bool ring = false;
    // The object the ring was last seen resting on (empty while it is hidden), so that the focus
    // listener hears of each new resting place once.
    ObjectHandle shown;
    struct Scope {
        ObjectHandle root;
        ObjectHandle before;
    };
    std::vector<Scope> scopes;

    Impl(World& w, platform::Platform& p)
        : world(w)
        , platform(p) {}

    // Lays out what changed since the last layout. Layout reads only what marks the world dirty
    // when it changes, so a clean world needs none; the flag stays set for the next draw.
    void layout_if_changed() {
        if (world.impl().take_dirty()) {
            layout(world);
            world.mark_dirty();
        }
    }

    // Where the object is drawn on the screen, in pixels (its animations included).
    Rect screen_rect(const Object& o) const {
        const CanvasMap map = map_of(world, o, platform.width(), platform.height());
        return transform_of(o, map).apply(map.to_screen(o.world_rect()));
    }

    // The picture as it is now (after layout), for hit testing between draws.
    UiFrame current_hits() {
        layout_if_changed();
        return build_frame(world, platform.width(), platform.height(), false);
    }

    static Widget* pressable(Object* target) {
        Widget* b = tap_target_of(target);
        return b && b->tap_enabled() && b->object().active_in_hierarchy() ? b : nullptr;
    }

    // A press or the wheel hides the ring until a key is used again; focus stays where it was.
    void hide_ring() {
        if (ring) {
            ring = false;
            world.mark_dirty();
        }
        shown = {};
    }

    void pointer_down(Vec2 p) {
        release_press();
        hide_ring();
        const UiFrame frame = current_hits();
        const HitTarget* hit = hit_test(frame, p);
        press = Press{};
        press.active = true;
        press.start = p;
        if (!hit)
            return;
        press.target = hit->object;
        press.map = hit->map;
        Widget* scroll = scroll_of(*hit);
        bool ended = false;
        if (scroll) {
            press.scroll = hit->scroll;
            ended = scroll->on_press();
        }
        if (!ended)
            if (Widget* b = pressable(hit->object.get())) {
                press.button = Ref<Widget>(b);
                b->show_pressed(true);
                presses.push_back(b->object().handle());
            }
    }

    void pointer_move(Vec2 p) {
        if (!press.active)
            return;
        Widget* scroll = scroll_widget(press.scroll.get());
        if (!press.dragging && scroll &&
            std::hypot(p.x - press.start.x, p.y - press.start.y) > drag_threshold_px) {
            press.dragging = true;
            if (Widget* b = press.button.get())
                b->show_pressed(false);
            press.button = {};
            scroll->on_drag_begin(press.map.to_canvas(press.start));
        }
        if (press.dragging) {
            if (scroll)
                scroll->on_drag(press.map.to_canvas(p));
            return;
        }
        if (Widget* b = press.button.get()) {
            // The pressed look follows the pointer: it shows only while over the button.
            const UiFrame frame = current_hits();
            const HitTarget* hit = hit_test(frame, p);
            b->show_pressed(hit && pressable(hit->object.get()) == b);
        }
    }

    void pointer_up(Vec2 p) {
        if (!press.active)
            return;
        if (press.dragging) {
            if (Widget* scroll = scroll_widget(press.scroll.get()))
                scroll->on_drag_end();
        } else if (press.target) {
            const UiFrame frame = current_hits();
            const HitTarget* hit = hit_test(frame, p);
            Widget* pressed = press.button.get();
            if (pressed) {
                if (hit && pressable(hit->object.get()) == pressed)
                    taps.push_back({pressed->object().handle(), true});
            } else if (hit && hit->object == press.target) {
                // Caught by a raycast target that is no tap target (an overlay's background).
                taps.push_back({hit->object, false});
            }
        }
        release_press();
    }

    void release_press() {
        if (Widget* b = press.button.get())
            b->show_pressed(false);
        if (press.dragging)
            if (Widget* scroll = scroll_widget(press.scroll.get()))
                scroll->on_drag_end();
        press = Press{};
    }

    void wheel(Vec2 p, float steps) {
        hide_ring();
        const UiFrame frame = current_hits();
        if (const HitTarget* hit = hit_test(frame, p))
            if (Widget* scroll = scroll_of(*hit))
                scroll->on_wheel(steps);
    }

    // The focusable widgets' objects that focus may go to now, under the open panel or overlay
    // if there is one, in reading order: rows from the top, then left to right, where a scroll
    // view counts as one place on the screen and its items follow in the order of its content,
    // whatever its scroll. Transient.
    struct Stop {
        Object* object;
        Rect rect;              // on screen
        Rect shown;             // the part of it inside the viewports that hold it
        const Object* viewport; // of the innermost scroll view holding it, or nullptr
        // Where it reads: the top-left corner of each viewport holding it, outermost first, then
        // its own (rows are told apart to the pixel: the cells of a grid row share their top).
        std::vector<std::pair<float, float>> place;
    };
    std::vector<Stop> focus_stops() {
        layout_if_changed();
        const ObjectHandle scope = input::detail::focus_scope();
        const auto corner = [](Rect r) { return std::pair{std::round(r.y), r.x}; };
        std::vector<Stop> stops;
        for (Widget* w : widgets()) {
            Object& o = w->object();
            if (!w->focusable() || !o.active_in_hierarchy() || o.destroy_pending())
                continue;
            if (scope && !is_under(&o, scope.get()))
                continue;
            if (std::any_of(stops.begin(), stops.end(), [&](const Stop& s) { return s.object == &o; }))
                continue;
            Stop stop{&o, screen_rect(o), {}, nullptr, {}};
            if (!(stop.rect.w > 0 && stop.rect.h > 0))
                continue;
            stop.shown = stop.rect;
            for_each_viewport_holding(o, [&](const Object& v) {
                if (&v == &o) // a viewport that takes focus is not inside itself
                    return;
                const Rect vr = screen_rect(v);
                stop.shown = intersect(stop.shown, vr);
                stop.place.insert(stop.place.begin(), corner(vr));
                if (!stop.viewport)
                    stop.viewport = &v;
            });
            stop.place.push_back(corner(stop.rect));
            stops.push_back(std::move(stop));
        }
        std::stable_sort(stops.begin(), stops.end(),
                         [](const Stop& a, const Stop& b) { return a.place < b.place; });
        return stops;
    }

    // Follows the panels and overlays: one that opened takes focus onto its first stop, one that
    // closed gives back the focus from before it.
    void sync_scopes() {
        bool changed = false;
        while (!scopes.empty() && (!scopes.back().root || !scopes.back().root->active_in_hierarchy() ||
                                   scopes.back().root->destroy_pending())) {
            focus = scopes.back().before;
            scopes.pop_back();
            changed = true;
        }
        const ObjectHandle scope = input::detail::focus_scope();
        if (scope && (scopes.empty() || scopes.back().root != scope)) {
            scopes.push_back({scope, focus});
            focus = {};
            changed = true;
        }
        // An overlay may open with nothing to focus (a full-screen ad before its close button
        // shows): its first stop takes focus as soon as there is one.
        if (scope && !is_under(focus.get(), scope.get())) {
            const auto stops = focus_stops();
            const ObjectHandle first = stops.empty() ? ObjectHandle{} : stops.front().object->handle();
            changed = changed || first != focus;
            focus = first;
        }
        if (changed && ring)
            world.mark_dirty();
        tell_shown();
    }

    // Tells the focus listener where the ring now rests, when that is somewhere new.
    void tell_shown() {
        Object* now = ring ? focus.get() : nullptr;
        if (now == shown.get())
            return;
        shown = now ? now->handle() : ObjectHandle{};
        if (now)
            input::detail::focus_shown(*now);
    }

    void set_focus(Object* o) {
        focus = o ? o->handle() : ObjectHandle{};
        if (o)
            scroll_into_view(*o);
        world.mark_dirty();
    }

    // The nearest stop from `from` in a direction (dx, dy in screen pixels, y down): among the
    // stops whose centre lies ahead, the closest along the way, with a sideways step counted
    // twice, so that a grid moves by row and column. Inside a scroll view the way goes on
    // through its items, scrolled out of sight or not, and leaves it only past its last one in
    // that direction; from outside, only what shows of a scroll view's items counts. Up or down
    // out of a scroll view, past its first or last row, reaches the nearest stop above or below
    // at any angle (a header's one button sits over the first column only).
    static Object* nearest(const std::vector<Stop>& stops, const Stop& from, float dx, float dy) {
        if (from.viewport)
            if (Object* inside = nearest_among(stops, from, dx, dy, [&](const Stop& s) {
                    return s.viewport == from.viewport ? std::optional<Rect>(s.rect) : std::nullopt;
                }))
                return inside;
        const auto outside = [&](const Stop& s) {
            const bool shows = s.shown.w > 0 && s.shown.h > 0;
            return shows && (!from.viewport || s.viewport != from.viewport) ? std::optional<Rect>(s.shown)
                                                                            : std::nullopt;
        };
        Object* out = nearest_among(stops, from, dx, dy, outside);
        if (!out && from.viewport && dy != 0)
            out = nearest_among(stops, from, dx, dy, outside, true);
        return out;
    }

    // The same over the stops that `rect_of` gives a rectangle to; `any_angle` takes every stop
    // ahead, however far to the side.
    template <class RectOf>
    static Object* nearest_among(const std::vector<Stop>& stops, const Stop& from, float dx, float dy,
                                 RectOf rect_of, bool any_angle = false) {
        const Vec2 c0{from.rect.x + from.rect.w / 2, from.rect.y + from.rect.h / 2};
        Object* best = nullptr;
        float best_score = std::numeric_limits<float>::max();
        for (const Stop& s : stops) {
            if (s.object == from.object)
                continue;
            const std::optional<Rect> r = rect_of(s);
            if (!r)
                continue;
            const Vec2 c{r->x + r->w / 2, r->y + r->h / 2};
            const float along = (c.x - c0.x) * dx + (c.y - c0.y) * dy;
            const float across = std::abs((c.x - c0.x) * dy - (c.y - c0.y) * dx);
            // Ahead, and within 45 degrees of the way or overlapping it sideways: from the end of
            // a row, Right goes nowhere rather than down to another row.
            const bool overlaps = dx != 0 ? r->y < from.rect.y + from.rect.h && from.rect.y < r->y + r->h
                                          : r->x < from.rect.x + from.rect.w && from.rect.x < r->x + r->w;
            if (along < 1.0f || (across > along && !overlaps && !any_angle))
                continue;
            const float score = along + 2.0f * across;
            if (score < best_score) {
                best_score = score;
                best = s.object;
            }
        }
        return best;
    }

    void key(const std::string& name) {
        sync_scopes();
        const bool move = name == "tab" || name == "shift+tab" || name == "left" || name == "right" ||
                          name == "up" || name == "down";
        const bool activate = name == "return" || name == "space";
        if (!move && !activate)
            return;
        const auto stops = focus_stops();
        const auto at =
            std::find_if(stops.begin(), stops.end(), [&](const Stop& s) { return s.object == focus.get(); });
        const bool was_hidden = !ring;
        ring = true;
        if (at == stops.end()) {
            // Nothing focused yet (or the owner is gone): the first key lands on the first stop.
            set_focus(stops.empty() ? nullptr : stops.front().object);
            tell_shown();
            return;
        }
        if (was_hidden) {
            // After a tap the user cannot see where focus is: the first key shows it (scrolled
            // into view) and does nothing else, so Return never presses a button unseen.
            set_focus(at->object);
            tell_shown();
            return;
        }
        if (activate) {
            input::detail::key_taken(name);
            presses.push_back(focus);
            taps.push_back({focus, true});
            return;
        }
        const std::size_t i = static_cast<std::size_t>(at - stops.begin());
        Object* next = nullptr;
        if (name == "tab")
            next = stops[(i + 1) % stops.size()].object;
        else if (name == "shift+tab")
            next = stops[(i + stops.size() - 1) % stops.size()].object;
        else if (name == "left")
            next = nearest(stops, *at, -1, 0);
        else if (name == "right")
            next = nearest(stops, *at, 1, 0);
        else if (name == "up")
            next = nearest(stops, *at, 0, -1);
        else
            next = nearest(stops, *at, 0, 1);
        if (next)
            set_focus(next);
        tell_shown();
    }

    // The ring around the focused object, on top of everything drawn.
    void draw_ring(UiFrame& frame) {
        Object* o = focus.get();
        if (!ring || !o || !o->active_in_hierarchy())
            return;
        const CanvasMap map = map_of(world, *o, platform.width(), platform.height());
        const Rect r = screen_rect(*o);
        const float outer = std::max(ring_min_px, std::round(ring_outer_units * map.scale));
        const float inner = std::max(2.0f, std::round(ring_inner_units * map.scale));
        // Inside a scroll view the ring is cut where the object is, at the viewport, though a
        // ring's width further out: an item at the edge of the list keeps its whole ring (in the
        // gap the screens leave around their lists), and one scrolled half out does not draw its
        // ring over the header or the buttons.
        std::optional<Rect> clip;
        for_each_viewport_holding(*o, [&](const Object& viewport) {
            const Rect v = screen_rect(viewport);
            const Rect grown{v.x - outer, v.y - outer, v.w + 2 * outer, v.h + 2 * outer};
            clip = clip ? intersect(*clip, grown) : grown;
        });
        if (clip)
            frame.commands.push_back(DrawCommand::make(DrawCommand::Kind::PushClip, *clip, {}));
        const auto band = [&](Rect box, float t, Color c) {
            frame.commands.push_back(DrawCommand::make(DrawCommand::Kind::Fill, {box.x, box.y, box.w, t}, c));
            frame.commands.push_back(
                DrawCommand::make(DrawCommand::Kind::Fill, {box.x, box.y + box.h - t, box.w, t}, c));
            frame.commands.push_back(
                DrawCommand::make(DrawCommand::Kind::Fill, {box.x, box.y + t, t, box.h - 2 * t}, c));
            frame.commands.push_back(DrawCommand::make(DrawCommand::Kind::Fill,
                                                       {box.x + box.w - t, box.y + t, t, box.h - 2 * t}, c));
        };
        band({r.x - outer, r.y - outer, r.w + 2 * outer, r.h + 2 * outer}, outer, ring_dark);
        band(r, inner, ring_light);
        if (clip)
            frame.commands.push_back(DrawCommand::make(DrawCommand::Kind::PopClip, {}, {}));
    }

    // Every widget of the active objects. Transient.
    std::vector<Widget*> widgets() {
        std::vector<Widget*> out;
        std::vector<Object*> stack;
        for (Object* root : world.roots())
            stack.push_back(root);
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            if (!o->active_self() || o->destroy_pending())
                continue;
            for (auto& c : o->components())
                if (auto* w = dynamic_cast<Widget*>(c.get()))
                    out.push_back(w);
            for (std::size_t i = 0; i < o->child_count(); ++i)
                stack.push_back(&o->child(i));
        }
        return out;
    }
};

UiSystem::UiSystem(World& world, platform::Platform& platform)
    : m_impl(std::make_unique<Impl>(world, platform)) {}

UiSystem::~UiSystem() = default;

void UiSystem::handle_event(const platform::Event& event) {
    using Type = platform::Event::Type;
    const Vec2 p{event.x, event.y};
    switch (event.type) {
    case Type::PointerDown:
        m_impl->pointer_down(p);
        break;
    case Type::PointerMove:
        m_impl->pointer_move(p);
        break;
    case Type::PointerUp:
        m_impl->pointer_up(p);
        break;
    case Type::Wheel:
        m_impl->wheel(p, event.wheel);
        break;
    case Type::Resize:
        m_impl->redraw = true;
        break;
    case Type::Key:
        m_impl->key(event.key);
        break;
    case Type::Quit:
    case Type::Wake:
        break;
    }
}

void UiSystem::deliver_clicks() {
    auto presses = std::move(m_impl->presses);
    m_impl->presses.clear();
    for (const ObjectHandle& pressed : presses)
        if (Widget* b = widget_where(pressed.get(), [](const Widget& w) { return w.tap_target(); });
            b && b->tap_enabled())
            b->on_pressed();
    auto taps = std::move(m_impl->taps);
    m_impl->taps.clear();
    for (const auto& tap : taps) {
        Object* o = tap.object.get();
        if (!o)
            continue;
        ++m_impl->tap_count;
        m_impl->last_tapped = o->path();
        if (tap.click)
            if (Widget* b = widget_where(o, [](const Widget& w) { return w.tap_target(); });
                b && b->tap_enabled())
                b->on_tap();
    }
}

const Object* UiSystem::focused() const {
    return m_impl->focus.get();
}

bool UiSystem::focus_ring_shown() const {
    return m_impl->ring && m_impl->focus;
}

std::unordered_map<const Object*, ui_detail::DrawnLook> UiSystem::drawn_looks() {
    Impl& d = *m_impl;
    d.layout_if_changed();
    const UiFrame frame = build_frame(d.world, d.platform.width(), d.platform.height(), true, true);
    return ui_detail::drawn_looks(frame, d.platform.renderer());
}

std::string UiSystem::last_tapped_path() const {
    return m_impl->last_tapped;
}

bool UiSystem::pointer_held() const {
    return m_impl->press.active;
}

std::uint64_t UiSystem::tap_count() const {
    return m_impl->tap_count;
}

bool UiSystem::advance(float dt) {
    // The widgets themselves move on in the world's animation step; what is left here is the
    // focus, which follows the panels that opened or closed during the frame.
    (void)dt;
    m_impl->sync_scopes();
    return false;
}

bool UiSystem::draw(bool force) {
    Impl& d = *m_impl;
    const int w = d.platform.width(), h = d.platform.height();
    const bool resized = w != d.last.width || h != d.last.height;
    const bool dirty = d.world.impl().take_dirty();
    force = force || d.redraw || resized || !d.drawn_once;
    if (!force && !dirty)
        return false;
    layout(d.world);
    // What layout moved is drawn now; it must not ask for another frame.
    d.world.impl().take_dirty();
    UiFrame frame = build_frame(d.world, w, h, true);
    d.draw_ring(frame);
    Renderer& renderer = d.platform.renderer();
    // Only what changed is drawn again over the last frame where it is still there (a pressed
    // tile, a bounce, a label): the same pixels as drawing it all.
    std::optional<Rect> area;
    if (!force) {
        area = changed_area(d.last, frame, renderer);
        if (area && !(area->w > 0 && area->h > 0))
            return false;
        if (!renderer.keeps_frame())
            area.reset();
    }
    render(renderer, frame, area);
    d.platform.present();
    d.last = std::move(frame);
    d.drawn_once = true;
    d.redraw = false;
    return true;
}

Rect UiSystem::screen_rect(const Object& object) {
    m_impl->layout_if_changed();
    return m_impl->screen_rect(object);
}

Vec2 UiSystem::tap_point(Object& object) {
    m_impl->layout_if_changed();
    scroll_into_view(object);
    const Rect r = screen_rect(object);
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

float UiSystem::scale() const {
    const auto roots = canvas_roots(m_impl->world);
    const Vec2 reference = roots.empty() ? Vec2{720.0f, 1280.0f} : roots.front().canvas->reference_resolution;
    return canvas_map(reference, m_impl->platform.width(), m_impl->platform.height()).scale;
}

} // namespace engine
