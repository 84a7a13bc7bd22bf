#include "state/Game.h"

// Never destroyed: the state goes before the engine stops (main), and an exit() from inside a
// library while the app runs (Xlib's when the display goes) must not take down screens, ads and
// sounds behind the engine's back.
std::unique_ptr<Game>& Game::instance = *new std::unique_ptr<Game>;

Game& Game::Instance() {
    // Creating the state creates its sound manager and category menu with it.
    if (!instance)
        instance.reset(new Game());
    return *instance;
}
