#include "core/diagnostics.h"
#include "core/process_state.h"
#include "core/task_step.h"
#include "core/world_impl.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/object.h"

namespace engine {

namespace {

// A task stops once its owner is gone or on its way out at the end of this frame.
bool owner_alive(const ObjectHandle& owner) {
    const Object* o = owner.get();
    return o && !destroy_pending_in_hierarchy(*o);
}
} // namespace

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (m_handle)
            m_handle.destroy();
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Task::~Task() {
    if (m_handle)
        m_handle.destroy();
}

void Tasks::start(Component& owner, Task task) {
    if (!task.m_handle)
        return;
    Entry entry{owner.handle(), describe_call(owner, "task"), std::move(task)};
    step(entry);
    if (!entry.task.done())
        m_waiting.push_back(std::move(entry));
}

void Tasks::FrameStep::resume_end_of_frame(Tasks& tasks) {
    // Tasks that start while these run wait for the next frame.
    std::vector<Entry> now = std::move(tasks.m_waiting);
    tasks.m_waiting.clear();
    for (Entry& entry : now) {
        if (!owner_alive(entry.owner))
            continue; // dropped: its coroutine frame is freed with the entry
        tasks.step(entry);
        if (!entry.task.done())
            tasks.m_waiting.push_back(std::move(entry));
    }
}

void Tasks::step(Entry& entry) {
    auto h = entry.task.m_handle;
    h.resume();
    if (h.done() && h.promise().error)
        log::write(entry.owner_name + ": " + describe_exception(h.promise().error));
}

Tasks* Tasks::current() {
    return process_state().tasks;
}

void start_task(Component& owner, Task task) {
    if (Tasks* t = Tasks::current())
        t->start(owner, std::move(task));
    else
        log::write(describe_call(owner, "task") + ": no task runner is running; the task was dropped");
}

} // namespace engine
