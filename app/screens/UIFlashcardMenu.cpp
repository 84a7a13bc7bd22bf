#include "screens/UIFlashcardMenu.h"

#include "state/Const.h"
#include "state/Game.h"

#include <engine/registry.h>
#include <engine/sprite.h>
#include <engine/ui/image.h>
#include <engine/ui/text.h>
#include <engine/world.h>

namespace {
const bool registered = [] {
    engine::Registry::instance()
        .add<UIFlashcardMenu>("UIFlashcardMenu")
        .field("image", &UIFlashcardMenu::image)
        .field("text", &UIFlashcardMenu::text)
        .field("index", &UIFlashcardMenu::index)
        .handler("OnClickCardMenu", &UIFlashcardMenu::OnClickCardMenu);
    return true;
}();
}

void UIFlashcardMenu::Init(int index_, const std::string& image_path, const std::string& txt) {
    index = index_;
    image->set_sprite(engine::load<engine::Sprite>(image_path));
    text->set_text(txt);
}

void UIFlashcardMenu::OnClickCardMenu() {
    Game::instance->FlashcardsMenuIndex = index;
    engine::load_scene(Const::SCENE_FLASHCARDS);
}
