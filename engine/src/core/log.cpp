#include "engine/log.h"

#include "core/process_state.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <string>

namespace engine::log {

namespace {

// The automation reader thread may log while the main thread does, so every write holds the lock.
struct State {
    std::mutex mutex;
    std::ofstream file;
    std::filesystem::path file_path;
    std::function<void(std::string_view)> sink;
    std::set<std::string, std::less<>> written_once;
};

// Never destroyed: a library may end the process with exit() while the app runs (Xlib does when
// the display goes), and whatever logs during the static destructors still finds it whole.
State& state() {
    static State* s = new State;
    return *s;
}

} // namespace

void write(std::string_view message) {
    State& s = state();
    std::function<void(std::string_view)> sink;
    {
        std::lock_guard lock(s.mutex);
        std::cerr << message << '\n';
        std::cerr.flush();
        if (s.file.is_open()) {
            s.file << message << '\n';
            s.file.flush();
        }
        sink = s.sink;
    }
    // Called outside the lock so that a sink may itself log without deadlocking.
    if (sink)
        sink(message);
}

void write_once(std::string_view key, std::string_view message) {
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (!s.written_once.emplace(key).second)
            return;
    }
    write(message);
}

void open_file(const std::filesystem::path& path) {
    State& s = state();
    std::string failure;
    {
        std::lock_guard lock(s.mutex);
        if (s.file.is_open() && s.file_path == path)
            return;
        s.file.close();
        s.file.clear();
        s.file.open(path, std::ios::app);
        if (s.file.is_open()) {
            s.file_path = path;
            return;
        }
        s.file_path.clear();
        failure = "log: cannot open " + path.string() + " (" + std::strerror(errno) + ")";
    }
    write(failure);
}

void set_sink(std::function<void(std::string_view)> sink) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}

} // namespace engine::log
