#pragma once
// Building blocks for the overlays the engine's services draw in code with its own widgets (the
// share sheet, the test ads): the engine ships no scene files of its own for them.
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/text.h"

#include <string>

namespace engine {
class Image;
}

namespace engine::overlay {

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

} // namespace engine::overlay
