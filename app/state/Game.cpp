#include "state/Game.h"

std::unique_ptr<Game> Game::instance;

Game& Game::Instance() {
    // Creating the state creates its sound manager and category menu with it.
    if (!instance)
        instance.reset(new Game());
    return *instance;
}
