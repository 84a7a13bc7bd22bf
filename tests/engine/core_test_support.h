#pragma once
// Shared set-up of the scene-system tests: a temporary resource folder with fixture files, a
// world on it, and the log lines written meanwhile.
#include "core/process_state.h"
#include "core/world_impl.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::test {

using testsupport::LogCapture;
using testsupport::TempDir;

// A component that writes every lifecycle step it gets to a journal ("label.step"), runs the
// hook registered for its label, and throws in the step named by fail_in.
struct Probe : Component {
    std::string label;
    std::string fail_in;
    ObjectHandle peer;
    bool peer_seen_at_awake = false;

    using Hook = std::function<void(Probe&, std::string_view step)>;
    static std::vector<std::string>& journal() {
        static std::vector<std::string> j;
        return j;
    }
    static std::map<std::string, Hook>& hooks() {
        static std::map<std::string, Hook> h;
        return h;
    }

    void awake() override {
        peer_seen_at_awake = static_cast<bool>(peer);
        step("awake");
    }
    void start() override { step("start"); }
    void update() override { step("update"); }
    void on_destroy() override { step("on_destroy"); }
    void Ping() { step("Ping"); }

  private:
    void step(std::string_view s) {
        journal().push_back(label + "." + std::string(s));
        if (auto it = hooks().find(label); it != hooks().end())
            it->second(*this, s);
        if (fail_in == s)
            throw Error(label + " failed in " + std::string(s));
    }
};

inline void register_probe() {
    Registry::instance()
        .add<Probe>("TestProbe")
        .field("label", &Probe::label)
        .field("fail_in", &Probe::fail_in)
        .field("peer", &Probe::peer)
        .handler("Ping", &Probe::Ping);
}

// A world on a temporary resource folder, current for the shorthands while it lives.
struct WorldFixture : ::testing::Test {
    TempDir dir;
    Resources resources{dir.path()};
    std::unique_ptr<World> world = std::make_unique<World>(resources);
    LogCapture log;

    WorldFixture() {
        register_probe();
        Probe::journal().clear();
        Probe::hooks().clear();
        process_state().world = world.get();
        process_state().resources = &resources;
    }
    ~WorldFixture() override {
        world.reset();
        process_state().resources = nullptr;
        Probe::hooks().clear();
    }

    std::vector<std::string>& journal() { return Probe::journal(); }

    // One frame of the engine's order, for the parts the scene system owns.
    void frame(double dt = 1.0 / 60.0) {
        world->impl().apply_scene_load();
        world->impl().set_time(world->time() + dt);
        world->impl().start_and_update();
        world->impl().advance_animators(static_cast<float>(dt));
        world->impl().advance_timers(static_cast<float>(dt));
        world->impl().flush_destroyed();
    }

    void write_scene(const std::string& name, const std::string& json) {
        dir.write("Scenes/" + name + ".json", json);
    }
    void write_prefab(const std::string& name, const std::string& json) {
        dir.write("Prefabs/" + name + ".json", json);
    }
};

} // namespace engine::test
