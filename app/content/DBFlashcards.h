#pragma once
#include "content/Flashcard.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The flashcard catalogue: every card of the app in ten lists, one per category, and an index
// by position of the cards of the category that was chosen when the catalogue was built.
//
// The two views can differ: GetDB() follows Game::instance->FlashcardsMenuIndex at every call,
// while the index (GetImage, GetText, GetSound) stays with the category chosen at construction.
// Whoever changes the category and wants its cards builds a new catalogue.
class DBFlashcards {
  public:
    // The category ids; equal to the positions of the categories in the category menu.
    enum FlashcardType {
        ANIMAL = 0,
        OCCUPATION = 1,
        FOOD = 2,
        FRUIT_VEGETABLE = 3,
        SPORT = 4,
        CLOTHES = 5,
        ZODIAC = 6,
        VEHICLE = 7,
        INSTRUMENT = 8,
        HUMAN_BODY = 9,
        MAX = 10
    };

    // Builds the ten lists, then indexes the cards of the category that the application state
    // names at this moment (any value outside 0..9 picks the animals).
    DBFlashcards();

    // The list of the category that the application state names now.
    const std::vector<Flashcard>& GetDB() const;
    // The list of a category by its id (any value outside 0..9 gives the animals).
    const std::vector<Flashcard>& GetList(int category) const;

    // The picture path, word or recording path of the card at `index` of the indexed category;
    // empty when there is no card there.
    std::optional<std::string> GetImage(int index) const;
    std::optional<std::string> GetText(int index) const;
    std::optional<std::string> GetSound(int index) const;

    // The number of categories.
    int GetFlashCardTypeLength() const { return MAX; }

    // "Sea cow" -> "sea-cow": the word in lower case with every space turned into a hyphen, the
    // file name of its picture and recording.
    static std::string Slug(std::string_view text);

  private:
    std::map<int, Flashcard> dbFlashCard;
    std::vector<Flashcard> dbAnimal;
    std::vector<Flashcard> dbOccupation;
    std::vector<Flashcard> dbFood;
    std::vector<Flashcard> dbFruitVegetable;
    std::vector<Flashcard> dbSport;
    std::vector<Flashcard> dbClothes;
    std::vector<Flashcard> dbZodiac;
    std::vector<Flashcard> dbVehicle;
    std::vector<Flashcard> dbInstrument;
    std::vector<Flashcard> dbHumanBody;
};
