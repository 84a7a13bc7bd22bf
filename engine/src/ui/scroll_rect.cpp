#include "engine/object.h"
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Speed under which inertia stops, in canvas units per second.
constexpr float rest_speed = 10.0f;
// A press on a list still moving faster than this (canvas units a second) only stops it.
constexpr float stopping_speed = 60.0f;

struct Axis {
    float view_min, view_size, content_min, content_size, pivot;
};

// Where the content's lower edge may go: a long content stays over the whole viewport; a short
// one sits where its pivot puts it.
float clamp_axis(const Axis& a, float content_min) {
    if (a.content_size > a.view_size)
        return std::clamp(content_min, a.view_min - (a.content_size - a.view_size), a.view_min);
    return a.view_min + (a.view_size - a.content_size) * a.pivot;
}

float normalized(const Axis& a) {
    if (a.content_size <= a.view_size)
        return 0.0f;
    return std::clamp((a.view_min - a.content_min) / (a.content_size - a.view_size), 0.0f, 1.0f);
}

float length(Vec2 v) {
    return std::hypot(v.x, v.y);
}

} // namespace

Rect ScrollRect::viewport_rect() const {
    if (Object* v = viewport.get())
        return v->world_rect();
    return object().world_rect();
}

Vec2 ScrollRect::move_content(Vec2 delta) {
    Object* c = content.get();
    if (!c)
        return {};
    const Rect cr = c->world_rect();
    const Rect vr = viewport_rect();
    const Vec2 pivot = c->rect_transform().pivot;
    Vec2 moved{};
    if (horizontal)
        moved.x = clamp_axis({vr.x, vr.w, cr.x, cr.w, pivot.x}, cr.x + delta.x) - cr.x;
    if (vertical)
        moved.y = clamp_axis({vr.y, vr.h, cr.y, cr.h, pivot.y}, cr.y + delta.y) - cr.y;
    if (std::fabs(moved.x) > 1e-4f || std::fabs(moved.y) > 1e-4f)
        c->set_position(c->position() + moved);
    else
        moved = {};
    return moved;
}

void ScrollRect::clamp_content() {
    move_content({});
}

float ScrollRect::horizontal_normalized_position() const {
    Object* c = content.get();
    if (!c)
        return 0.0f;
    const Rect cr = c->world_rect(), vr = viewport_rect();
    return normalized({vr.x, vr.w, cr.x, cr.w, c->rect_transform().pivot.x});
}

float ScrollRect::vertical_normalized_position() const {
    Object* c = content.get();
    if (!c)
        return 0.0f;
    const Rect cr = c->world_rect(), vr = viewport_rect();
    return normalized({vr.y, vr.h, cr.y, cr.h, c->rect_transform().pivot.y});
}

void ScrollRect::set_horizontal_normalized_position(float value) {
    Object* c = content.get();
    if (!c)
        return;
    const Rect cr = c->world_rect(), vr = viewport_rect();
    const Axis a{vr.x, vr.w, cr.x, cr.w, c->rect_transform().pivot.x};
    const float target = clamp_axis(a, vr.x - std::clamp(value, 0.0f, 1.0f) * (cr.w - vr.w));
    if (std::fabs(target - cr.x) > 1e-4f)
        c->set_position(c->position() + Vec2{target - cr.x, 0.0f});
    m_velocity.x = 0.0f;
}

void ScrollRect::set_vertical_normalized_position(float value) {
    Object* c = content.get();
    if (!c)
        return;
    const Rect cr = c->world_rect(), vr = viewport_rect();
    const Axis a{vr.y, vr.h, cr.y, cr.h, c->rect_transform().pivot.y};
    const float target = clamp_axis(a, vr.y - std::clamp(value, 0.0f, 1.0f) * (cr.h - vr.h));
    if (std::fabs(target - cr.y) > 1e-4f)
        c->set_position(c->position() + Vec2{0.0f, target - cr.y});
    m_velocity.y = 0.0f;
}

const Object* ScrollRect::scroll_viewport() const {
    const Object* v = viewport.get();
    return v ? v : &object();
}

bool ScrollRect::on_press() {
    const bool fling = length(m_velocity) > stopping_speed;
    stop();
    return fling;
}

void ScrollRect::bring_into_view(const Object& target) {
    // Only a descendant of the content can be scrolled to.
    Object* c = content.get();
    for (const Object* o = target.parent(); c && o; o = o->parent())
        if (o == c) {
            scroll_into_view(target);
            return;
        }
}

void ScrollRect::scroll_into_view(const Object& target) {
    const Rect tr = target.world_rect();
    const Rect vr = viewport_rect();
    // The smallest move that brings the target inside; one too wide to fit shows its left end.
    auto shift = [](float t0, float ts, float v0, float vs) {
        if (ts >= vs || t0 < v0)
            return v0 - t0;
        if (t0 + ts > v0 + vs)
            return (v0 + vs) - (t0 + ts);
        return 0.0f;
    };
    Vec2 delta{};
    delta.x = shift(tr.x, tr.w, vr.x, vr.w);
    // Vertically the start of a list is its top: an object taller than the viewport shows its top.
    if (tr.h >= vr.h)
        delta.y = (vr.y + vr.h) - (tr.y + tr.h);
    else
        delta.y = shift(tr.y, tr.h, vr.y, vr.h);
    m_velocity = {};
    move_content(delta);
}

void ScrollRect::on_drag_begin(Vec2 at) {
    m_dragging = true;
    m_last = at;
    m_moved = {};
    m_velocity = {};
}

void ScrollRect::on_drag(Vec2 at) {
    if (!m_dragging)
        on_drag_begin(at);
    // The drag's speed is measured by advance(), from the distance moved since the last frame.
    m_moved = m_moved + move_content(at - m_last);
    m_last = at;
}

void ScrollRect::on_drag_end() {
    m_dragging = false;
    m_moved = {};
    if (!inertia)
        m_velocity = {};
}

void ScrollRect::on_wheel(float steps) {
    m_velocity = {};
    if (vertical)
        move_content({0.0f, -steps * wheel_step});
    else if (horizontal)
        move_content({steps * wheel_step, 0.0f});
}

bool ScrollRect::advance(float dt) {
    if (dt <= 0.0f)
        return false;
    if (m_dragging) {
        // The drag's speed, smoothed over the last frames so that the fling on release follows
        // the finger's recent motion rather than its last event.
        const Vec2 sample = m_moved * (1.0f / dt);
        const float k = std::min(1.0f, dt * 10.0f);
        m_velocity = m_velocity + (sample - m_velocity) * k;
        m_moved = {};
        return false;
    }
    if (!inertia || length(m_velocity) < rest_speed) {
        m_velocity = {};
        return false;
    }
    const Vec2 want = m_velocity * dt;
    const Vec2 moved = move_content(want);
    // Against an end the motion stops on that axis.
    if (std::fabs(moved.x) + 1e-4f < std::fabs(want.x))
        m_velocity.x = 0.0f;
    if (std::fabs(moved.y) + 1e-4f < std::fabs(want.y))
        m_velocity.y = 0.0f;
    m_velocity = m_velocity * std::pow(std::clamp(deceleration_rate, 0.0f, 1.0f), dt);
    if (length(m_velocity) < rest_speed)
        m_velocity = {};
    return true;
}

} // namespace engine
