#include "screens/UIFlashcardMenu.h"

#include "content/DBFlashcards.h"
#include "state/CardMemory.h"
#include "state/Const.h"
#include "state/Game.h"

#include <engine/object.h>
#include <engine/registry.h>
#include <engine/resources.h>
#include <engine/sprite.h>
#include <engine/ui/accessible.h>
#include <engine/ui/button.h>
#include <engine/world.h>

#include <algorithm>
#include <array>

namespace {
const bool registered = [] {
    auto type = engine::Registry::instance().add<UIFlashcardMenu>("UIFlashcardMenu");
    UIFlashcardTile::AddTileFields(type)
        .field("index", &UIFlashcardMenu::index)
        .field("stars", &UIFlashcardMenu::stars)
        .handler("OnClickCardMenu", &UIFlashcardMenu::OnClickCardMenu)
        .handler("WarmPictures", &UIFlashcardMenu::WarmPictures);
    return true;
}();

// A reached star is filled amber, one still to reach an outline in grey: the shapes differ, not
// only the colours, and both stand out from the white card.
constexpr engine::Color reached{0xB8, 0x6E, 0x00, 0xFF};
constexpr engine::Color to_reach{0x8C, 0x84, 0x9C, 0xFF};
} // namespace

namespace {
// Built once: the lists are the catalogue's.
const DBFlashcards& catalogue() {
    static const DBFlashcards cards;
    return cards;
}
} // namespace

void UIFlashcardMenu::Init(int index_, const std::string& image_path, const std::string& txt) {
    index = index_;
    Show(image_path, txt);
    const int count = CardMemory::Stars(index);
    if (engine::Object* row = stars.get())
        for (std::size_t i = 0; i < row->child_count(); ++i)
            if (auto* star = row->child(i).get_component<engine::Image>()) {
                const bool filled = static_cast<int>(i) < count;
                star->set_sprite(engine::load<engine::Sprite>(filled ? "Pictures/Marks/star"
                                                                     : "Pictures/Marks/star-outline"));
                star->set_color(filled ? reached : to_reach);
            }
    if (auto* button = object().get_component<engine::Button>())
        button->caption = count > 0 ? StarsCaption(txt, count) : std::string();
    // A screen reader says how big the category is after its name.
    if (auto* accessible = object().get_component<engine::Accessible>())
        accessible->set_description("Category, " + std::to_string(catalogue().GetList(index).size()) +
                                    " cards");
}

std::string UIFlashcardMenu::StarsCaption(const std::string& caption, int count) {
    static constexpr std::array<const char*, 4> said{"", "one star of three", "two stars of three",
                                                     "three stars of three"};
    if (count <= 0)
        return caption;
    return caption + ", " + said[static_cast<std::size_t>(std::min(count, 3))];
}

void UIFlashcardMenu::OnClickCardMenu() {
    // Must be set before the scene loads: the flashcards screen builds its catalogue from this
    // index when it starts.
    Game::instance->FlashcardsMenuIndex = index;
    engine::load_scene(Const::SCENE_FLASHCARDS);
}

void UIFlashcardMenu::WarmPictures() {
    // The pictures the grid shows before it scrolls (four rows of three at the reference size);
    // the others are decoded as they come into view.
    constexpr std::size_t first_screen = 12;
    std::vector<std::string> pictures;
    for (const Flashcard& card : catalogue().GetList(index))
        if (pictures.size() < first_screen)
            pictures.push_back(card.image);
    engine::warm<engine::Sprite>(pictures);
}
