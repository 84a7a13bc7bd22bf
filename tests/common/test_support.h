#pragma once
// Set-up shared by the engine and app tests: a temporary folder and the log lines written while
// a test runs.
#include <engine/log.h>

#include "core/process_state.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace testsupport {

// A folder under the system's temporary folder, removed with everything in it at the end (also
// when a test took away its permissions).
class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() /
                 ("flashcards-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // Writes a file below the folder (creating its folders) and returns its full path.
    std::filesystem::path write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path p = m_path / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

  private:
    std::filesystem::path m_path;
};

// Collects the log lines written while it lives.
class LogCapture {
  public:
    LogCapture() {
        engine::log::set_sink([this](std::string_view line) { m_lines.emplace_back(line); });
    }
    ~LogCapture() { engine::log::set_sink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }
    // Whether a line contains `piece`.
    bool contains(std::string_view piece) const { return count({piece}) > 0; }
    // Lines containing every one of the pieces.
    std::size_t count(std::initializer_list<std::string_view> pieces) const {
        std::size_t n = 0;
        for (auto& line : m_lines) {
            bool all = true;
            for (auto piece : pieces)
                all = all && line.find(piece) != std::string::npos;
            n += all ? 1 : 0;
        }
        return n;
    }
    std::string joined() const {
        std::string s;
        for (auto& l : m_lines)
            s += l + "\n";
        return s;
    }

  private:
    std::vector<std::string> m_lines;
};

} // namespace testsupport
