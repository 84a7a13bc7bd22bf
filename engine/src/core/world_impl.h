#pragma once
// The inside of World, shared by the scene system's sources (object.cpp, world.cpp,
// scene_builder.cpp), and the frame steps that the engine runs on it.
#include "engine/world.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct World::Impl {
    explicit Impl(World& owner)
        : world(owner) {}
    World& world;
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

    // The components that take part in the update and animation steps, in tree order (parents
    // before children, siblings in order), kept between frames and made again only after the
    // tree's shape changed: a frame in which nothing was created, moved or destroyed does not
    // walk the whole tree, nor call the components that do nothing in a step.
    struct Node {
        Object* object;
        ObjectHandle handle;
        std::int32_t parent; // index in nodes, -1 for a root
    };
    struct Member {
        std::uint32_t node;
        Component* component;
        bool own_update; // its type has an update() of its own (else it is listed until it starts)
    };
    struct StepCall {
        ObjectHandle object;
        Component* component;
    };
    std::uint64_t shape = 1;        // goes up with every change of the tree's shape
    std::uint64_t walked_shape = 0; // the shape the lists below were made for
    std::vector<Node> nodes;
    std::vector<Member> update_members, animate_members;
    // Called on every change of the tree's shape: an object or a component added, an object
    // taken out or moved, the order of the roots changed.
    void shape_changed() { ++shape; }
    // The components of the objects active in the hierarchy now that take part in a step: for
    // update, those that still have to start or have an update() of their own; for animate,
    // those that joined it and animate by themselves.
    enum class StepKind { Update, Animate };
    void step_calls(StepKind step, std::vector<StepCall>& out);

    void add_root(std::unique_ptr<Object> object);
    // Takes the object out of its parent or the root list; null when it is in neither (an
    // object still being built).
    std::unique_ptr<Object> take(Object& object);
    // Called before every change of the tree's shape; complains in debug builds during a walk.
    void tree_changed(const Object& object, const char* change) const;
    void release_held_roots();

    // Frame steps, called by the engine in this order. The engine advances the world's time()
    // (set_time) before step 3; advance_timers fires the timed destructions that are due then.
    void apply_scene_load();          // step 1
    void start_and_update();          // step 3
    bool advance_animators(float dt); // step 4: Component::Step::Animate; true while one moves
    void advance_timers(float dt);    // step 4 (timed destructions)
    void flush_destroyed();           // step 7

    void set_time(double t);
    // Whether anything marked the world dirty since the last call; clears the mark.
    bool take_dirty();
    bool walking() const;
    // What the idle loop must know before it sleeps: whether a load_scene() request waits for
    // the next frame (it must not sleep then), and the seconds until the next timed
    // destruction, if any (it sleeps exactly that long).
    bool scene_load_pending() const;
    std::optional<double> next_timer_in() const;

    // Building a tree from a file (the scene builder). A staged object is held apart from the
    // world, and the components attached to it wake only when the builder wakes them, once the
    // whole tree exists; unstage() gives the tree the normal lifecycle before it goes in.
    std::unique_ptr<Object> new_staged_object(std::string name, Object* parent, bool active,
                                              const RectTransform& rect);
    static void add_staged_child(Object& parent, std::unique_ptr<Object> child);
    static Component& attach_staged(Object& object, std::unique_ptr<Component> component,
                                    std::string type_name);
    static void unstage(Object& root);
    static void wake(Component& component);
};

// Marks the object tree as being walked for as long as it lives. Changing the tree while a
// walk is on (re-parenting, removing objects) is an engine bug and complains in debug
// builds; a root created meanwhile is held back and goes in when the last walk ends.
class TreeWalk {
  public:
    explicit TreeWalk(const World& world);
    ~TreeWalk();
    TreeWalk(const TreeWalk&) = delete;
    TreeWalk& operator=(const TreeWalk&) = delete;

  private:
    World::Impl& m_impl;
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

} // namespace engine
