#pragma once
#include <string>
#include <string_view>
#include <vector>

// What the child knows of each card, kept in the preference store and graded by play: one
// integer per card under "CARD_<Folder>_<slug>" (for example "CARD_Animal_anteater"), and per
// category the number of stars it has reached under "STARS_<category index>".
//
// A card's level is absent (not met yet), 1 (missed), 2 (right once since a miss) or 3 (known).
// A right answer makes a card not met yet known at once and otherwise adds one, up to 3; a wrong
// answer sets 1. Stars are reached at a third, two thirds and all of a category's cards known,
// and are never taken away. Cards are named by their category index and their position in that
// category's list (the catalogue's order); the keys name folder and file, so moving a row in the
// card table loses nothing.
class CardMemory {
  public:
    CardMemory() = delete;

    enum Level { NOT_MET = 0, MISSED = 1, RIGHT_ONCE = 2, KNOWN = 3, MAX = 4 };
    // The most cards a practice round asks.
    static constexpr int PRACTICE_MAX = 10;
    static constexpr int STARS_MAX = 3;

    // "CARD_Animal_sea-cow" for the card "Sea cow" of category 0; empty when there is no such card.
    static std::string Key(int category, int card);
    // "STARS_4" for category 4.
    static std::string StarsKey(int category);
    // Whether `key` is one of the keys above (a card's level or a category's stars).
    static bool IsProgressKey(std::string_view key);

    // The card's level; NOT_MET when it was never graded or there is no such card. A stored value
    // above 3 reads as 3, one below 1 as not met.
    static Level GetLevel(int category, int card);
    // Grades one answer to the card and raises the category's stars when it reaches a new one.
    static void Grade(int category, int card, bool right);

    // How many cards of the category are at `level`.
    static int Count(int category, Level level);
    // The positions of the category's cards at `level`, in catalogue order.
    static std::vector<int> Cards(int category, Level level);
    // What a practice round asks: the category's missed cards, then those right once since a
    // miss, each in catalogue order, at most `max`.
    static std::vector<int> ToPractise(int category, int max = PRACTICE_MAX);

    // The stars the category has reached, 0 to 3: the stored count, or what its known cards earn
    // when that is more.
    static int Stars(int category);
    // The stars earned by `known` cards of `count`: 1 from a third, 2 from two thirds, 3 for all.
    static int StarsFor(int known, int count);

    // Forgets every card and every star; leaves every other preference as it is.
    static void ResetAll();

  private:
    // The stars stored for the category, 0 to 3 (0 when none are).
    static int StoredStars(int category);
};
