#include "sound/SoundManager.h"
#include "state/Game.h"

#include <engine/engine.h>

#include <utility>

int main(int argc, char** argv) {
    engine::AppInfo info;
    info.window_title = "English Flashcards";
    info.first_scene = "Home";
    info.default_resources = FLASHCARDS_RESOURCES_DIR;
    // The state and the effect clips live for the whole run; they go before the engine, so that
    // what it reports still alive at exit is a real leftover.
    return engine::run_main(argc, argv, std::move(info), [] {
        Game::instance.reset();
        SoundManager::_AudioClip.fill(nullptr);
    });
}
