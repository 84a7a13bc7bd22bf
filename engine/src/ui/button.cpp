/*
 * Runs a button's bindings on press and tap, and gives it its pressed and bouncing looks. Each
 * binding is resolved when called, from target handle to component to registered handler, so a
 * missing piece is logged and the remaining bindings still run. A tap starts a countdown that
 * advance() runs down and look() turns into a scale.
 */
#include "engine/ui/button.h"

#include "core/diagnostics.h"
#include "engine/anim.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/world.h"
#include "ui/painter.h"
#include "ui/widget_dirty.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Button::click() {
    call(on_click);
}

void Button::press() {
    call(on_press);
}

// This is where a press respects `interactable`; press() and click() called directly run their
// bindings regardless.
void Button::on_pressed() {
    if (interactable)
        press();
}

void Button::call(const std::vector<Binding>& list) {
    if (list.empty())
        return;
    // A handler may change the bindings (or the button); call the ones there were at the tap.
    const std::vector<Binding> bindings = list;
    // Built before the first handler runs, so the log lines need nothing from a button that a
    // handler may have destroyed.
    const std::string where = handle() ? object().path() : std::string("(detached button)");
    for (const Binding& b : bindings) {
        Object* target = b.target.get();
        if (!target) {
            log::write("Button " + where + ": the target of " + b.component + "." + b.handler + " is gone");
            continue;
        }
        Component* component = target->get_component(b.component);
        if (!component) {
            log::write("Button " + where + ": " + target->path() + " has no " + b.component + " for " +
                       b.handler);
            continue;
        }
        guarded(b.component + "." + b.handler + " on " + target->path(), [&] {
            if (!Registry::instance().invoke(*component, b.handler, b.argument))
                log::write("Button " + where + ": " + b.component + " has no handler " + b.handler);
        });
    }
}

void Button::look(SubtreeLook& look) const {
    // A pressed button shrinks its subtree by this much about its centre.
    constexpr float pressed_scale = 0.95f;
    if (m_pressed && interactable) {
        look.scale *= pressed_scale;
        look.tint = ui_detail::mul(look.tint, pressed_tint);
    } else if (bouncing()) {
        // Out past its size and back, once, as it is let go.
        constexpr float overshoot = 0.06f;
        // t goes from 0 at release to 1 at the end: the scale is 1 at both ends and peaks at 1.06
        // when t is 0.5.
        const float t = 1.0f - m_bounce_left / bounce_seconds;
        look.scale *= 1.0f + overshoot * std::sin(3.14159265f * t);
    }
}

void Button::on_tap() {
    // With reduced motion a tap shows no bounce.
    if (!Animator::reduced_motion())
        m_bounce_left = bounce_seconds;
    ui_detail::mark_dirty(*this);
    // Comes last because a handler may destroy the button; nothing touches its members afterwards.
    click();
}

bool Button::advance(float dt) {
    if (!bouncing())
        return false;
    m_bounce_left = std::max(0.0f, m_bounce_left - dt);
    // Marked on the final step too, so that the button is drawn once more at its resting size.
    ui_detail::mark_dirty(*this);
    return bouncing();
}

void Button::describe(DumpFields& fields) const {
    fields.add("pressed", m_pressed ? "true" : "false");
    if (bouncing())
        fields.add("bounce", "true");
    if (!caption.empty())
        fields.add("caption", caption);
    if (!keyboard_focus)
        fields.add("keyboard_focus", "false");
}

void Button::set_pressed(bool pressed) {
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    ui_detail::mark_dirty(*this);
}

} // namespace engine
