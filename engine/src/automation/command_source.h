#pragma once
// Where automation commands come from: standard input (read on the main thread when the clock
// waits for commands, or by a reader thread that wakes the window's loop) or a script file.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine::automation {

class CommandSource {
  public:
    virtual ~CommandSource() = default;
    // The next line. With `wait` blocks until one arrives or the source ends; without, gives
    // nullopt when none is ready. Nullopt with ended() true: no line will come any more.
    virtual std::optional<std::string> next(bool wait) = 0;
    virtual bool ended() const = 0;
    // Where the last line came from ("run.txt:3"), for the log; empty for standard input.
    virtual std::string where() const { return {}; }
};

// Splits what a file descriptor gives into lines ('\n', an optional '\r' before it dropped).
class FdLineReader {
  public:
    // Reading stops as at the end of the input once `cancel_fd` (when given) becomes readable.
    explicit FdLineReader(int fd, int cancel_fd = -1)
        : m_fd(fd)
        , m_cancel_fd(cancel_fd) {}
    // Blocks until a whole line or the end of the input; nullopt at the end (a last line without
    // '\n' still counts as a line).
    std::optional<std::string> read_line();
    // One read() worth of lines, for a caller that has polled the descriptor; false at the end.
    bool read_some(std::deque<std::string>& lines);

  private:
    void fill();
    bool take_line(std::string& line);
    int m_fd;
    int m_cancel_fd;
    std::string m_buffer;
    bool m_eof = false;
};

// Standard input read on the calling thread (the headless clock waits for each command); it
// ends early when `cancel_fd` becomes readable.
class BlockingStdin final : public CommandSource {
  public:
    explicit BlockingStdin(int cancel_fd = -1)
        : m_reader(0, cancel_fd) {}
    std::optional<std::string> next(bool wait) override;
    bool ended() const override { return m_ended; }

  private:
    FdLineReader m_reader;
    bool m_ended = false;
};

// Standard input read by a thread, so a window keeps running while no command comes; `wake`
// is called (from that thread) whenever a line arrives or the input ends.
class ThreadedStdin final : public CommandSource {
  public:
    explicit ThreadedStdin(std::function<void()> wake);
    ~ThreadedStdin() override;
    std::optional<std::string> next(bool wait) override;
    bool ended() const override;

  private:
    void run();
    std::function<void()> m_wake;
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<std::string> m_lines;
    bool m_input_ended = false;
    int m_cancel[2] = {-1, -1}; // a pipe whose write end tells the thread to stop
    std::thread m_thread;
};

// The lines of a script file, read at start. Throws engine::Error naming the file when it cannot
// be read.
class ScriptFile final : public CommandSource {
  public:
    explicit ScriptFile(const std::filesystem::path& file);
    std::optional<std::string> next(bool wait) override;
    bool ended() const override { return m_next >= m_lines.size(); }
    std::string where() const override;

  private:
    std::string m_name;
    std::vector<std::string> m_lines;
    std::size_t m_next = 0;
};

} // namespace engine::automation
