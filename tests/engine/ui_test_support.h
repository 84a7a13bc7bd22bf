#pragma once
// Shared set-up of the UI, audio and capture tests: a world on a temporary resource folder that
// holds the fixture pictures and sounds, a headless platform with the app's font, and the UI
// system over both.
#include "core_test_support.h"

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "platform/loaders.h"
#include "platform/platform.h"
#include "platform/renderer.h"
#include "register_types.h"
#include "ui/ui_system.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine::test {

inline std::filesystem::path font_file(const char* name) {
    const std::filesystem::path shipped = std::filesystem::path(FLASHCARDS_RESOURCES_DIR) / "Fonts" / name;
    if (std::filesystem::exists(shipped))
        return shipped;
    return std::filesystem::path("/usr/share/fonts/truetype/andika") / name;
}

inline std::filesystem::path ui_fixture(const char* name) {
    return std::filesystem::path(ENGINE_TEST_FIXTURES) / "ui" / name;
}

// Counts the taps each bound handler gets.
struct TapCounter : Component {
    int taps = 0;
    int last_argument = -1;
    void OnTap() { ++taps; }
    void OnTapWith(int argument) {
        ++taps;
        last_argument = argument;
    }
};

inline void register_ui_test_types() {
    register_engine_types();
    Registry::instance()
        .add<TapCounter>("TapCounter")
        .handler("OnTap", &TapCounter::OnTap)
        .handler("OnTapWith", &TapCounter::OnTapWith);
}

struct UiFixture : WorldFixture {
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<UiSystem> ui;

    UiFixture() {
        register_ui_test_types();
        register_platform_loaders(resources);
        for (const char* f : {"wide.png", "broken.png", "tone.ogg"}) {
            std::filesystem::create_directories(dir.path() / "Pictures");
            std::filesystem::copy_file(ui_fixture(f), dir.path() / "Pictures" / f);
        }
        open_screen(360, 640);
    }
    ~UiFixture() override {
        ui.reset();
        platform.reset();
    }

    void open_screen(int w, int h) {
        ui.reset();
        platform.reset();
        platform::Config config;
        config.headless = true;
        config.width = w;
        config.height = h;
        platform = platform::Platform::create(config);
        platform->renderer().set_fonts(font_file("FlashcardsSans-Regular.ttf"),
                                       font_file("FlashcardsSans-Bold.ttf"));
        ui = std::make_unique<UiSystem>(*world, *platform);
    }

    // Loads a scene from its JSON text and runs one frame of the engine's order up to drawing.
    void show_scene(const std::string& json) {
        write_scene("Fixture", json);
        world->load_scene("Fixture");
        ui_frame();
    }

    bool ui_frame(double dt = 1.0 / 60.0) {
        world->impl().apply_scene_load();
        world->impl().set_time(world->time() + dt);
        ui->deliver_clicks();
        world->impl().start_and_update();
        bool moving = world->impl().advance_animators(static_cast<float>(dt));
        world->impl().advance_timers(static_cast<float>(dt));
        moving = ui->advance(static_cast<float>(dt)) || moving;
        ui->draw();
        world->impl().flush_destroyed();
        return moving;
    }

    void send(platform::Event::Type type, float x, float y) {
        platform::Event e;
        e.type = type;
        e.x = x;
        e.y = y;
        ui->handle_event(e);
    }

    // Press and release at a screen point, then the frame that delivers the tap.
    void tap(Vec2 at) {
        send(platform::Event::Type::PointerDown, at.x, at.y);
        send(platform::Event::Type::PointerUp, at.x, at.y);
        ui_frame();
    }

    Object& at(std::string_view path) {
        Object* o = world->find_path(path);
        if (!o)
            throw Error("no object at " + std::string(path));
        return *o;
    }

    Vec2 centre_of(std::string_view path) {
        const Rect r = ui->screen_rect(at(path));
        return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }
};

} // namespace engine::test
