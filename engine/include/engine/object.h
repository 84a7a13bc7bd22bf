#pragma once
#include "engine/component.h"
#include "engine/error.h"
#include "engine/handle.h"
#include "engine/math.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class World;

// The layout rectangle every scene object has. The anchors are normalised points of the parent's
// rectangle; the pivot is a normalised point of this rectangle; anchored_position places the pivot
// relative to the anchor reference point (the anchors' box interpolated at the pivot); the size is
// (anchor_max - anchor_min) * parent size + size_delta. Same conventions as canvas space (y up).
struct RectTransform {
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchored_position{};
    Vec2 size_delta{100.0f, 100.0f};
    Vec2 local_scale{1.0f, 1.0f};
};

// A node of a scene: a name, an active flag, a layout rectangle, components and children.
// Owned by its parent, or by the world when it is a root. Refer to objects you do not own with
// ObjectHandle only.
class Object {
  public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return m_name; }
    void set_name(std::string name);
    ObjectHandle handle() const { return ObjectHandle(this); }

    bool active_self() const { return m_active; }
    // True when this object and all its parents are active.
    bool active_in_hierarchy() const;
    void set_active(bool active);

    // "Canvas/Scroll View/Viewport/Content": names from the root. A name shared with earlier live
    // siblings carries its index ("Answers/BtnAnswer[2]"), so find_path() finds this object again.
    std::string path() const;

    // Hierarchy. set_parent(nullptr) makes the object a root of the current scene (or keeps it
    // persistent when it is). With keep_world_position the object's world position is unchanged
    // by the move: its anchored position is recomputed against the new parent (its local scale
    // stays). The object goes last among the new parent's children. Throws engine::Error when
    // the new parent is the object itself or one of its descendants.
    Object* parent() const { return m_parent; }
    void set_parent(Object* parent, bool keep_world_position = true);
    std::size_t child_count() const { return m_children.size(); }
    Object& child(std::size_t index) const { return *m_children.at(index); }
    // First live direct child with this name, or nullptr. Objects whose destruction is pending
    // count as gone here and in find_path().
    Object* find_child(std::string_view name) const;
    // Object at a "/"-separated path of names below this one, "Name[k]" picking the k-th live
    // child of that name; nullptr when there is none.
    Object* find_path(std::string_view path) const;

    // Layout rectangle. Changing it marks the layout dirty.
    const RectTransform& rect_transform() const { return m_rect; }
    RectTransform& edit_rect_transform();
    // World position of the pivot, in canvas units, and the position relative to the parent's
    // pivot (in the parent's unscaled units). Setting either keeps anchors and pivot and changes
    // the anchored position. A root without a Canvas is placed against the canvas origin: its
    // position is its anchored position. A root with a Canvas covers (0, 0, reference
    // resolution) whatever its own rectangle says.
    Vec2 position() const;
    void set_position(Vec2 world);
    Vec2 local_position() const;
    void set_local_position(Vec2 local);
    Vec2 local_scale() const { return m_rect.local_scale; }
    void set_local_scale(Vec2 scale);
    // The laid-out rectangle in canvas units (computed from the parents, scale included).
    Rect world_rect() const;
    // Product of the local scales of this object and its parents.
    Vec2 lossy_scale() const;

    // Components.
    template <class T, class... Args> T& add_component(Args&&... args);
    // First component of type T (or derived from T), or nullptr.
    template <class T> T* get_component() const;
    // First component of type T on this object or any descendant, depth-first, or nullptr.
    template <class T> T* get_component_in_children(bool include_inactive = false) const;
    Component* get_component(std::string_view type_name) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Persistent objects survive scene loads (only roots can be persistent; a child's call makes
    // its root persistent).
    bool persistent() const;
    // True once destroy() was asked for; the object is removed at the end of the frame.
    bool destroy_pending() const { return m_destroy_pending; }

    World& world() const { return *m_world; }

  private:
    friend class World;
    Object(World& world, std::string name);
    Component& attach(std::unique_ptr<Component> component, std::string type_name);

    World* m_world;
    std::string m_name;
    bool m_active = true;
    bool m_persistent = false;
    bool m_destroy_pending = false;
    bool m_staged = false; // being built from a file: components wake once the whole tree exists
    RectTransform m_rect;
    Object* m_parent = nullptr;
    std::vector<std::unique_ptr<Object>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    std::uint32_t m_slot = 0;
    friend class ObjectHandle;
};

// Registered type name of a C++ component type (set by the registry), "" when unregistered.
const std::string& registered_name(const std::type_info& type);

template <class T, class... Args> T& Object::add_component(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T&>(attach(std::move(component), registered_name(typeid(T))));
}

template <class T> T* Object::get_component() const {
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()))
            return t;
    return nullptr;
}

template <class T> T* Object::get_component_in_children(bool include_inactive) const {
    if (!include_inactive && !m_active)
        return nullptr;
    if (auto* t = get_component<T>())
        return t;
    for (auto& child : m_children)
        if (auto* t = child->get_component_in_children<T>(include_inactive))
            return t;
    return nullptr;
}

template <class T>
Ref<T>::Ref(T* component)
    : m_object(component ? component->object().handle() : ObjectHandle{})
    , m_component(component) {}

template <class T> T* Ref<T>::get() const {
    return m_object.get() ? m_component : nullptr;
}

template <class T> T& Ref<T>::operator*() const {
    if (T* c = get())
        return *c;
    throw Error("a component was used after its object was destroyed");
}

} // namespace engine
