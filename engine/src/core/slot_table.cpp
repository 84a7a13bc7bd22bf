#include "core/slot_table.h"

namespace engine {

SlotTable& SlotTable::instance() {
    // Never destroyed: a library may end the process with exit() while the app runs (Xlib does
    // when the display goes), and no static destructor may then act on engine state.
    static SlotTable* table = new SlotTable;
    return *table;
}

SlotTable::SlotTable() {
    m_slots.emplace_back(); // slot 0 stays empty: a default handle is always absent
}

std::uint32_t SlotTable::acquire(Object* object) {
    std::uint32_t slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    m_slots[slot].object = object;
    return slot;
}

void SlotTable::release(std::uint32_t slot) {
    if (slot == 0 || slot >= m_slots.size() || !m_slots[slot].object)
        return;
    Slot& s = m_slots[slot];
    s.object = nullptr;
    // Generation 0 is what a default handle carries; skip it when the counter wraps.
    if (++s.generation == 0)
        s.generation = 1;
    m_free.push_back(slot);
}

std::uint32_t SlotTable::generation(std::uint32_t slot) const {
    return slot < m_slots.size() ? m_slots[slot].generation : 0;
}

Object* SlotTable::get(std::uint32_t slot, std::uint32_t generation) const {
    if (slot == 0 || slot >= m_slots.size())
        return nullptr;
    const Slot& s = m_slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

} // namespace engine
