#pragma once

namespace engine {
class Object;
}

// A second arrangement of a screen's or panel's parts, kept in its template file beside the first:
// an inactive object whose children, named as the parts, hold only the rectangles the parts take
// in that arrangement.
class TemplateLayout {
  public:
    TemplateLayout() = delete;

    // Gives each child of `target` that `layout` has a child of the same name for that child's
    // rectangle (anchors, pivot, position and size; the scale stays). Other children stay.
    static void Apply(engine::Object& target, const engine::Object& layout);
};
