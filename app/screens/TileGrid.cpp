/*
 * Sizes a grid's content from its tile count, fills it with tiles and puts its viewport in place.
 * FitContent sets only the height and FitRow only the width, each leaving the other dimension
 * alone. Both need a GridLayout on the content, which they dereference unchecked.
 */
#include "screens/TileGrid.h"

#include "state/Helper.h"

#include <engine/object.h>
#include <engine/ui/layout.h>

#include <algorithm>

void TileGrid::FitContent(engine::Object& content, int tileCount) {
    const float height = Helper::ContentHeight(tileCount, *content.get_component<engine::GridLayout>());
    engine::RectTransform& rect = content.edit_rect_transform();
    rect.size_delta = {rect.size_delta.x, height};
}

void TileGrid::FitRow(engine::Object& content, int tileCount) {
    engine::GridLayout& grid = *content.get_component<engine::GridLayout>();
    // The grid keeps at least one column even when there are no tiles.
    grid.constraint_count = tileCount < 1 ? 1 : tileCount;
    // The left padding counts for both sides: 3 tiles of 100 with spacing 10 and padding 20 need
    // 300 + 20 + 40 = 360.
    const float row = grid.cell_size.x * static_cast<float>(tileCount) +
                      grid.spacing.x * static_cast<float>(tileCount > 0 ? tileCount - 1 : 0) +
                      grid.padding_left * 2.0f;
    // Dividing by the parent's scale turns its world width into the local units of size_delta: 800
    // at scale 2 gives 400.
    const float viewport =
        content.parent() ? content.parent()->world_rect().w / content.parent()->lossy_scale().x : 0.0f;
    engine::RectTransform& rect = content.edit_rect_transform();
    rect.size_delta = {std::max(row, viewport), rect.size_delta.y};
}

engine::Object& TileGrid::AddTile(engine::Object& content, const std::string& prefabPath,
                                  const std::string& name) {
    engine::Object& tile = Helper::InstantiatePrefab(prefabPath, name);
    tile.set_parent(&content, true);
    // Set after parenting, so it replaces whatever scale the new parent led to.
    tile.set_local_scale({1.0f, 1.0f});
    return tile;
}

void TileGrid::PinViewport(engine::Object& content, engine::Object& scrollView) {
    if (engine::Object* viewport = content.parent()) {
        engine::RectTransform& rect = viewport->edit_rect_transform();
        rect.anchor_min = {0.0f, 0.0f};
        rect.anchor_max = {1.0f, 1.0f};
        rect.pivot = {0.0f, 1.0f};
    }
    scrollView.get_component<engine::ScrollRect>()->set_horizontal_normalized_position(0.0f);
}
