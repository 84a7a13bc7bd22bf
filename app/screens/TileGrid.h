#pragma once
#include <string>

namespace engine {
class Object;
}

// The scrolling grid of tiles that the home and flashcards screens share: a content object with a
// GridLayout, whose parent is the viewport of a scroll view that carries the ScrollRect.
class TileGrid {
  public:
    TileGrid() = delete;

    // Makes `content` as tall as its grid needs for `tileCount` tiles (its width stays).
    static void FitContent(engine::Object& content, int tileCount);

    // Makes `content` as wide as a single row of `tileCount` tiles needs, and at least as wide as
    // its viewport (its parent), so that a short row stays centred.
    static void FitRow(engine::Object& content, int tileCount);

    // A new tile built from the object template at `prefabPath`, made the last child of `content`
    // at its own scale. Throws engine::Error as Helper::InstantiatePrefab does.
    static engine::Object& AddTile(engine::Object& content, const std::string& prefabPath,
                                   const std::string& name);

    // Stretches the viewport over the scroll view, pinned at its top-left corner, and scrolls the
    // grid back to its start.
    static void PinViewport(engine::Object& content, engine::Object& scrollView);
};
