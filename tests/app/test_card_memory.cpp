// The memory per card: its keys, the grading of answers, the stars of a category (which never
// drop), the cards a practice round asks and the reset of progress alone.
#include "app_test_support.h"

#include "content/DBFlashcards.h"
#include "state/CardMemory.h"

#include <vector>

using apptest::HeadlessApp;
using apptest::TempDir;

namespace {

// Looks a card up by its exact text, so the tests need no fixed positions for words inside a
// category. The first match wins, and a word that is not in the list gives -1, for which Key
// returns an empty string.
int position_of(int category, const std::string& word) {
    const DBFlashcards db;
    const std::vector<Flashcard>& cards = db.GetList(category);
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards[i].text == word)
            return static_cast<int>(i);
    return -1;
}

} // namespace

TEST(CardMemory, KeysNameFolderAndFile) {
    EXPECT_EQ(CardMemory::Key(DBFlashcards::ANIMAL, 0), "CARD_Animal_anteater");
    // The last part is in file-name form, not the card's text: "Sea cow" becomes sea-cow and "DNA"
    // becomes dna. The card's position is not part of the key.
    EXPECT_EQ(CardMemory::Key(DBFlashcards::ANIMAL, position_of(0, "Sea cow")), "CARD_Animal_sea-cow");
    EXPECT_EQ(CardMemory::Key(DBFlashcards::HUMAN_BODY, position_of(9, "DNA")), "CARD_HumanBody_dna");
    EXPECT_EQ(CardMemory::Key(DBFlashcards::FRUIT_VEGETABLE, 0), "CARD_FruitVegetable_apple");
    // The same word in two categories is two cards.
    EXPECT_NE(CardMemory::Key(DBFlashcards::ANIMAL, position_of(0, "Crab")),
              CardMemory::Key(DBFlashcards::FOOD, position_of(2, "Crab")));
    // Both ends of each range: categories 10 and -1, then cards just outside their category.
    // Animal has 50 cards, so 50 is one past its last, and category 6 has 12, so 12 is one past.
    for (auto [category, card] : {std::pair{10, 0}, {-1, 0}, {0, 50}, {0, -1}, {6, 12}})
        EXPECT_EQ(CardMemory::Key(category, card), "") << category << " " << card;
    EXPECT_EQ(CardMemory::StarsKey(4), "STARS_4");
    EXPECT_TRUE(CardMemory::IsProgressKey("CARD_Animal_cat"));
    EXPECT_TRUE(CardMemory::IsProgressKey("STARS_0"));
    EXPECT_FALSE(CardMemory::IsProgressKey("KEY_RATE_US_COUNT"));
}

TEST(CardMemory, AnswersGradeTheCard) {
    struct Case {
        std::optional<int> stored; // what the file held before
        std::vector<bool> answers;
        CardMemory::Level level;
        std::optional<int> written;
    };
    // A right answer on a card not met yet goes straight to 3, but after a miss it takes two:
    // false, true, true stores 1, 2, 3. A miss drops any level to 1. The rows without answers also
    // show that reading a level leaves the stored number alone: 7 reads as known and stays 7.
    const std::vector<Case> cases{
        {std::nullopt, {}, CardMemory::NOT_MET, std::nullopt},
        {std::nullopt, {true}, CardMemory::KNOWN, 3},
        {std::nullopt, {false}, CardMemory::MISSED, 1},
        {std::nullopt, {false, true}, CardMemory::RIGHT_ONCE, 2},
        {std::nullopt, {false, true, true}, CardMemory::KNOWN, 3},
        {std::nullopt, {false, true, true, true}, CardMemory::KNOWN, 3},
        {std::nullopt, {true, false}, CardMemory::MISSED, 1},
        {std::nullopt, {false, true, false}, CardMemory::MISSED, 1},
        // Values no version writes: above 3 reads as known, below 1 as never met.
        {7, {}, CardMemory::KNOWN, 7},
        {0, {}, CardMemory::NOT_MET, 0},
        {-2, {true}, CardMemory::KNOWN, 3},
        {2, {true}, CardMemory::KNOWN, 3},
    };
    // The folder is declared before the app, so it is destroyed after it and outlives everything
    // the app does there.
    TempDir data;
    HeadlessApp app(data.path());
    const int zodiac = DBFlashcards::ZODIAC;
    // The row number doubles as the card number, which keeps the rows from sharing stored state.
    // Twelve rows use up the zodiac's cards 0 to 11; a thirteenth would get an empty key.
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const int card = static_cast<int>(c);
        const std::string key = CardMemory::Key(zodiac, card);
        if (cases[c].stored)
            app.prefs().set_int(key, *cases[c].stored);
        for (bool right : cases[c].answers)
            CardMemory::Grade(zodiac, card, right);
        EXPECT_EQ(CardMemory::GetLevel(zodiac, card), cases[c].level) << "case " << c;
        // An absent key and a stored 0 both read as not met, so presence is checked apart from the
        // level.
        EXPECT_EQ(app.prefs().has_key(key), cases[c].written.has_value()) << "case " << c;
        if (cases[c].written) {
            EXPECT_EQ(app.prefs().get_int(key), *cases[c].written) << "case " << c;
        }
    }
    // A card that is not there is never written.
    CardMemory::Grade(zodiac, 12, true);
    CardMemory::Grade(12, 0, false);
    // STARS_6 is allowed because the rows above leave six of the twelve zodiac cards known, which
    // earns a star.
    for (const auto& [key, value] : app.prefs().all())
        EXPECT_TRUE(!CardMemory::IsProgressKey(key) || key.starts_with("CARD_Zodiac_") || key == "STARS_6")
            << key;
}

TEST(CardMemory, StarThresholds) {
    struct Case {
        int known, count, stars;
    };
    // The rows fit the whole part of 3 * known / count: 16 of 50 gives 48/50, so 0, and 17 of 50
    // gives 51/50, so 1. An empty category has to give 0 without dividing by its count.
    for (const Case& c : std::vector<Case>{{0, 12, 0},
                                           {3, 12, 0},
                                           {4, 12, 1},
                                           {7, 12, 1},
                                           {8, 12, 2},
                                           {11, 12, 2},
                                           {12, 12, 3},
                                           {16, 50, 0},
                                           {17, 50, 1},
                                           {33, 50, 1},
                                           {34, 50, 2},
                                           {49, 50, 2},
                                           {50, 50, 3},
                                           {0, 0, 0}})
        EXPECT_EQ(CardMemory::StarsFor(c.known, c.count), c.stars) << c.known << " of " << c.count;
}

TEST(CardMemory, StarsAreReachedAndNeverDrop) {
    TempDir data;
    HeadlessApp app(data.path());
    const int zodiac = DBFlashcards::ZODIAC; // 12 cards: stars at 4, 8 and 12 known
    // Reads the stored number past CardMemory::Stars, with -1 as the default, so that a missing
    // key differs from a stored 0.
    const auto stars = [&] { return app.prefs().get_int(CardMemory::StarsKey(zodiac), -1); };
    for (int card = 0; card < 3; ++card)
        CardMemory::Grade(zodiac, card, true);
    EXPECT_EQ(stars(), -1) << "no star below a third, and nothing written";
    CardMemory::Grade(zodiac, 3, true);
    EXPECT_EQ(stars(), 1);
    EXPECT_EQ(CardMemory::Stars(zodiac), 1);
    // Forgetting known cards takes nothing away.
    for (int card = 0; card < 4; ++card)
        CardMemory::Grade(zodiac, card, false);
    EXPECT_EQ(CardMemory::Count(zodiac, CardMemory::KNOWN), 0);
    EXPECT_EQ(CardMemory::Stars(zodiac), 1);
    // Cards 0 to 3 were just missed and rise only to right once, while 4 to 11 are new and become
    // known at once: 8 of 12, two stars.
    for (int card = 0; card < 12; ++card)
        CardMemory::Grade(zodiac, card, true);
    EXPECT_EQ(CardMemory::Count(zodiac, CardMemory::KNOWN), 8) << "four were missed: right once";
    EXPECT_EQ(CardMemory::Stars(zodiac), 2);
    // The second right answer since their miss makes the last four known, 12 of 12.
    for (int card = 0; card < 4; ++card)
        CardMemory::Grade(zodiac, card, true);
    EXPECT_EQ(CardMemory::Stars(zodiac), 3);
    // Other categories are untouched, and a stored count outside 0..3 reads inside it.
    EXPECT_EQ(CardMemory::Stars(DBFlashcards::ANIMAL), 0);
    app.prefs().set_int(CardMemory::StarsKey(1), 9);
    EXPECT_EQ(CardMemory::Stars(1), 3);
    // A file that kept its cards but lost its stars (a damaged file's salvage) shows what the
    // known cards earn, and the next answer stores it.
    for (int card = 0; card < 20; ++card)
        app.prefs().set_int(CardMemory::Key(DBFlashcards::SPORT, card), card < 14 ? 3 : 1);
    EXPECT_EQ(CardMemory::Stars(DBFlashcards::SPORT), 2);
    EXPECT_FALSE(app.prefs().has_key(CardMemory::StarsKey(DBFlashcards::SPORT)));
    // Card 19 already stood at 1, so this miss leaves the known count at 14. The stars are stored
    // even though the answer earned nothing.
    CardMemory::Grade(DBFlashcards::SPORT, 19, false);
    EXPECT_EQ(app.prefs().get_int(CardMemory::StarsKey(DBFlashcards::SPORT)), 2);
}

TEST(CardMemory, PractiseMissesFirstAtMostTen) {
    TempDir data;
    HeadlessApp app(data.path());
    const int animal = DBFlashcards::ANIMAL;
    // Cards not met yet are not practised, so a category without answers gives an empty round.
    EXPECT_TRUE(CardMemory::ToPractise(animal).empty());
    CardMemory::Grade(animal, 7, false);
    CardMemory::Grade(animal, 1, false);
    CardMemory::Grade(animal, 1, true); // right once since its miss
    CardMemory::Grade(animal, 9, false);
    CardMemory::Grade(animal, 4, true); // known: never practised
    // Card 1 comes last despite its lower number, because missed cards go before those right once.
    EXPECT_EQ(CardMemory::ToPractise(animal), (std::vector<int>{7, 9, 1}));
    EXPECT_EQ(CardMemory::Cards(animal, CardMemory::MISSED), (std::vector<int>{7, 9}));
    // Four of the 50 animal cards have been answered: 1, 4, 7 and 9.
    EXPECT_EQ(CardMemory::Count(animal, CardMemory::NOT_MET), 46);
    for (int card = 20; card < 32; ++card)
        CardMemory::Grade(animal, card, false);
    const std::vector<int> round = CardMemory::ToPractise(animal);
    // Fourteen cards are now missed. The limit of ten cuts off 28 to 31 and leaves no room for
    // card 1.
    EXPECT_EQ(round, (std::vector<int>{7, 9, 20, 21, 22, 23, 24, 25, 26, 27}));
    EXPECT_EQ(CardMemory::ToPractise(animal, 2), (std::vector<int>{7, 9}));
    EXPECT_TRUE(CardMemory::ToPractise(DBFlashcards::SPORT).empty());
}

TEST(CardMemory, ResetForgetsProgressAlone) {
    TempDir data;
    {
        // The inner scope ends the first run before the second one opens the same folder.
        HeadlessApp app(data.path());
        app.prefs().set_int(Const::KEY_RATE_US_COUNT, 13);
        app.prefs().set_int(Const::KEY_BG_MUSIC, 0);
        app.prefs().set_int("KEY_FROM_A_NEWER_VERSION", 5);
        // Card 3 is missed and the other eleven become known, which is two stars.
        for (int card = 0; card < 12; ++card)
            CardMemory::Grade(DBFlashcards::ZODIAC, card, card != 3);
        EXPECT_EQ(CardMemory::Stars(DBFlashcards::ZODIAC), 2);
        CardMemory::ResetAll();
        // Zero needs both kinds of key gone: a leftover star count would still read 2, and
        // leftover known cards would earn 2 again.
        EXPECT_EQ(CardMemory::Stars(DBFlashcards::ZODIAC), 0);
        EXPECT_EQ(CardMemory::Count(DBFlashcards::ZODIAC, CardMemory::NOT_MET), 12);
    }
    // What is on disk after the reset, read by the next run.
    HeadlessApp again(data.path());
    std::map<std::string, int, std::less<>> expected{
        {Const::KEY_RATE_US_COUNT, 13}, {Const::KEY_BG_MUSIC, 0}, {"KEY_FROM_A_NEWER_VERSION", 5}};
    // Comparing the whole map also catches a progress key left behind, not just a lost setting.
    EXPECT_EQ(again.prefs().all(), expected);
}
