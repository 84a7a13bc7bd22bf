#pragma once
// SIGINT, SIGTERM and SIGHUP (the terminal or the session going away) end the app in order, like
// closing its window: the frame loop finishes the current frame and the engine shuts down,
// saving what it saves at its end (a headless run has no window whose events would carry them). A thread of
// its own turns the signal into a flag and a wake-up of the loop.
#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

namespace engine {

class StopSignals {
  public:
    // Installs the handlers; `wake` is called from the watcher thread when a signal came.
    explicit StopSignals(std::function<void()> wake);
    // Puts the earlier handlers back.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool requested() const { return m_signal.load() != 0; }
    // The signal that came, 0 while none did.
    int signal_number() const { return m_signal.load(); }
    // Becomes readable once a signal came (and stays so), for a loop blocked on other input.
    int notify_fd() const { return m_notify[0]; }

  private:
    void watch();
    std::function<void()> m_wake;
    std::atomic<int> m_signal{0};
    int m_signals[2] = {-1, -1}; // the handler writes here
    int m_notify[2] = {-1, -1};
    struct sigaction m_old_hup {
    }, m_old_int{}, m_old_term{};
    std::thread m_thread;
};

} // namespace engine
