#pragma once
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/ui/widget.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

// A tappable area over the object's rectangle. A tap (press and release over it) calls its bound
// handlers in order, after the input step; each call is guarded. A press calls the handlers
// bound to on_press the same way, for work a tap will want done already (a sound decoded). While pressed it
// draws its object darker (pressed_tint) and slightly smaller; a tap then gives it a short bounce
// (bounce_seconds, at most 0.2 s), so that a child sees the tap was taken.
class Button : public Widget {
  public:
    struct Binding {
        ObjectHandle target;
        std::string component; // registered type name
        std::string handler;
        std::optional<int> argument;
    };
    std::vector<Binding> on_click;
    std::vector<Binding> on_press;
    bool interactable = true;
    // Whether keyboard focus stops on it. Off for a tap target the keys should pass by (the
    // banner ad): it still takes taps.
    bool keyboard_focus = true;
    Color pressed_tint{200, 200, 200, 255};
    // What the button is called where its label is a sign ("X" for close): said in place of the
    // label's text when captions are read aloud. Empty: the label's text is its caption.
    std::string caption;
    static constexpr float bounce_seconds = 0.18f;

    // Calls the bound handlers now (the engine calls it for a tap).
    void click();
    // Calls the handlers bound to a press now (the engine calls it when a press lands on it).
    void press();
    bool pressed() const { return m_pressed; }
    void set_pressed(bool pressed);

    // While pressed (and interactable) its subtree is drawn darker and slightly smaller.
    void look(SubtreeLook& look) const override;
    // It catches presses over its rectangle unless an image of its object says otherwise.
    PointerFilter pointer_filter() const override { return PointerFilter::Default; }
    bool tap_target() const override { return true; }
    bool tap_enabled() const override { return interactable; }
    void show_pressed(bool pressed) override { set_pressed(pressed); }
    void on_pressed() override;
    void on_tap() override;
    // The bounce's time step; true while it bounces.
    bool advance(float dt) override;
    bool bouncing() const { return m_bounce_left > 0.0f; }
    // The dump shows "pressed" ("true" while held), "bounce" ("true" while it bounces) and the
    // caption when it has one, and "keyboard_focus" ("false") when keys pass it by.
    void describe(DumpFields& fields) const override;
    // Keyboard focus may rest on it while it takes taps (unless keyboard_focus is off); Return
    // and Space press it as a tap does.
    bool focusable() const override { return interactable && keyboard_focus; }

  private:
    void call(const std::vector<Binding>& bindings);
    bool m_pressed = false;
    float m_bounce_left = 0.0f;
};

} // namespace engine
