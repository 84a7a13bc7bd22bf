/*
 * Gives the owning object's handle, or an empty one without an object.
 */
#include "engine/component.h"

#include "engine/object.h"

namespace engine {

ObjectHandle Component::handle() const {
    return m_object ? m_object->handle() : ObjectHandle{};
}

} // namespace engine
