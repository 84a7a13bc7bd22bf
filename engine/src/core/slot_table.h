#pragma once
// The table behind ObjectHandle: one slot per live object, each with a generation that goes up
// when the object dies, so a handle to a dead object can never reach its slot's next tenant.
// Handles carry no world, so the table is process-wide; the engine runs on one thread.
#include <cstdint>
#include <vector>

namespace engine {

class Object;

class SlotTable {
  public:
    static SlotTable& instance();

    // A slot for a new object (never 0).
    std::uint32_t acquire(Object* object);
    // Frees the slot: every handle to it reports its object absent from now on.
    void release(std::uint32_t slot);

    std::uint32_t generation(std::uint32_t slot) const;
    Object* get(std::uint32_t slot, std::uint32_t generation) const;
    std::size_t live() const { return m_slots.size() - 1 - m_free.size(); }

  private:
    SlotTable();
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free; // reused last-in first-out
};

} // namespace engine
