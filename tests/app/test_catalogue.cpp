// The flashcard catalogue: the ten lists, the two views of the chosen category, the path rule,
// and every card's picture and recording on disk.
#include "app_test_support.h"

#include "content/DBFlashcards.h"
#include "state/Game.h"

#include <engine/audio.h>
#include <engine/resources.h>
#include <engine/sprite.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

// The catalogue is built against the application state, as the screens build it.
class CatalogueTest : public ::testing::Test {
  protected:
    // Instance() is called here for its side effect: build() goes through the Game::instance
    // pointer, which must be set before a test dereferences it.
    void SetUp() override {
        apptest::reset_app_state();
        Game::Instance();
    }
    void TearDown() override { apptest::reset_app_state(); }

    // The constructor takes no argument and picks its category from FlashcardsMenuIndex, so the
    // index has to be stored first. The index stays set afterwards, and GetDB() keeps reading it,
    // so calling build() again for another category also changes what an earlier catalogue's
    // GetDB() returns.
    static DBFlashcards build(int index) {
        Game::instance->FlashcardsMenuIndex = index;
        return DBFlashcards();
    }
};

// Indexed by category number, so the order has to match the DBFlashcards constants. Only the
// failure message of the duplicate test reads it.
const char* const kFolders[DBFlashcards::MAX] = {"Animal",     "Occupation", "Food",   "FruitVegetable",
                                                 "Sport",      "Clothes",    "Zodiac", "Vehicle",
                                                 "Instrument", "HumanBody"};

// The card table that the pictures and recordings were made from: category, folder, word and
// slug per card, in catalogue order.
struct TableRow {
    int category;
    std::string folder, word, slug;
};

// Returns the data rows in file order. If the file can't be opened, the first getline fails and
// the result is empty, so the caller has to check the size before relying on the rows.
std::vector<TableRow> read_card_table() {
    std::ifstream in(std::filesystem::path(FLASHCARDS_RESOURCES_DIR) / ".." / "tools" / "assets" /
                     "cards.tsv");
    std::vector<TableRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines, comments and the header row have no number in their first field, and
        // std::stoi below would throw on them.
        if (line.empty() || line[0] == '#' || line.starts_with("category\t"))
            continue;
        std::istringstream fields(line);
        std::string category;
        TableRow row;
        // Splitting on tabs alone keeps a word with a space in it, such as "Air hostess", in one
        // field. The last read stops at a further tab, so extra columns would be ignored.
        std::getline(fields, category, '\t');
        std::getline(fields, row.folder, '\t');
        std::getline(fields, row.word, '\t');
        std::getline(fields, row.slug, '\t');
        row.category = std::stoi(category);
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST_F(CatalogueTest, CategorySizesAndTheWordsAtTheirEdges) {
    struct Case {
        int index;
        std::size_t size;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {DBFlashcards::ANIMAL, 50, "Anteater", "Whale"},
        {DBFlashcards::OCCUPATION, 50, "Air hostess", "Wrestling"},
        {DBFlashcards::FOOD, 58, "Bacon", "Yogurt"},
        {DBFlashcards::FRUIT_VEGETABLE, 48, "Apple", "Watermelon"},
        {DBFlashcards::SPORT, 20, "American football", "Volleyball"},
        {DBFlashcards::CLOTHES, 30, "Basketball jersey", "Winter hat"},
        {DBFlashcards::ZODIAC, 12, "Aquarius", "Virgo"},
        {DBFlashcards::VEHICLE, 20, "Airplane", "Zeppelin"},
        {DBFlashcards::INSTRUMENT, 43, "Accordion", "Xylophone"},
        {DBFlashcards::HUMAN_BODY, 48, "Abs", "Uterus"},
    };
    // Summed over the ten categories: 50 + 50 + 58 + 48 + 20 + 30 + 12 + 20 + 43 + 48 = 379, the
    // same number of rows the card table must have.
    std::size_t total = 0;
    for (const Case& c : cases) {
        const DBFlashcards db = build(c.index);
        ASSERT_EQ(db.GetDB().size(), c.size) << "category " << c.index;
        total += db.GetDB().size();
        // The getters take a signed index counted from zero: the 12 zodiac cards end at 11, and
        // asking for 12 has to give nullopt.
        const int last = static_cast<int>(c.size) - 1;
        EXPECT_EQ(db.GetText(0), c.first) << "category " << c.index;
        EXPECT_EQ(db.GetText(last), c.last) << "category " << c.index;
        EXPECT_EQ(db.GetText(last + 1), std::nullopt) << "category " << c.index;
        // This length counts the categories, not the cards, so it is 10 whichever category was
        // built.
        EXPECT_EQ(db.GetFlashCardTypeLength(), 10);
    }
    EXPECT_EQ(total, 379u);
}

TEST_F(CatalogueTest, ListsKeepTheirOwnOrderWhereItIsNotAlphabetical) {
    struct Case {
        int index, position;
        const char* word;
    };
    // Each pair sits next to each other in an order that sorting by word would reverse: "Candy"
    // sorts before "Candy cane", yet it comes after it at position 6. Positions count from zero.
    const Case cases[] = {
        {DBFlashcards::FOOD, 5, "Candy cane"},
        {DBFlashcards::FOOD, 6, "Candy"},
        {DBFlashcards::FRUIT_VEGETABLE, 37, "Pineapple"},
        {DBFlashcards::FRUIT_VEGETABLE, 38, "Dragon fruit"},
        {DBFlashcards::INSTRUMENT, 14, "Drum set"},
        {DBFlashcards::INSTRUMENT, 15, "Drum"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(build(c.index).GetText(c.position), c.word);
}

TEST_F(CatalogueTest, EveryCardMatchesTheCardTableThePicturesWereMadeFrom) {
    // The check rests on order alone: the n-th card over all categories is compared with the n-th
    // table row. Adding, removing or moving a card therefore means making the same change at the
    // same place in cards.tsv.
    const std::vector<TableRow> table = read_card_table();
    ASSERT_EQ(table.size(), 379u) << "tools/assets/cards.tsv not found or incomplete";
    // Runs on across categories and is not reset: the animals use rows 0 to 49, and the
    // occupations start at row 50.
    std::size_t row = 0;
    for (int category = 0; category < DBFlashcards::MAX; ++category) {
        const DBFlashcards db = build(category);
        for (const Flashcard& card : db.GetDB()) {
            // Stops the test before table[row++] could read past the end when the catalogue has
            // more cards than the table.
            ASSERT_LT(row, table.size());
            const TableRow& expected = table[row++];
            EXPECT_EQ(expected.category, category) << card.text;
            EXPECT_EQ(card.text, expected.word);
            // Picture and recording share folder and slug and differ only in the leading
            // directory, so one table row settles both paths.
            EXPECT_EQ(card.image, "Flashcards/" + expected.folder + "/" + expected.slug);
            EXPECT_EQ(card.sound, "Sounds/" + expected.folder + "/" + expected.slug);
        }
    }
    // Catches the opposite case, a catalogue that ends while table rows are still left over.
    EXPECT_EQ(row, table.size());
}

TEST_F(CatalogueTest, PathsFollowTheSlugRule) {
    struct Case {
        int index;
        const char* word;
        const char* image;
        const char* sound;
    };
    // The cases cover a space turned into a hyphen, capitals turned into small letters ("DNA"
    // gives "dna"), and one word in two categories: "Pepper" gets a separate path in each because
    // the folder is part of it.
    const Case cases[] = {
        {DBFlashcards::ANIMAL, "Siberian husky", "Flashcards/Animal/siberian-husky",
         "Sounds/Animal/siberian-husky"},
        {DBFlashcards::ANIMAL, "Sea cow", "Flashcards/Animal/sea-cow", "Sounds/Animal/sea-cow"},
        {DBFlashcards::HUMAN_BODY, "DNA", "Flashcards/HumanBody/dna", "Sounds/HumanBody/dna"},
        {DBFlashcards::VEHICLE, "Hot air balloon", "Flashcards/Vehicle/hot-air-balloon",
         "Sounds/Vehicle/hot-air-balloon"},
        {DBFlashcards::FRUIT_VEGETABLE, "Pepper", "Flashcards/FruitVegetable/pepper",
         "Sounds/FruitVegetable/pepper"},
        {DBFlashcards::FOOD, "Pepper", "Flashcards/Food/pepper", "Sounds/Food/pepper"},
    };
    for (const Case& c : cases) {
        const DBFlashcards db = build(c.index);
        const auto& list = db.GetDB();
        // Looked up by word, so reordering a list doesn't break this test. The iterator's distance
        // from the start is then the index that the getters expect.
        const auto it =
            std::find_if(list.begin(), list.end(), [&](const Flashcard& f) { return f.text == c.word; });
        ASSERT_NE(it, list.end()) << c.word;
        const int position = static_cast<int>(it - list.begin());
        EXPECT_EQ(db.GetText(position), c.word) << "the word keeps its capitals";
        EXPECT_EQ(db.GetImage(position), c.image);
        EXPECT_EQ(db.GetSound(position), c.sound);
    }
    // Slug is static and works on the bare word, so it needs no catalogue and no chosen category.
    EXPECT_EQ(DBFlashcards::Slug("Underground train"), "underground-train");
}

TEST_F(CatalogueTest, NoWordRepeatsInsideACategory) {
    for (int category = 0; category < DBFlashcards::MAX; ++category) {
        // A fresh set for each category: "Pepper" may stand in both the food and the fruit and
        // vegetable lists, but not twice in one of them. insert() reports false in its second
        // member when the word was already there.
        std::set<std::string> seen;
        const DBFlashcards db = build(category);
        for (const Flashcard& card : db.GetDB())
            EXPECT_TRUE(seen.insert(card.text).second) << card.text << " twice in " << kFolders[category];
    }
}

TEST_F(CatalogueTest, MissingKeysGiveNothing) {
    const DBFlashcards db = build(DBFlashcards::ZODIAC);
    // The zodiac has indices 0 to 11, so 12 is the first one past the end; -1 and 1000 cover a
    // negative index and one far outside.
    for (int index : {12, -1, 1000}) {
        EXPECT_EQ(db.GetImage(index), std::nullopt) << index;
        EXPECT_EQ(db.GetText(index), std::nullopt) << index;
        EXPECT_EQ(db.GetSound(index), std::nullopt) << index;
    }
}

TEST_F(CatalogueTest, AnIndexOutsideTheMenuGivesTheAnimals) {
    // Valid categories run from 0 to 9, which makes 10 the first one outside. The fallback has to
    // hold in both views, so the list and the indexed getters are checked separately.
    for (int index : {10, -1, 1 << 30}) {
        const DBFlashcards db = build(index);
        EXPECT_EQ(db.GetDB().size(), 50u) << index;
        EXPECT_EQ(db.GetText(0), "Anteater") << index;
        EXPECT_EQ(db.GetText(49), "Whale") << index;
        EXPECT_EQ(db.GetText(50), std::nullopt) << index;
    }
}

TEST_F(CatalogueTest, GetDBFollowsTheStateWhileTheIndexStaysWithTheBuild) {
    // The catalogue has two views: GetText() uses the index made at construction, while GetDB()
    // picks its list from the current FlashcardsMenuIndex. After the switch to sport the same
    // object gives 20 cards through GetDB() but still 50 animal words through GetText().
    const DBFlashcards db = build(DBFlashcards::ANIMAL);
    Game::instance->FlashcardsMenuIndex = DBFlashcards::SPORT;
    ASSERT_EQ(db.GetDB().size(), 20u);
    EXPECT_EQ(db.GetDB().front().text, "American football");
    EXPECT_EQ(db.GetText(0), "Anteater");
    EXPECT_EQ(db.GetText(49), "Whale");
    EXPECT_EQ(db.GetText(50), std::nullopt);
    // Back again: both views agree once more.
    Game::instance->FlashcardsMenuIndex = DBFlashcards::ANIMAL;
    EXPECT_EQ(db.GetDB().size(), 50u);
}

TEST(CatalogueAssets, EveryPictureAndRecordingLoadsFromTheResources) {
    apptest::TempDir data;
    // Loading needs a running engine, so this test starts the whole app instead of using the
    // fixture. The temporary directory is declared first and is therefore destroyed after the app
    // that uses it.
    apptest::HeadlessApp app(data.path());
    engine::Resources& resources = app.engine().resources();
    int cards = 0;
    for (int category = 0; category < DBFlashcards::MAX; ++category) {
        Game::Instance().FlashcardsMenuIndex = category;
        // Built anew in each round, after the index is set, so that the list belongs to this
        // category.
        const DBFlashcards db;
        for (const Flashcard& card : db.GetDB()) {
            ++cards;
            const auto sprite = resources.load<engine::Sprite>(card.image);
            // The pointer is tested first, so a picture that fails to load is reported by its path
            // and the loop goes on to the next card.
            EXPECT_TRUE(sprite && sprite->width() > 0 && sprite->height() > 0) << card.image;
            const auto clip = resources.load<engine::AudioClip>(card.sound);
            EXPECT_TRUE(clip && clip->length() > 0.1f) << card.sound;
        }
    }
    // Without this count, empty lists would let the test pass without loading anything.
    EXPECT_EQ(cards, 379);
}
