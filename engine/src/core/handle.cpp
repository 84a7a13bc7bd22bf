/*
 * Refers to an object by slot and generation instead of by pointer, so each use looks the object
 * up again in the slot table. Slot 0 marks an empty handle, which operator* reports differently
 * from one whose object is gone.
 */
#include "engine/handle.h"

#include "core/slot_table.h"
#include "engine/error.h"
#include "engine/object.h"

#include <string>

namespace engine {

ObjectHandle::ObjectHandle(const Object* object) {
    if (object && object->m_slot != 0) {
        m_slot = object->m_slot;
        m_generation = SlotTable::instance().generation(m_slot);
    }
}

Object* ObjectHandle::get() const {
    return SlotTable::instance().get(m_slot, m_generation);
}

Object& ObjectHandle::operator*() const {
    if (Object* o = get())
        return *o;
    if (m_slot == 0)
        throw Error("an empty object handle was used");
    throw Error("object handle (slot " + std::to_string(m_slot) + ", generation " +
                std::to_string(m_generation) + ") was used after its object was destroyed");
}

} // namespace engine
