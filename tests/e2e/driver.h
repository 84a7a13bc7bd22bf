#pragma once
// Drives a built binary through its automation commands: starts it with pipes and a fresh
// temporary data and cache folder, sends one command line at a time and parses the one reply
// line. The process is killed (with everything it started) when the driver goes.
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// A whole run of a binary to its end, for options and script mode.
struct RunResult {
    int exit_status = -1; // the exit code, or 128 + signal number when a signal ended it
    std::string out;      // standard output
    std::string err;      // standard error
};

class Driver {
  public:
    struct Config {
        std::filesystem::path binary;
        std::vector<std::string> args;    // after --data-dir and --cache-dir
        std::vector<std::string> wrapper; // put before the binary ("xvfb-run", "-a")
        std::vector<std::string> env;     // "NAME=value" set for the process
        std::chrono::milliseconds reply_timeout{60'000};
    };

    // Starts the binary with --data-dir and --cache-dir in a new temporary folder, then args.
    explicit Driver(Config config);
    // The same folders can be handed on to a second run ("the app starts again").
    Driver(Config config, const std::filesystem::path& reuse_folder);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Sends one command line and returns its reply. Throws std::runtime_error (with the end of
    // the log) when no reply line comes in time, the process ends, or the reply is not JSON.
    nlohmann::json send(const std::string& command);
    // Sends a line and reports whether a reply came within `timeout` (expects none for comments).
    bool reply_within(const std::string& line, std::chrono::milliseconds timeout, std::string& reply);
    // Closes standard input and waits for the exit; the exit status (see RunResult).
    int finish(std::chrono::milliseconds timeout = std::chrono::milliseconds(30'000));
    // Whether the process is still running.
    bool running();
    // Ends the process at once with SIGKILL (no orderly exit, as when the power goes).
    void kill();
    // Sends the signal to the process (not to what it started).
    void send_signal(int signal_number);

    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path data_dir() const { return m_folder / "data"; }
    std::filesystem::path cache_dir() const { return m_folder / "cache"; }
    // Everything the process wrote to standard error so far.
    std::string log() const;
    int pid() const { return m_pid; }
    // Keeps the folder after the driver goes (a second Driver reuses it).
    void keep_folder() { m_keep = true; }

    // Runs the binary with exactly these arguments to its end, feeding `input` on standard
    // input; killed after `timeout`.
    static RunResult run(const std::filesystem::path& binary, const std::vector<std::string>& args,
                         const std::string& input = {},
                         std::chrono::milliseconds timeout = std::chrono::milliseconds(60'000));
    // A new empty temporary folder.
    static std::filesystem::path make_temp_folder();

  private:
    void start(const Config& config);
    bool read_line(std::string& line, std::chrono::milliseconds timeout);
    [[noreturn]] void fail(const std::string& what) const;

    std::filesystem::path m_folder;
    bool m_keep = false;
    int m_pid = -1;
    int m_in = -1;  // its standard input
    int m_out = -1; // its standard output
    std::string m_buffer;
    std::chrono::milliseconds m_timeout{60'000};
    int m_status = -1;
};

// Reads a PNG file's width and height from its header; false when it is not a PNG.
bool png_size(const std::filesystem::path& file, int& width, int& height);

// The first object in a dump reply's tree (depth-first) whose path is `path`, or null.
const nlohmann::json* find_in_dump(const nlohmann::json& dump, const std::string& path);

} // namespace e2e
