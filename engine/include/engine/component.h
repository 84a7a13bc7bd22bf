#pragma once
#include "engine/handle.h"
#include "engine/math.h"

#include <cstdint>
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

    // Frame steps besides update() that a component takes part in only when its type joins them
    // (see join()); the engine runs each over the active objects in tree order.
    enum class Step : std::uint8_t {
        Animate = 1, // after update(): animate(dt)
    };
    // Moves the component's animation on by dt seconds (step Animate); true while it still
    // moves, so that the engine keeps drawing frames.
    virtual bool animate(float dt) {
        (void)dt;
        return false;
    }
    bool joined(Step step) const { return (m_steps & static_cast<std::uint8_t>(step)) != 0; }

    // The size in canvas units over which a root object carrying this component is laid out,
    // whatever the root's own rectangle says (a canvas gives its reference resolution); none
    // for most components. The first component of a root that gives one decides.
    virtual const Vec2* root_size() const { return nullptr; }

    // The object this component is attached to; lives exactly as long as the component.
    Object& object() const { return *m_object; }
    ObjectHandle handle() const;
    // The registered type name ("Image", "UIHomeScene"), or "" for an unregistered type.
    const std::string& type_name() const { return m_type_name; }
    bool started() const { return m_started; }

  protected:
    Component() = default;
    // Takes part in a frame step from now on (a type that needs one calls it in its constructor).
    void join(Step step) { m_steps |= static_cast<std::uint8_t>(step); }

  private:
    friend class Object;
    friend class World;
    Object* m_object = nullptr;
    std::string m_type_name;
    bool m_started = false;
    bool m_awoken = false;
    std::uint8_t m_steps = 0;
};

} // namespace engine
