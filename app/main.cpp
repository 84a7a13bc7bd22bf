#include "sound/SoundManager.h"
#include "state/Const.h"
#include "state/Game.h"

#include <engine/engine.h>

#include <utility>

int main(int argc, char** argv) {
    engine::AppInfo info;
    info.window_title = FLASHCARDS_DISPLAY_NAME;
    info.version = FLASHCARDS_VERSION;
    info.desktop_id = FLASHCARDS_APP_ID;
    info.first_scene = Const::SCENE_HOME;
    // The content: named on the command line or in the environment, else installed beside the
    // program (share/<app id>/resources), else this checkout's own.
    info.resources_variable = "FLASHCARDS_RESOURCES";
    info.installed_resources = FLASHCARDS_INSTALLED_RESOURCES;
    info.default_resources = FLASHCARDS_RESOURCES_DIR;
    info.regular_font = Const::FONT_PATH_REGULAR;
    info.bold_font = Const::FONT_PATH_BOLD;
    // The state and the effect clips live for the whole run; they go before the engine, so that
    // what it reports still alive at exit is a real leftover.
    return engine::run_main(argc, argv, std::move(info), [] {
        Game::instance.reset();
        SoundManager::_AudioClip.fill(nullptr);
    });
}
