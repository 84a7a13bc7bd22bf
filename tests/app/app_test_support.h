#pragma once
// Shared set-up of the app tests: a headless engine on a resource folder (the real one unless a
// test brings its own), with its own data folder, and the log lines written meanwhile.
#include "sound/SoundManager.h"
#include "state/Const.h"
#include "state/Game.h"
#include "test_support.h"

#include <engine/engine.h>
#include <engine/log.h>
#include <engine/object.h>
#include <engine/prefs.h>
#include <engine/world.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace apptest {

using testsupport::LogCapture;
using testsupport::TempDir;

// The process-wide app state starts afresh for every engine, as it would in a new process.
inline void reset_app_state() {
    Game::instance.reset();
    SoundManager::_AudioClip.fill(nullptr);
}

// A headless engine that starts on `first_scene`, with the ad services that `ad_fill` names
// given ads (as --ad-fill). The data folder can be shared by two engines one after the other
// (the app started again).
class HeadlessApp {
  public:
    explicit HeadlessApp(const std::filesystem::path& data_dir,
                         std::filesystem::path resources = FLASHCARDS_RESOURCES_DIR,
                         std::string first_scene = "Home", std::string ad_fill = "all") {
        reset_app_state();
        engine::Options options;
        options.headless = true;
        options.data_dir = data_dir;
        options.cache_dir = data_dir / "cache";
        options.resources_dir = std::move(resources);
        options.seed = 1;
        options.ad_fill = std::move(ad_fill);
        engine::AppInfo info;
        info.first_scene = std::move(first_scene);
        info.default_resources = FLASHCARDS_RESOURCES_DIR;
        info.regular_font = Const::FONT_PATH_REGULAR;
        info.bold_font = Const::FONT_PATH_BOLD;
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

} // namespace apptest
