#pragma once
// What a drawn frame shows of each object, read back from its drawing commands: the colour a text
// is drawn in, where and how large it lands, and the colour drawn behind it. The automation's
// dump reports these, so that tests can check contrast against the colours actually drawn.
#include "engine/math.h"
#include "ui/ui_frame.h"

#include <optional>
#include <unordered_map>

namespace engine {
class Renderer;
}

namespace engine::ui_detail {

struct DrawnLook {
    // The plain colour the object's own image paints (its first filled box), opacity included.
    std::optional<Color> fill;
    // What is drawn behind the object at its centre, or for a text behind its letters: of the
    // points sampled over the text, the one it stands out from least. Always opaque.
    Color background{};
    struct Text {
        Color color;   // tint and opacity included; alpha below 255 while it fades
        Rect rect;     // the box of its lines on screen
        float size_px; // the size it was drawn at, after shrinking to fit
        bool bold;
        bool covered; // something drawn later lies over it (a panel's backdrop, an overlay)
    };
    std::optional<Text> text; // none for a text with nothing of it seen
};

// The looks of every object that drew in the frame (built with owners). Transient.
std::unordered_map<const Object*, DrawnLook> drawn_looks(const UiFrame& frame, Renderer& renderer);

// The colour the commands before `end` leave at a screen point, over the frame's clear colour.
// Shadows count where they are solid; texts are left out (they are drawn over the point by
// their own colour only where their letters are).
Color colour_at(const UiFrame& frame, std::size_t end, Vec2 point);

// The contrast ratio of two opaque colours, from 1 to 21, by their relative luminance (sRGB).
double contrast_ratio(Color a, Color b);

// `top` drawn over an opaque `below` with its alpha.
Color over(Color top, Color below);

} // namespace engine::ui_detail
