/*
 * Rearranges existing children by copying rectangles between objects matched by name; nothing is
 * created, removed or re-parented.
 */
#include "screens/TemplateLayout.h"

#include <engine/object.h>

void TemplateLayout::Apply(engine::Object& target, const engine::Object& layout) {
    for (std::size_t i = 0; i < layout.child_count(); ++i) {
        const engine::Object& place = layout.child(i);
        for (std::size_t j = 0; j < target.child_count(); ++j) {
            engine::Object& part = target.child(j);
            // The layout may itself be a child of the target, and must not be moved as if it were
            // a part.
            if (part.name() != place.name() || &part == &layout)
                continue;
            const engine::RectTransform& from = place.rect_transform();
            engine::RectTransform& to = part.edit_rect_transform();
            to.anchor_min = from.anchor_min;
            to.anchor_max = from.anchor_max;
            to.pivot = from.pivot;
            to.anchored_position = from.anchored_position;
            to.size_delta = from.size_delta;
            // Only the first part with the name is placed; later namesakes keep their rectangles.
            break;
        }
    }
}
