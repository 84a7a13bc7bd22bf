#pragma once
#include <cstdint>

namespace engine {

class Object;

// A weak reference to a scene object. It reports the object absent (null) once the object has
// been destroyed, also when its slot has been reused by a newer object: every slot carries a
// generation that goes up on reuse. Safe to keep across frames; never keep a raw Object* instead.
class ObjectHandle {
  public:
    ObjectHandle() = default;
    explicit ObjectHandle(const Object* object);

    // The object, or nullptr when it is gone. Transient: do not store the pointer.
    Object* get() const;
    explicit operator bool() const { return get() != nullptr; }
    // Throws engine::Error naming the handle when the object is gone.
    Object& operator*() const;
    Object* operator->() const { return &**this; }

    friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;

    // The slot and generation it names (diagnostics and tests: a reused slot has a new generation).
    std::uint32_t slot() const { return m_slot; }
    std::uint32_t generation() const { return m_generation; }

  private:
    std::uint32_t m_slot = 0; // 0 is never used: a default handle is always absent
    std::uint32_t m_generation = 0;
};

// A weak reference to a component of type T on a scene object. Absent once the object is gone.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(T* component);

    T* get() const;
    explicit operator bool() const { return get() != nullptr; }
    T& operator*() const;
    T* operator->() const { return &**this; }
    ObjectHandle object() const { return m_object; }

  private:
    ObjectHandle m_object;
    T* m_component = nullptr; // valid exactly while m_object is alive: components die with it
};

} // namespace engine
