#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

// A root of UI. An object with a Canvas is laid out over the whole screen whatever its own
// rectangle says: its size is the reference resolution (portrait 720x1280 by default), scaled
// to fit the screen and centred (letterboxed). Canvases draw in sort_order, then creation
// order; a higher order is on top and gets taps first. Panels from templates carry their own
// canvas with a higher order than the scene's.
class Canvas : public Component {
  public:
    Vec2 reference_resolution{720.0f, 1280.0f};
    int sort_order = 0;
    // Colour of the letterbox bars and of the canvas background (drawn before its children);
    // alpha 0 draws nothing.
    Color background{0, 0, 0, 0};

    const Vec2* root_size() const override { return &reference_resolution; }
};

} // namespace engine
