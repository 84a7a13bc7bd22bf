#include "content/DBFlashcards.h"

#include "content/CatalogueData.h"
#include "state/Game.h"
#include "state/Lookup.h"

#include <cctype>
#include <cstddef>

namespace {

// The catalogue's lists come from the card table (tools/assets/cards.tsv), in its order, which is
// the app's own and not alphabetical everywhere ("Candy cane" before "Candy", "Dragon fruit"
// after "Pineapple", "Drum set" before "Drum").
static_assert(kCatalogue.size() == DBFlashcards::MAX, "the card table has one category per menu entry");

// A category's list, made from its cards in the table.
std::vector<Flashcard> make_list(DBFlashcards::FlashcardType type) {
    const CatalogueCategory& category = kCatalogue[type];
    const std::string folder(category.folder);
    std::vector<Flashcard> cards;
    cards.reserve(category.cards.size());
    for (const CatalogueCard& card : category.cards) {
        const std::string slug(card.slug);
        cards.push_back(Flashcard{"Flashcards/" + folder + "/" + slug, std::string(card.word),
                                  "Sounds/" + folder + "/" + slug});
    }
    return cards;
}

} // namespace

DBFlashcards::DBFlashcards()
    : dbFlashCard()
    , dbAnimal(make_list(ANIMAL))
    , dbOccupation(make_list(OCCUPATION))
    , dbFood(make_list(FOOD))
    , dbFruitVegetable(make_list(FRUIT_VEGETABLE))
    , dbSport(make_list(SPORT))
    , dbClothes(make_list(CLOTHES))
    , dbZodiac(make_list(ZODIAC))
    , dbVehicle(make_list(VEHICLE))
    , dbInstrument(make_list(INSTRUMENT))
    , dbHumanBody(make_list(HUMAN_BODY)) {
    const std::vector<Flashcard>& chosen = GetDB();
    for (std::size_t i = 0; i < chosen.size(); ++i)
        dbFlashCard.emplace(static_cast<int>(i), chosen[i]);
}

const std::vector<Flashcard>& DBFlashcards::GetDB() const {
    // Without an application state there is no chosen category; the animals stand in, as for
    // any index outside the menu.
    return GetList(Game::instance ? Game::instance->FlashcardsMenuIndex : ANIMAL);
}

const std::vector<Flashcard>& DBFlashcards::GetList(int index) const {
    if (index == ANIMAL)
        return dbAnimal;
    if (index == OCCUPATION)
        return dbOccupation;
    if (index == FOOD)
        return dbFood;
    if (index == FRUIT_VEGETABLE)
        return dbFruitVegetable;
    if (index == SPORT)
        return dbSport;
    if (index == CLOTHES)
        return dbClothes;
    if (index == ZODIAC)
        return dbZodiac;
    if (index == VEHICLE)
        return dbVehicle;
    if (index == INSTRUMENT)
        return dbInstrument;
    if (index == HUMAN_BODY)
        return dbHumanBody;
    return dbAnimal;
}

std::optional<std::string> DBFlashcards::GetImage(int index) const {
    return LookupField(dbFlashCard, index, &Flashcard::image);
}

std::optional<std::string> DBFlashcards::GetText(int index) const {
    return LookupField(dbFlashCard, index, &Flashcard::text);
}

std::optional<std::string> DBFlashcards::GetSound(int index) const {
    return LookupField(dbFlashCard, index, &Flashcard::sound);
}

std::string DBFlashcards::Slug(std::string_view text) {
    std::string slug;
    slug.reserve(text.size());
    for (const char c : text)
        slug += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return slug;
}
