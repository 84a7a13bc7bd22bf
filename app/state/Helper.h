#pragma once
#include <string>

namespace engine {
class GridLayout;
class Object;
} // namespace engine

// Helpers that every screen uses.
class Helper {
  public:
    Helper() = delete;

    // A new root object named `name`, built from the object template at `prefabPath` with its
    // pivot at the origin. Throws engine::Error naming the path when the path holds no template
    // (nothing there, or an asset of another kind): nothing is created then.
    static engine::Object& InstantiatePrefab(const std::string& prefabPath, const std::string& name);

    // Counts one interaction towards the rate-us prompt and opens the prompt on every twentieth,
    // until the user has accepted it once.
    static void ShowRateUs();

    // Height of a grid's content for `itemCount` cells: cell height times rows plus the vertical
    // spacing between rows, in single precision (so 0 items give minus the spacing).
    static float ContentHeight(int itemCount, const engine::GridLayout& grid);
};
