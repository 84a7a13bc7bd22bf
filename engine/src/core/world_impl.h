#pragma once
// The inside of World, shared by the scene system's sources (object.cpp, world.cpp,
// scene_builder.cpp).
#include "engine/world.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct World::Impl {
    // Roots in creation order; persistent ones are marked on the object.
    std::vector<std::unique_ptr<Object>> roots;
    // Roots created while the tree was being walked; they go in when the last walk ends.
    std::vector<std::unique_ptr<Object>> held_roots;
    std::optional<std::string> pending_scene;
    std::vector<ObjectHandle> destroy_queue;
    struct Timer {
        ObjectHandle object;
        double at = 0.0;
    };
    std::vector<Timer> timers;
    int walk_depth = 0;

    void add_root(std::unique_ptr<Object> object);
    // Takes the object out of its parent or the root list; null when it is in neither (an
    // object still being built).
    std::unique_ptr<Object> take(Object& object);
    // Called before every change of the tree's shape; complains in debug builds during a walk.
    void tree_changed(const Object& object, const char* change) const;
    void release_held_roots();
};

// True when the object or one of its parents waits to be destroyed at the end of the frame.
bool destroy_pending_in_hierarchy(const Object& object);

// One "Name" or "Name[k]" step of an object path.
struct PathStep {
    std::string_view name;
    std::size_t index = 0;
};
// Splits "A/B[2]/C" into steps; nullopt when a step is empty.
std::optional<std::vector<PathStep>> parse_object_path(std::string_view path);

}
