#pragma once
#include "engine/math.h"
#include "engine/ui/widget.h"

#include <string>

namespace engine {

// A text label in the bundled font, rasterised at the screen's real pixel size (never scaled
// as a bitmap, so it stays sharp at every window size). Long texts wrap at the rectangle's width
// and shrink (down to min_font_size) until they fit its height.
class Text : public Widget {
  public:
    enum class Align { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, LowerCenter };

    const std::string& text() const { return m_text; }
    void set_text(std::string text);

    float font_size = 32.0f; // canvas units
    float min_font_size = 12.0f;
    bool bold = false;
    Color color{40, 40, 40, 255};
    Align align = Align::MiddleCenter;

    void draw(Painter& painter) const override;
    void describe(DumpFields& fields) const override;

  private:
    std::string m_text;
};

} // namespace engine
