// A tiny app on the engine for the end-to-end tests of the engine itself: a scene with buttons
// that store a preference, instantiate templates, open an overlay and switch scenes, and a
// scroll view with more items than fit. Its resources are tests/e2e/fixtures.
#include "engine/app.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/registry.h"
#include "engine/world.h"

#include <string>

namespace {

// The main scene's controller (on its Canvas).
class FixtureMain : public engine::Component {
  public:
    void awake() override {
        // One persistent object for the whole run, like an app's music object.
        if (!engine::find("Keeper")) {
            engine::Object& keeper = engine::create_object("Keeper");
            engine::dont_destroy_on_load(keeper);
        }
    }
    void update() override {
        if (engine::input::back_key_down())
            engine::log::write("back key");
    }

    void OnClickSave(int amount) {
        const int clicks = engine::prefs::get_int("fixture_clicks") + amount;
        engine::prefs::set_int("fixture_clicks", clicks);
        engine::log::write("saved " + std::to_string(clicks));
    }
    void OnClickSpawn() {
        engine::instantiate("Prefabs/Badge");
        engine::log::write("spawned");
    }
    void OnClickOverlay() { engine::instantiate("Prefabs/Overlay"); }
    void OnClickNext() { engine::load_scene("Second"); }
    void OnClickItem(int index) {
        engine::prefs::set_int("fixture_item", index);
        engine::log::write("item " + std::to_string(index));
    }
    void OnClickQuit() { engine::app::quit(); }
    // An object that goes one second of app time later: an idle loop has to wake for it.
    void OnClickTimed() { engine::destroy(engine::create_object("Doomed"), 1.0f); }
};

// An overlay panel from a template; its close button removes it.
class FixturePanel : public engine::Component {
  public:
    void OnClickClose() { engine::destroy(object()); }
};

class FixtureSecond : public engine::Component {
  public:
    // The back key leaves, as its button does.
    void update() override {
        if (engine::input::back_key_down())
            OnClickBack();
    }
    void OnClickBack() { engine::load_scene("Main"); }
};

void register_fixture_types() {
    auto& registry = engine::Registry::instance();
    registry.add<FixtureMain>("FixtureMain")
        .handler("OnClickSave", &FixtureMain::OnClickSave)
        .handler("OnClickSpawn", &FixtureMain::OnClickSpawn)
        .handler("OnClickOverlay", &FixtureMain::OnClickOverlay)
        .handler("OnClickNext", &FixtureMain::OnClickNext)
        .handler("OnClickItem", &FixtureMain::OnClickItem)
        .handler("OnClickQuit", &FixtureMain::OnClickQuit)
        .handler("OnClickTimed", &FixtureMain::OnClickTimed);
    registry.add<FixturePanel>("FixturePanel").handler("OnClickClose", &FixturePanel::OnClickClose);
    registry.add<FixtureSecond>("FixtureSecond").handler("OnClickBack", &FixtureSecond::OnClickBack);
}

} // namespace

int main(int argc, char** argv) {
    register_fixture_types();
    engine::AppInfo info;
    info.organisation = "flashcards-e2e";
    info.name = "e2e-fixture";
    info.window_title = "Engine fixture";
    info.first_scene = "Main";
    info.default_resources = E2E_FIXTURE_RESOURCES;
    info.regular_font = "Fonts/FlashcardsSans-Regular.ttf";
    info.bold_font = "Fonts/FlashcardsSans-Bold.ttf";
    return engine::run_main(argc, argv, std::move(info));
}
