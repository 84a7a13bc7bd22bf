#pragma once
// Building blocks for the overlays the engine's services draw in code with its own widgets (the
// share sheet, the parental gate, the test ads): the engine ships no scene files of its own for
// them.
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

#include <cstdint>
#include <string>

namespace engine {
class Image;
}

namespace engine::overlay {

// The colours the overlays are drawn in: the app's palette, so that they look like its screens.
namespace palette {
constexpr Color cream{0xFF, 0xF4, 0xE0, 0xFF};
constexpr Color orange{0xFF, 0x8C, 0x42, 0xFF};
constexpr Color teal{0x2E, 0xC4, 0xB6, 0xFF};
constexpr Color yellow{0xFF, 0xD2, 0x3F, 0xFF};
constexpr Color pink{0xFF, 0x71, 0x93, 0xFF};
constexpr Color purple{0x84, 0x5E, 0xC2, 0xFF};
constexpr Color white{0xFF, 0xFF, 0xFF, 0xFF};
constexpr Color dark{0x3A, 0x33, 0x50, 0xFF};
// Deeper shades for words written in a colour on a light ground, where the light shades would be
// too faint to read: orange titles on white (3:1 and more, for large text), and small words in
// teal, pink or purple on cream (4.5:1 and more).
constexpr Color orange_text{0xDB, 0x78, 0x39, 0xFF};
constexpr Color teal_text{0x1D, 0x7C, 0x73, 0xFF};
constexpr Color pink_text{0xB1, 0x4F, 0x66, 0xFF};
constexpr Color purple_text{0x80, 0x5B, 0xBD, 0xFF};

// `colour` with its opacity set to `alpha`.
constexpr Color with_alpha(Color colour, std::uint8_t alpha) {
    colour.a = alpha;
    return colour;
}
// The colour of a label on a box of `fill`: white or the dark text colour, whichever stands out
// more from it.
Color readable_on(Color fill);
} // namespace palette

// A new root object named `name` for an overlay that covers the screen: it is kept across scene
// loads, takes the back key while it lives (see input::detail::add_modal) and holds a canvas
// drawn above the canvases of lower `sort_order` with `background` behind everything, and a child
// "Backdrop" of `backdrop` out to the screen's edges that takes every tap meant for what lies
// below. Transient: the object belongs to the world until it is destroyed.
Object& create_modal(std::string name, int sort_order, Color backdrop, Color background = Color{0, 0, 0, 0});

// A new object named `name`, made a child of `parent` and placed by `rect`. Transient: the
// object belongs to `parent` and lives as long as it does.
Object& add_child(Object& parent, std::string name, const RectTransform& rect);

// Gives `object` a plain or rounded box of `colour`; with `catches_taps` it takes the taps meant
// for what lies below.
Image& add_box(Object& object, Color colour, float corner_radius, float shadow, bool catches_taps);

// Gives `object` a label of `size` points that may shrink down to `smallest` points (a label
// smaller than that keeps its size) to fit its rectangle.
Text& add_label(Object& object, std::string text, float size, bool bold, Color colour,
                Text::Align align = Text::Align::MiddleCenter, float smallest = 12.0f);

// A rounded button of `colour` placed by `place` under `parent`, whose tap calls `on_click`, with
// a bold label of `label_size` points (shrinking down to `smallest` to fit) in white or dark,
// whichever reads on its colour. Transient, as add_child.
Object& add_button(Object& parent, std::string name, std::string label, Color colour,
                   const RectTransform& place, Button::Binding on_click, float label_size, float smallest);

} // namespace engine::overlay
