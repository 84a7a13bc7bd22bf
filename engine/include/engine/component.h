#pragma once
#include "engine/handle.h"
#include <string>

namespace engine {

class Object;

// Base of everything that attaches to a scene object. The engine calls, in this order:
// awake() once when the object is created (for a scene or template: after the whole tree and
// its field values exist, every awake() of the tree before any start()); start() once before
// the component's first update(); update() every frame while the object is active in the
// hierarchy; on_destroy() when the object is destroyed. An engine::Error (or any exception)
// thrown from them is caught, logged with the component's type and object path, and the frame
// goes on.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void on_destroy() {}

    // The object this component is attached to; lives exactly as long as the component.
    Object& object() const { return *m_object; }
    ObjectHandle handle() const;
    // The registered type name ("Image", "UIHomeScene"), or "" for an unregistered type.
    const std::string& type_name() const { return m_type_name; }
    bool started() const { return m_started; }

protected:
    Component() = default;

private:
    friend class Object;
    friend class World;
    friend class SceneBuilder;
    Object* m_object = nullptr;
    std::string m_type_name;
    bool m_started = false;
    bool m_awoken = false;
};

}
