/*
 * Builds the category table once, in the constructor, as a list and as a map keyed by list
 * position; the getters read only the map.
 */
#include "state/DBFlashcardsMenu.h"

#include "state/Lookup.h"

#include <array>

DBFlashcardsMenu::DBFlashcardsMenu() {
    // Each tile shows the picture of one of its category's own cards.
    const std::array<FlashcardsMenu, 10> entries{{
        {"Flashcards/Animal/cow", "Animal"},
        {"Flashcards/Occupation/surgeon", "Occupation"},
        {"Flashcards/Food/rice", "Food"},
        {"Flashcards/FruitVegetable/apple", "Fruit & Vegetable"},
        {"Flashcards/Sport/basketball", "Sport"},
        {"Flashcards/Clothes/lingerie", "Clothes"},
        {"Flashcards/Zodiac/aquarius", "Zodiac"},
        {"Flashcards/Vehicle/car", "Vehicle"},
        {"Flashcards/Instrument/xylophone", "Instrument"},
        {"Flashcards/HumanBody/back", "Human body"},
    }};
    DB.assign(entries.begin(), entries.end());
    // The map holds copies, so a later change to the public DB does not reach GetImage() or
    // GetText().
    for (std::size_t i = 0; i < DB.size(); ++i)
        dbFlashCardsMenu.emplace(static_cast<int>(i), DB[i]);
}

std::optional<std::string> DBFlashcardsMenu::GetImage(int index) const {
    return LookupField(dbFlashCardsMenu, index, &FlashcardsMenu::image);
}

// Index 3 gives "Fruit & Vegetable"; -1 and 10 match no key and give nullopt.
std::optional<std::string> DBFlashcardsMenu::GetText(int index) const {
    return LookupField(dbFlashCardsMenu, index, &FlashcardsMenu::text);
}
