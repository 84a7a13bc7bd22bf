#pragma once
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/ui/widget.h"

namespace engine {

// Places the active children in a grid of fixed-size cells, in child order, row by row from
// the top-left corner, with a fixed column count. Children get anchors and pivot at the
// top-left and the cell size. Runs in the layout step of every frame in which something changed.
class GridLayout : public Widget {
  public:
    Vec2 cell_size{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    int constraint_count = 1; // fixed column count
    float padding_left = 0.0f, padding_top = 0.0f;
    bool center_horizontally = true; // centre the block of columns in the rectangle's width

    void arrange();
    void layout() override { arrange(); }
};

// A scrolling viewport. `content` is a child of `viewport`; dragging, the mouse wheel and
// inertia move it; the viewport clips what lies outside. Normalised positions: 0 is the left
// (bottom) end, 1 the right (top) end, as in the usual UI toolkits.
class ScrollRect : public Widget {
  public:
    ObjectHandle content;
    ObjectHandle viewport;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float deceleration_rate = 0.135f; // velocity kept after one second
    float wheel_step = 120.0f;

    float horizontal_normalized_position() const;
    void set_horizontal_normalized_position(float value);
    float vertical_normalized_position() const;
    void set_vertical_normalized_position(float value);

    // Moves the content so that the descendant `target` lies inside the viewport.
    void scroll_into_view(const class Object& target);

    // Per-frame inertia; true while still moving. While dragging it measures the drag's speed.
    bool advance(float dt) override;

    bool dragging() const { return m_dragging; }
    // Canvas units per second of the inertia (or of the drag while dragging).
    Vec2 velocity() const { return m_velocity; }
    // Ends the inertia at once (a press on a moving list stops it).
    void stop() { m_velocity = {}; }
    // Puts the content back inside its limits (after the content or the viewport changed size).
    void clamp_content();

    // As a widget: its viewport (or its own object) clips the content and catches the drags; a
    // press stops a fling; a drag moves the content with the pointer (canvas units) and lets it
    // go on with the drag's speed; a wheel step moves it by wheel_step (positive steps towards
    // the top, or the left end of a horizontal list) and stops the inertia; the content is kept
    // in its limits after layout, except while dragged.
    const Object* scroll_viewport() const override;
    bool on_press() override;
    void on_drag_begin(Vec2 at) override;
    void on_drag(Vec2 at) override;
    void on_drag_end() override;
    void on_wheel(float steps) override;
    void bring_into_view(const Object& target) override;
    void layout_after_children() override {
        if (!m_dragging)
            clamp_content();
    }

  private:
    Rect viewport_rect() const;
    // Moves the content by delta along the enabled axes, kept inside its limits; returns the
    // distance it really moved.
    Vec2 move_content(Vec2 delta);

    Vec2 m_velocity{};
    Vec2 m_last{};
    Vec2 m_moved{}; // distance dragged since the drag's speed was last measured
    bool m_dragging = false;
};

} // namespace engine
