/*
 * Turns SIGHUP, SIGINT and SIGTERM into a flag, a readable descriptor and a call of the wake
 * function. The handler does no more than write the signal's number into a pipe; a watcher thread
 * reads it there and does the logging and waking, which a signal handler must not do itself. The
 * handler finds the pipe through one global, so only the latest instance receives signals.
 */
#include "stop_signals.h"

#include "engine/error.h"
#include "engine/log.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

volatile std::sig_atomic_t g_signal_fd = -1;

constexpr char quit_watcher_byte = 'x'; // not a signal number: SIGHUP is 1, SIGINT 2, SIGTERM 15

const char* signal_name(int signal_number) {
    switch (signal_number) {
    case SIGHUP:
        return "SIGHUP";
    case SIGINT:
        return "SIGINT";
    default:
        return "SIGTERM";
    }
}

extern "C" void on_stop_signal(int signal_number) {
    // write() may change errno, and the interrupted code may be about to read its own.
    const int saved = errno;
    const char byte = static_cast<char>(signal_number);
    if (g_signal_fd >= 0) [[maybe_unused]]
        auto n = ::write(g_signal_fd, &byte, 1);
    errno = saved;
}

} // namespace

StopSignals::StopSignals(std::function<void()> wake)
    : m_wake(std::move(wake)) {
    if (::pipe2(m_signals, O_CLOEXEC) != 0 || ::pipe2(m_notify, O_CLOEXEC) != 0)
        throw Error("engine: cannot create the pipes for stop signals");
    g_signal_fd = m_signals[1];
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    // Blocking calls that the signal interrupts resume where they can, instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGHUP, &action, &m_old_hup);
    ::sigaction(SIGINT, &action, &m_old_int);
    ::sigaction(SIGTERM, &action, &m_old_term);
    m_thread = std::thread([this] { watch(); });
}

StopSignals::~StopSignals() {
    ::sigaction(SIGHUP, &m_old_hup, nullptr);
    ::sigaction(SIGINT, &m_old_int, nullptr);
    ::sigaction(SIGTERM, &m_old_term, nullptr);
    g_signal_fd = -1;
    const char byte = quit_watcher_byte;
    // Ends the watcher's blocking read; the descriptors may close only after the join, as the
    // thread uses them until then.
    [[maybe_unused]] auto n = ::write(m_signals[1], &byte, 1);
    m_thread.join();
    for (int fd : {m_signals[0], m_signals[1], m_notify[0], m_notify[1]})
        ::close(fd);
}

void StopSignals::watch() {
    while (true) {
        char byte = 0;
        const ssize_t n = ::read(m_signals[0], &byte, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || byte == quit_watcher_byte)
            return;
        // Only the first signal is logged and announced on the notify pipe; a later one replaces
        // the stored number and wakes the loop again.
        if (m_signal.exchange(byte) == 0) {
            log::write(std::string("engine: ") + signal_name(byte) + " received, ending");
            [[maybe_unused]] auto w = ::write(m_notify[1], &byte, 1);
        }
        m_wake();
    }
}

} // namespace engine
