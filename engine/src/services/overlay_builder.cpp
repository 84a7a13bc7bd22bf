/*
 * Assembles overlay widgets by creating objects, parenting them and attaching components, and
 * returns references so that callers can adjust the result. Modals and buttons are composed from
 * the same child, box and label helpers that callers use directly. No state is kept here;
 * ownership stays with the world or the parent object.
 */
#include "services/overlay_builder.h"

#include "core/colour.h"
#include "engine/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "input_state.h"

#include <algorithm>
#include <utility>

namespace engine::overlay {

namespace palette {
Color readable_on(Color fill) {
    const double l = relative_luminance(fill);
    // Contrast ratios, lighter luminance over darker, each raised by 0.05. A white fill gives 1.05
    // / 1.05 = 1 for white text and about 11.9 for dark, so dark is chosen; a tie goes to white.
    const double on_white = 1.05 / (l + 0.05), on_dark = (l + 0.05) / (relative_luminance(dark) + 0.05);
    return on_white >= on_dark ? white : dark;
}
} // namespace palette

Object& create_modal(std::string name, int sort_order, Color backdrop, Color background) {
    Object& root = create_object(std::move(name));
    dont_destroy_on_load(root);
    input::detail::add_modal(root.handle());
    auto& canvas = root.add_component<Canvas>();
    canvas.sort_order = sort_order;
    canvas.background = background;
    Object& cover = add_child(root, "Backdrop", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
    add_box(cover, backdrop, 0.0f, 0.0f, true).extend_to_screen = true;
    return root;
}

Object& add_child(Object& parent, std::string name, const RectTransform& rect) {
    Object& object = create_object(std::move(name));
    object.set_parent(&parent, false);
    // Written after parenting, so the caller's placement is what finally stands.
    object.edit_rect_transform() = rect;
    return object;
}

Image& add_box(Object& object, Color colour, float corner_radius, float shadow, bool catches_taps) {
    auto& image = object.add_component<Image>();
    image.set_color(colour);
    image.corner_radius = corner_radius;
    image.shadow = shadow;
    image.raycast_target = catches_taps;
    return image;
}

Text& add_label(Object& object, std::string text, float size, bool bold, Color colour, Text::Align align,
                float smallest) {
    auto& label = object.add_component<Text>();
    label.font_size = size;
    // Keeps the minimum from exceeding the starting size: size 10 with smallest 12 gives 10.
    label.min_font_size = std::min(size, smallest);
    label.bold = bold;
    label.color = colour;
    label.align = align;
    label.set_text(std::move(text));
    return label;
}

Object& add_button(Object& parent, std::string name, std::string label, Color colour,
                   const RectTransform& place, Button::Binding on_click, float label_size, float smallest) {
    Object& object = add_child(parent, std::move(name), place);
    add_box(object, colour, 24.0f, 4.0f, true);
    object.add_component<Button>().on_click.push_back(std::move(on_click));
    // Stretched over the button less a margin: a 168 by 96 button leaves its label 152 by 88.
    Object& text = add_child(object, "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-16, -8}});
    add_label(text, std::move(label), label_size, true, palette::readable_on(colour),
              Text::Align::MiddleCenter, smallest);
    return object;
}

} // namespace engine::overlay
