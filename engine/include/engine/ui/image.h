#pragma once
#include "engine/math.h"
#include "engine/ui/widget.h"

#include <memory>

namespace engine {

class Sprite;

// Draws a sprite (or a plain colour when it has none) over the object's rectangle, tinted by
// color. corner_radius rounds the corners of a plain-colour image; shadow draws a soft shadow
// below it. preserve_aspect fits the sprite inside the rectangle. With raycast_target the image
// catches taps (so a full-screen panel background stops taps meant for what lies below).
class Image : public Widget {
  public:
    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void set_sprite(std::shared_ptr<Sprite> sprite);
    Color color() const { return m_color; }
    void set_color(Color color);

    bool preserve_aspect = true;
    bool raycast_target = true;
    float corner_radius = 0.0f;
    float shadow = 0.0f; // shadow offset and blur in canvas units; 0 for none
    // A plain-colour image whose edge lies on its canvas's edge carries on past it to the screen's
    // edge, into the letterbox bands (a header bar, a backdrop that dims the whole window).
    bool extend_to_screen = false;
    Color shadow_color{0, 0, 0, 60};

    void draw(Painter& painter) const override;
    PointerFilter pointer_filter() const override {
        return raycast_target ? PointerFilter::Stop : PointerFilter::Ignore;
    }
    void describe(DumpFields& fields) const override;

  private:
    std::shared_ptr<Sprite> m_sprite;
    Color m_color{};
};

} // namespace engine
