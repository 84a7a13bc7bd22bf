#include "engine/object.h"
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

bool near(Vec2 a, Vec2 b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
}

} // namespace

void GridLayout::arrange() {
    Object& self = object();
    std::vector<Object*> cells;
    for (std::size_t i = 0; i < self.child_count(); ++i) {
        Object& child = self.child(i);
        if (child.active_self() && !child.destroy_pending())
            cells.push_back(&child);
    }
    if (cells.empty())
        return;
    const int columns = std::max(1, constraint_count);
    // The block is as wide as the columns in use: two tiles of a three-column grid sit centred.
    const int used_columns = std::min<int>(columns, static_cast<int>(cells.size()));
    const Rect rect = self.world_rect();
    const Vec2 scale = self.lossy_scale();
    const float width = scale.x != 0.0f ? rect.w / std::fabs(scale.x) : rect.w;
    const float block = used_columns * cell_size.x + (used_columns - 1) * spacing.x;
    const float left =
        center_horizontally ? padding_left + (width - padding_left - block) * 0.5f : padding_left;

    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const Vec2 top_left{0.0f, 1.0f};
        const Vec2 position{left + column * (cell_size.x + spacing.x),
                            -(padding_top + row * (cell_size.y + spacing.y))};
        const RectTransform& rt = cells[i]->rect_transform();
        // Only write what changes: writing marks the world dirty, and an unchanged grid must
        // let an idle app sleep.
        if (near(rt.anchor_min, top_left) && near(rt.anchor_max, top_left) && near(rt.pivot, top_left) &&
            near(rt.size_delta, cell_size) && near(rt.anchored_position, position))
            continue;
        RectTransform& edit = cells[i]->edit_rect_transform();
        edit.anchor_min = edit.anchor_max = edit.pivot = top_left;
        edit.size_delta = cell_size;
        edit.anchored_position = position;
    }
}

} // namespace engine
