/*
 * Supplies command lines from standard input or a script file. A descriptor reader gathers raw
 * chunks in a buffer and cuts lines from it; the blocking source drives it on the caller's thread,
 * while the threaded source drives it on its own thread and hands lines over through a queue
 * guarded by a mutex. Polling a cancel descriptor beside the input lets a wait end although no
 * input came.
 */
#include "automation/command_source.h"

#include "engine/error.h"

#include <cerrno>
#include <fstream>

#include <poll.h>
#include <unistd.h>

namespace engine::automation {

bool FdLineReader::take_line(std::string& line) {
    const auto newline = m_buffer.find('\n');
    if (newline == std::string::npos) {
        // An unfinished line stays buffered until more arrives. At the end an empty buffer gives
        // nothing, so input ending in a newline yields no extra blank line.
        if (!m_eof || m_buffer.empty())
            return false;
        line = std::move(m_buffer); // the last line had no newline
        m_buffer.clear();
    } else {
        line = m_buffer.substr(0, newline);
        m_buffer.erase(0, newline + 1);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

void FdLineReader::fill() {
    if (m_cancel_fd >= 0) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_cancel_fd, POLLIN, 0}};
        int ready;
        do {
            ready = ::poll(fds, 2, -1);
        } while (ready < 0 && errno == EINTR);
        // Cancelling wins even when input is ready too; a partial line already buffered still
        // comes out as the last one.
        if (ready < 0 || (fds[1].revents & POLLIN)) {
            m_eof = true;
            return;
        }
    }
    char chunk[4096];
    ssize_t n;
    do {
        n = ::read(m_fd, chunk, sizeof chunk);
    } while (n < 0 && errno == EINTR);
    if (n <= 0)
        m_eof = true; // the end of the input, or an error that ends it just the same
    else
        m_buffer.append(chunk, static_cast<std::size_t>(n));
}

bool FdLineReader::read_some(std::deque<std::string>& lines) {
    if (!m_eof)
        fill();
    std::string line;
    while (take_line(line))
        lines.push_back(std::move(line));
    return !m_eof;
}

std::optional<std::string> FdLineReader::read_line() {
    std::string line;
    while (!take_line(line)) {
        if (m_eof)
            return std::nullopt;
        fill();
    }
    return line;
}

std::optional<std::string> BlockingStdin::next(bool wait) {
    // Without wait nothing is read, since reading could block, so ended() turns true only after a
    // waiting call meets the end.
    if (m_ended || !wait)
        return std::nullopt;
    auto line = m_reader.read_line();
    if (!line)
        m_ended = true;
    return line;
}

ThreadedStdin::ThreadedStdin(std::function<void()> wake)
    : m_wake(std::move(wake)) {
    // The pipe must exist before the thread starts, because run() polls its read end.
    if (::pipe(m_cancel) != 0)
        throw Error("automation: cannot create the reader's pipe");
    m_thread = std::thread([this] { run(); });
}

ThreadedStdin::~ThreadedStdin() {
    const char stop = 1;
    [[maybe_unused]] auto written = ::write(m_cancel[1], &stop, 1);
    // Joining before the closes keeps both descriptors valid while run() may still poll them.
    m_thread.join();
    ::close(m_cancel[0]);
    ::close(m_cancel[1]);
}

void ThreadedStdin::run() {
    FdLineReader reader(0);
    while (true) {
        pollfd fds[2] = {{0, POLLIN, 0}, {m_cancel[0], POLLIN, 0}};
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || (fds[1].revents & POLLIN))
            break;
        std::deque<std::string> lines;
        const bool more = reader.read_some(lines);
        {
            std::lock_guard lock(m_mutex);
            for (auto& line : lines)
                m_lines.push_back(std::move(line));
            if (!more)
                m_input_ended = true;
        }
        m_arrived.notify_all();
        // Moving the strings out left the deque's size unchanged, so this still tells whether
        // lines came. The lock is already released, so the callback may call next() without
        // deadlock.
        if (!lines.empty() || !more)
            m_wake();
        if (!more)
            return;
    }
    std::lock_guard lock(m_mutex);
    m_input_ended = true;
}

std::optional<std::string> ThreadedStdin::next(bool wait) {
    std::unique_lock lock(m_mutex);
    if (wait)
        m_arrived.wait(lock, [this] { return !m_lines.empty() || m_input_ended; });
    if (m_lines.empty())
        return std::nullopt;
    std::string line = std::move(m_lines.front());
    m_lines.pop_front();
    return line;
}

bool ThreadedStdin::ended() const {
    std::lock_guard lock(m_mutex);
    // Lines still queued after the input ended must be handed out first.
    return m_input_ended && m_lines.empty();
}

ScriptFile::ScriptFile(const std::filesystem::path& file)
    : m_name(file.string()) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Error("script: cannot read " + m_name);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_lines.push_back(std::move(line));
    }
    // getline stops alike at the end of the file and on a read error; bad() tells them apart.
    if (in.bad())
        throw Error("script: cannot read " + m_name);
}

std::optional<std::string> ScriptFile::next(bool) {
    if (m_next >= m_lines.size())
        return std::nullopt;
    return m_lines[m_next++];
}

std::string ScriptFile::where() const {
    // next() has already advanced m_next, so it equals the 1-based number of the line just
    // returned: 1 after the first.
    return m_name + ":" + std::to_string(m_next);
}

} // namespace engine::automation
