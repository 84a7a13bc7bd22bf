#pragma once
// The UI system: layout, drawing, hit testing and pointer input of the canvases of a world.
#include "engine/math.h"
#include "platform/platform.h"
#include "ui/drawn_looks.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace engine {

class World;
class Object;
class Renderer;

class UiSystem {
  public:
    UiSystem(World& world, platform::Platform& platform);
    ~UiSystem();

    // Step 2: pointer, wheel and key events. A press and release over the same button is a tap: the
    // topmost raycast target under the pointer takes it (an overlay's full-screen background
    // catches taps meant for what lies below). Drags inside a scroll view scroll it (and cancel
    // the press). Taps are collected and delivered by deliver_clicks() after the input step.
    void handle_event(const platform::Event& event);
    // A press that landed on a tap target is told to it first (on_pressed()), then the taps.
    // Keys move keyboard focus over the focusable widgets: the arrows to the nearest one in that
    // direction, Tab and Shift+Tab through them in reading order (rows from the top, then left
    // to right); Return and Space tap the focused one, delivered like a pointer's tap. While a
    // panel or an overlay is open focus stays inside it, starting on its first widget, and goes
    // back where it was when it closes. The focus ring shows from the first key until a press.
    void deliver_clicks();
    // The object that has keyboard focus, or nullptr; whether its ring shows.
    const Object* focused() const;
    bool focus_ring_shown() const;
    // Whether a pointer is held down now (a press not yet released or cancelled).
    bool pointer_held() const;
    // What the drawing shows of each drawn object now (after layout): the colours and sizes of
    // texts and the colours drawn behind them, the focus ring left out. Transient.
    std::unordered_map<const Object*, ui_detail::DrawnLook> drawn_looks();
    // The object that took the last delivered tap: the button, or the raycast target (an
    // overlay's background) that caught it. For the automation reply.
    std::string last_tapped_path() const;
    // Taps delivered so far (each taken by a button or caught by a raycast target; a tap over
    // nothing is not counted), so the automation can tell whether its own tap was taken.
    std::uint64_t tap_count() const;

    // Scroll inertia and pressed-state animation; true while something still moves.
    bool advance(float dt);
    // Step 5: lays out what changed (grid layouts) and draws every active canvas, lowest sort
    // order first, then presents. Draws only when the world is dirty or something moves,
    // unless `force`. Returns whether a frame was drawn.
    bool draw(bool force = false);

    // Screen rectangle in pixels (x, y from the top-left, w, h) of an object, after layout.
    Rect screen_rect(const Object& object);
    // Centre of the object on screen, first scrolling it into view when it lies in a scroll
    // view's content outside the viewport.
    Vec2 tap_point(Object& object);
    // Canvas scaling: pixels per canvas unit and the letterbox offset, for the active canvas.
    float scale() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
