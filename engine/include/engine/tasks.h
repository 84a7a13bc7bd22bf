#pragma once
#include "engine/detail/coroutine.h"
#include "engine/handle.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Component;

// A frame-driven task: a coroutine that suspends with `co_await end_of_frame()` and is resumed by
// the engine after the frame has been drawn. Start it with Tasks::start (or engine::start_task);
// a task whose owner object is destroyed before it resumes is dropped without running further.
// An exception escaping the task is logged with the owner and the task ends.
class Task {
  public:
    struct promise_type {
        std::exception_ptr error;
        Task get_return_object() { return Task(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Task() = default;
    Task(Task&& other) noexcept
        : m_handle(std::exchange(other.m_handle, {})) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    bool done() const { return !m_handle || m_handle.done(); }

  private:
    friend class Tasks;
    explicit Task(coro::coroutine_handle<promise_type> h)
        : m_handle(h) {}
    coro::coroutine_handle<promise_type> m_handle;
};

// Awaitable: resume after the current frame has been drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};
inline EndOfFrame end_of_frame() {
    return {};
}

class Tasks {
  public:
    // Runs the task up to its first suspension now; it resumes at the end of each frame it waits
    // for, while its owner is alive.
    void start(Component& owner, Task task);
    std::size_t pending() const { return m_waiting.size(); }

    // The runner start_task() acts on: the running engine's, or null.
    static Tasks* current();

    // The frame step that resumes the tasks; only the engine runs it
    // (engine/src/core/task_step.h).
    struct FrameStep;

  private:
    struct Entry {
        ObjectHandle owner;
        std::string owner_name;
        Task task;
    };
    void step(Entry& entry);
    std::vector<Entry> m_waiting;
};

// Shorthand on Tasks::current().
void start_task(Component& owner, Task task);

} // namespace engine
