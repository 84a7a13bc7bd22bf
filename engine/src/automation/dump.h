#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class World;
class UiSystem;
} // namespace engine

namespace engine::automation {

// Every live root object (scene, persistent and overlay roots) with its subtree, each as
// {"name", "path", "active", "components", "text"?, "sprite"?, "rect", "children"}, rect in
// screen pixels.
nlohmann::ordered_json dump_objects(const World& world, UiSystem& ui);

} // namespace engine::automation
