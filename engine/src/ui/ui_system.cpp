#include "ui/ui_system.h"

#include "engine/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget.h"
#include "core/world_impl.h"
#include "engine/world.h"
#include "platform/renderer.h"
#include "ui/ui_frame.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {

using namespace ui_detail;

// A press that moves further than this (screen pixels) inside a scroll view becomes a drag.
constexpr float drag_threshold_px = 10.0f;

template<class Want>
Widget* widget_where(Object* o, Want want) {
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

}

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
    std::string last_tapped;
    std::uint64_t tap_count = 0;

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

    // The picture as it is now (after layout), for hit testing between draws.
    UiFrame current_hits() {
        layout_if_changed();
        return build_frame(world, platform.width(), platform.height(), false);
    }

    static Widget* pressable(Object* target) {
        Widget* b = tap_target_of(target);
        return b && b->tap_enabled() && b->object().active_in_hierarchy() ? b : nullptr;
    }

    void pointer_down(Vec2 p) {
        release_press();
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
        const UiFrame frame = current_hits();
        if (const HitTarget* hit = hit_test(frame, p))
            if (Widget* scroll = scroll_of(*hit))
                scroll->on_wheel(steps);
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
    case Type::Quit:
    case Type::Wake:
        break;
    }
}

void UiSystem::deliver_clicks() {
    auto taps = std::move(m_impl->taps);
    m_impl->taps.clear();
    for (const auto& tap : taps) {
        Object* o = tap.object.get();
        if (!o)
            continue;
        ++m_impl->tap_count;
        m_impl->last_tapped = o->path();
        if (tap.click)
            if (Widget* b = widget_where(o, [](const Widget& w) { return w.tap_target(); }); b && b->tap_enabled())
                b->on_tap();
    }
}

std::string UiSystem::last_tapped_path() const {
    return m_impl->last_tapped;
}

std::uint64_t UiSystem::tap_count() const {
    return m_impl->tap_count;
}

bool UiSystem::advance(float dt) {
    bool moving = false;
    for (Widget* w : m_impl->widgets())
        moving = w->advance(dt) || moving;
    return moving;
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
    if (!force && frame.clear == d.last.clear && frame.commands.size() == d.last.commands.size()) {
        bool same = true;
        for (std::size_t i = 0; same && i < frame.commands.size(); ++i)
            same = same_drawing(frame.commands[i], d.last.commands[i]);
        if (same)
            return false;
    }
    render(d.platform.renderer(), frame);
    d.platform.present();
    d.last = std::move(frame);
    d.drawn_once = true;
    d.redraw = false;
    return true;
}

Rect UiSystem::screen_rect(const Object& object) {
    Impl& d = *m_impl;
    d.layout_if_changed();
    const CanvasMap map = map_of(d.world, object, d.platform.width(), d.platform.height());
    return transform_of(object, map).apply(map.to_screen(object.world_rect()));
}

Vec2 UiSystem::tap_point(Object& object) {
    m_impl->layout_if_changed();
    // Scroll every scroll view holding the object so that it shows, innermost first.
    for (Object* a = object.parent(); a; a = a->parent())
        for (auto& c : a->components())
            if (auto* w = dynamic_cast<Widget*>(c.get()))
                w->bring_into_view(object);
    const Rect r = screen_rect(object);
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

float UiSystem::scale() const {
    const auto roots = canvas_roots(m_impl->world);
    const Vec2 reference = roots.empty() ? Vec2{720.0f, 1280.0f} : roots.front().canvas->reference_resolution;
    return canvas_map(reference, m_impl->platform.width(), m_impl->platform.height()).scale;
}

}
