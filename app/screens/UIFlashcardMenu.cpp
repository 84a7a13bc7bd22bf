#include "screens/UIFlashcardMenu.h"

#include "content/DBFlashcards.h"
#include "state/Const.h"
#include "state/Game.h"

#include <engine/registry.h>
#include <engine/resources.h>
#include <engine/sprite.h>
#include <engine/world.h>

namespace {
const bool registered = [] {
    auto type = engine::Registry::instance().add<UIFlashcardMenu>("UIFlashcardMenu");
    UIFlashcardTile::AddTileFields(type)
        .field("index", &UIFlashcardMenu::index)
        .handler("OnClickCardMenu", &UIFlashcardMenu::OnClickCardMenu)
        .handler("WarmPictures", &UIFlashcardMenu::WarmPictures);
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

void UIFlashcardMenu::WarmPictures() {
    // Built once: the lists are the catalogue's, the same on every press.
    static const DBFlashcards cards;
    std::vector<std::string> pictures;
    for (const Flashcard& card : cards.GetList(index))
        pictures.push_back(card.image);
    engine::warm<engine::Sprite>(pictures);
}
