#include "screens/UIFlashcardMenu.h"

#include "state/Const.h"
#include "state/Game.h"

#include <engine/registry.h>
#include <engine/world.h>

namespace {
const bool registered = [] {
    auto type = engine::Registry::instance().add<UIFlashcardMenu>("UIFlashcardMenu");
    UIFlashcardTile::AddTileFields(type)
        .field("index", &UIFlashcardMenu::index)
        .handler("OnClickCardMenu", &UIFlashcardMenu::OnClickCardMenu);
    return true;
}();
}

void UIFlashcardMenu::Init(int index_, const std::string& image_path, const std::string& txt) {
    index = index_;
    Show(image_path, txt);
}

void UIFlashcardMenu::OnClickCardMenu() {
    Game::instance->FlashcardsMenuIndex = index;
    engine::load_scene(Const::SCENE_FLASHCARDS);
}
