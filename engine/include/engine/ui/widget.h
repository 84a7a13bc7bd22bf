#pragma once
#include "engine/component.h"
#include "engine/math.h"

#include <string>
#include <string_view>

namespace engine {

class Object;
class Painter;

// What the automation's dump shows of a widget: fields added to its object's entry.
class DumpFields {
  public:
    virtual void add(std::string_view key, const std::string& value) = 0;

  protected:
    ~DumpFields() = default;
};

// How a widget changes the drawing of its object and of everything under it.
struct SubtreeLook {
    float scale = 1.0f; // about the centre of the object's rectangle on screen
    Color tint{};       // multiplies every colour drawn
};

// What a widget says about presses over its object's rectangle.
enum class PointerFilter {
    None,    // nothing: the widget does not take part in hit testing
    Default, // catch them unless another widget of the object says Stop or Ignore (a button)
    Stop,    // catch them: what lies below gets none (an image that is a raycast target)
    Ignore,  // let them through to what lies below
};

// A UI component. The UI system walks the canvases' trees and calls each widget of an active
// object in these steps; a widget does its own layout, drawing, hit testing and input, and every
// step has a default that does nothing, so a widget overrides what it takes part in:
//   layout       layout() before the object's children are laid out, layout_after_children() after;
//   drawing      look() changes the drawing of the object's subtree, draw() paints the object,
//                scroll_viewport() names the object that clips the subtree and catches its drags;
//   hit testing  pointer_filter();
//   taps         the nearest tap_target() at or above what the pointer pressed shows
//                show_pressed() while the pointer stays over it and gets on_tap() for a tap;
//                on_pressed() tells it, after the input step, that a press landed on it;
//   drags        the widget of the innermost scroll viewport under the press gets on_press(),
//                then on_drag_begin() / on_drag() / on_drag_end() or on_wheel();
//   keys         focusable() and on_key() (the place for keyboard focus; keys are not routed to
//                widgets yet);
//   time         advance() every frame;
//   dump         describe().
// Positions given to the input steps are in canvas units (y up). A widget that changes its look
// marks its world dirty so that the next frame is drawn.
class Widget : public Component {
  public:
    virtual void layout() {}
    virtual void layout_after_children() {}

    virtual void look(SubtreeLook& look) const { (void)look; }
    // Paints the object into the frame being built (the painter lives in the engine's UI).
    virtual void draw(Painter& painter) const { (void)painter; }
    virtual const Object* scroll_viewport() const { return nullptr; }

    virtual PointerFilter pointer_filter() const { return PointerFilter::None; }

    virtual bool tap_target() const { return false; }
    // Whether a tap target takes taps now (an interactable button); one that does not keeps
    // the tap from the tap targets above it.
    virtual bool tap_enabled() const { return true; }
    virtual void show_pressed(bool pressed) { (void)pressed; }
    // A press landed on it: a tap may follow (delivered before the taps of the same frame).
    virtual void on_pressed() {}
    virtual void on_tap() {}

    // A press inside the viewport; true when it ends there (a press that stops a fling).
    virtual bool on_press() { return false; }
    virtual void on_drag_begin(Vec2 at) { (void)at; }
    virtual void on_drag(Vec2 at) { (void)at; }
    virtual void on_drag_end() {}
    virtual void on_wheel(float steps) { (void)steps; }
    // Moves what this widget shows so that `target`, a descendant, can be seen.
    virtual void bring_into_view(const Object& target) { (void)target; }

    // Whether keyboard focus may rest on the widget; a key ("return", "space", ...) for the
    // focused widget, true when it used it.
    virtual bool focusable() const { return false; }
    virtual bool on_key(std::string_view key) {
        (void)key;
        return false;
    }

    // True while something of the widget still moves (the engine keeps drawing frames). Runs in
    // the world's animation step, in tree order, like every other component that animates.
    virtual bool advance(float dt) {
        (void)dt;
        return false;
    }
    bool animate(float dt) final { return advance(dt); }

    virtual void describe(DumpFields& fields) const { (void)fields; }

  protected:
    Widget() { join(Step::Animate); }
};

} // namespace engine
