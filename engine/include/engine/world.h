#pragma once
#include "engine/object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Template;
class Resources;

// The scene system: the current scene's root objects and the persistent ones, the queued scene
// load, the deferred destructions and timed destructions, and the lifecycle of components.
// The tree is never changed while it is walked: destruction and scene loads are queued and
// carried out at fixed points of the frame (see Engine::frame()).
class World {
  public:
    explicit World(Resources& resources);
    ~World();

    // Asks for the scene "resources/Scenes/NAME.json". It takes effect at the start of the next
    // frame (the rest of the calling handler runs first); a later request in the same frame wins.
    // A scene that does not exist is logged as such when the load is attempted and the current
    // scene stays.
    void load_scene(std::string name);
    const std::string& scene_name() const { return m_scene_name; }

    // A new empty root object in the current scene; its components wake up when added.
    Object& create_object(std::string name);
    // An instance of the template as a new root object with its pivot at `position`. Every
    // component of the new tree wakes up (in file order) before this returns. Throws
    // engine::Error (file and line) when the template names an unknown type or a bad field value,
    // or is a scene file; nothing of the new tree is left behind then.
    Object& instantiate(const Template& source, Vec2 position = {});
    // The same for the template at a resource path ("Prefabs/UIRateUs"). Throws engine::Error
    // naming the path when it holds no template.
    Object& instantiate(std::string_view template_path, Vec2 position = {});

    // Destroys the object (and its children) at the end of the current frame; after a delay in
    // seconds of app time when delay > 0. Repeated requests merge; the earliest wins.
    void destroy(Object& object, float delay_seconds = 0.0f);
    void dont_destroy_on_load(Object& object);

    // The first object named `name` that is active in the hierarchy (scene roots first, in
    // order, then persistent roots; depth-first), or nullptr. Objects whose destruction is
    // pending are not found.
    Object* find(std::string_view name) const;
    // Object at a path "Root/Child/Name[k]" from a root (current scene, persistent and overlay
    // roots), or nullptr.
    Object* find_path(std::string_view path) const;

    // Roots of the current scene, then persistent roots, in creation order. Transient.
    std::vector<Object*> roots() const;

    // App time in seconds since the engine started; advanced by the engine each frame.
    double time() const { return m_time; }

    // Any visible change (tree, layout, a widget's look) marks the world dirty; the engine
    // redraws only then. Widgets call it from their setters.
    void mark_dirty() { m_dirty = true; }

    // The world that the free functions below act on: the running engine's, or null.
    static World* current();

    Resources& resources() const { return m_resources; }

    // The scene system's insides, with the frame steps the engine runs on them; only the engine
    // looks inside (engine/src/core/world_impl.h).
    struct Impl;
    Impl& impl() const { return *m_impl; }

  private:
    std::unique_ptr<Impl> m_impl;
    Resources& m_resources;
    std::string m_scene_name;
    double m_time = 0.0;
    bool m_dirty = true;
};

// Shorthands on World::current(), for app code.
void load_scene(std::string name);
Object& create_object(std::string name);
Object& instantiate(const Template& source, Vec2 position = {});
Object& instantiate(std::string_view template_path, Vec2 position = {});
void destroy(Object& object, float delay_seconds = 0.0f);
void dont_destroy_on_load(Object& object);
Object* find(std::string_view name);

} // namespace engine
