#include "sound/SoundManager.h"
#include "state/Game.h"

#include <engine/engine.h>

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    std::string error;
    std::optional<engine::Options> options = engine::Options::parse(argc, argv, error);
    const std::string program = argc > 0 ? argv[0] : "flashcards";
    if (!options) {
        std::cerr << program << ": " << error << "\nTry '" << program << " --help' for the options.\n";
        return 2;
    }
    if (options->help) {
        std::cout << engine::Options::usage(program);
        return 0;
    }
    // A script that cannot be read is a bad option too, not a failure of the run.
    if (options->script && !std::ifstream(*options->script)) {
        std::cerr << program << ": cannot read the script " << options->script->string() << "\n";
        return 2;
    }

    engine::AppInfo info;
    info.window_title = "English Flashcards";
    info.first_scene = "Home";
    info.default_resources = FLASHCARDS_RESOURCES_DIR;

    engine::Engine engine(std::move(*options), info);
    const int status = engine.run();
    // The state and the effect clips live for the whole run; they go before the engine, so that
    // what it reports still alive at exit is a real leftover.
    Game::instance.reset();
    SoundManager::_AudioClip.fill(nullptr);
    return status;
}
