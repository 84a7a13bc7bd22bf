#pragma once
// Shared set-up of the app tests: a headless engine on a resource folder (the real one unless a
// test brings its own), with its own data folder, and the log lines written meanwhile.
#include "sound/SoundManager.h"
#include "state/Game.h"

#include <engine/engine.h>
#include <engine/log.h>
#include <engine/object.h>
#include <engine/prefs.h>
#include <engine/world.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace apptest {

// A folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() /
                 ("app-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ec;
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
    bool contains(std::string_view piece) const {
        for (auto& line : m_lines)
            if (line.find(piece) != std::string::npos)
                return true;
        return false;
    }

private:
    std::vector<std::string> m_lines;
};

// The process-wide app state starts afresh for every engine, as it would in a new process.
inline void reset_app_state() {
    Game::instance.reset();
    SoundManager::_AudioClip.fill(nullptr);
}

// A headless engine that starts on `first_scene`. The data folder can be shared by two engines
// one after the other (the app started again).
class HeadlessApp {
public:
    explicit HeadlessApp(const std::filesystem::path& data_dir,
                         std::filesystem::path resources = FLASHCARDS_RESOURCES_DIR,
                         std::string first_scene = "Home") {
        reset_app_state();
        engine::Options options;
        options.headless = true;
        options.data_dir = data_dir;
        options.cache_dir = data_dir / "cache";
        options.resources_dir = std::move(resources);
        options.seed = 1;
        engine::AppInfo info;
        info.first_scene = std::move(first_scene);
        info.default_resources = FLASHCARDS_RESOURCES_DIR;
        m_engine = std::make_unique<engine::Engine>(std::move(options), std::move(info));
    }
    ~HeadlessApp() {
        // As the app's main() does: the state goes before the engine.
        reset_app_state();
        m_engine.reset();
    }
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    engine::Engine& engine() { return *m_engine; }
    engine::World& world() { return m_engine->world(); }
    engine::Prefs& prefs() { return m_engine->prefs(); }

    // The first frame builds the first scene.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_engine->frame(m_first ? 0.0 : 1.0 / 60.0);
            m_first = false;
        }
    }
    // Frames of 1/60 s until `seconds` of app time have passed.
    void wait(double seconds) {
        const double end = world().time() + seconds;
        while (world().time() < end)
            frames(1);
    }

    // Live roots named `name` (roots whose destruction is pending do not count).
    std::vector<engine::Object*> roots_named(std::string_view name) {
        std::vector<engine::Object*> out;
        for (engine::Object* root : world().roots())
            if (root->name() == name && !root->destroy_pending())
                out.push_back(root);
        return out;
    }

private:
    std::unique_ptr<engine::Engine> m_engine;
    bool m_first = true;
};

}
