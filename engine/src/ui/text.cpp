/*
 * Turns a text widget's fields into one draw command per draw, with sizes already in screen
 * pixels. New text marks the widget dirty, and the next drawn frame picks it up.
 */
#include "engine/ui/text.h"

#include "engine/object.h"
#include "ui/painter.h"
#include "ui/widget_dirty.h"

namespace engine {

namespace {

TextStyle style_of(const Text& text, float px_per_unit) {
    TextStyle s;
    s.size_px = text.font_size * px_per_unit;
    // The minimum never exceeds the size itself: font size 20 with minimum 30 gives 20 for both.
    s.min_size_px = std::min(text.min_font_size, text.font_size) * px_per_unit;
    s.bold = text.bold;
    s.color = text.color;
    switch (text.align) {
    case Text::Align::UpperLeft:
        s.align_h = TextAlignH::Left;
        s.align_v = TextAlignV::Top;
        break;
    case Text::Align::UpperCenter:
        s.align_h = TextAlignH::Center;
        s.align_v = TextAlignV::Top;
        break;
    case Text::Align::MiddleLeft:
        s.align_h = TextAlignH::Left;
        s.align_v = TextAlignV::Middle;
        break;
    case Text::Align::MiddleCenter:
        s.align_h = TextAlignH::Center;
        s.align_v = TextAlignV::Middle;
        break;
    case Text::Align::LowerCenter:
        s.align_h = TextAlignH::Center;
        s.align_v = TextAlignV::Bottom;
        break;
    }
    return s;
}

} // namespace

void Text::set_text(std::string text) {
    // Setting the same text again leaves the world clean, so it causes no redraw.
    if (text == m_text)
        return;
    m_text = std::move(text);
    ui_detail::mark_dirty(*this);
}

void Text::draw(Painter& painter) const {
    using ui_detail::DrawCommand;
    // Text turning empty or non-empty changes the number of commands, which makes changed_area ask
    // for a full redraw.
    if (m_text.empty())
        return;
    // Rasterised at the size it has on screen before any animation, so it is sharp at rest.
    const float px_per_unit = painter.canvas_scale() * std::fabs(painter.object().lossy_scale().y);
    DrawCommand c = DrawCommand::make(DrawCommand::Kind::Text, painter.rect(),
                                      ui_detail::with_opacity(painter.tint(), painter.opacity()));
    // Copied, since the frame is kept and compared with the next one.
    c.text = m_text;
    c.style = style_of(*this, px_per_unit);
    // Animation scale stays out of the style: size 20 animated to 1.2 keeps size_px 20 and is
    // stretched.
    c.draw_scale = painter.draw_scale();
    painter.push(std::move(c));
}

void Text::describe(DumpFields& fields) const {
    fields.add("text", m_text);
}

} // namespace engine
