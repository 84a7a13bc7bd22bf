// What the real app remembers of each card, driven headless as a child plays: the grading of a
// quiz's answers in the preference file, the stars of a category, and the preference files of
// older versions and damaged ones.
#include "app_steps.h"
#include "driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifdef FLASHCARDS_BINARY

namespace {

using e2e::answer;
using e2e::app_config;
using e2e::ok;
using e2e::open_quiz;
using nlohmann::json;

const std::vector<std::string> zodiac{"aquarius", "aries",  "cancer",      "capricorn", "gemini", "leo",
                                      "libra",    "pisces", "sagittarius", "scorpio",   "taurus", "virgo"};

// Every stored key with its value, as the app reports them.
std::map<std::string, int> prefs_of(e2e::Driver& app) {
    std::map<std::string, int> values;
    const json reply = ok(app, "prefs");
    for (const auto& [key, value] : reply.at("prefs").items())
        values[key] = value.get<int>();
    return values;
}

// The zodiac's card levels in `prefs`, in catalogue order; 0 for a card never met.
std::vector<int> zodiac_levels(const std::map<std::string, int>& prefs) {
    std::vector<int> levels;
    for (const std::string& card : zodiac) {
        const auto it = prefs.find("CARD_Zodiac_" + card);
        levels.push_back(it == prefs.end() ? 0 : it->second);
    }
    return levels;
}

// The preference file on disk, parsed.
json file_of(e2e::Driver& app) {
    std::ifstream in(app.data_dir() / "prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// Plays a whole zodiac round on screen, answering question i wrongly where `wrong` holds i, then
// waits for the result panel.
void play_zodiac(e2e::Driver& app, const std::set<int>& wrong) {
    for (int i = 0; i < static_cast<int>(zodiac.size()); ++i)
        EXPECT_EQ(answer(app, !wrong.contains(i)), zodiac[static_cast<std::size_t>(i)]);
    ok(app, "wait 0.5");
}

// The words and pictures of the result panel's missed cards, in order.
std::vector<std::string> missed_words(const json& dump) {
    std::vector<std::string> words;
    if (const json* content = e2e::find_in_dump(dump, "UIQuizGameEnd/Panel/MissedCards/Viewport/Content"))
        for (const json& tile : content->at("children")) {
            EXPECT_EQ(e2e::sprite_in(tile), "Flashcards/Zodiac/" + e2e::slug(e2e::label_in(tile)));
            words.push_back(e2e::label_in(tile));
        }
    return words;
}

bool active_at(const json& dump, const std::string& path) {
    const json* node = e2e::find_in_dump(dump, path);
    return node && node->value("active", false);
}

void replay(e2e::Driver& app) {
    ok(app, "tap UIQuizGameEnd/Panel/BtnRePlay");
    ok(app, "wait 0.5");
}

} // namespace

TEST(AppLearning, AQuizGradesEveryCardAndTheStarsOnlyGoUp) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    ok(app, "set-pref KEY_ALREADY_RATE_US 1"); // four rounds count enough answers for the prompt
    open_quiz(app, 6);
    EXPECT_EQ(zodiac_levels(prefs_of(app)), std::vector<int>(12, 0)) << "nothing met before the first answer";

    // Round 1: Aries, Leo and Taurus missed. The nine others were met for the first time and
    // answered rightly: known. 9 of 12 known is past two thirds.
    play_zodiac(app, {1, 5, 10});
    std::map<std::string, int> prefs = prefs_of(app);
    EXPECT_EQ(zodiac_levels(prefs), (std::vector<int>{3, 1, 3, 3, 3, 1, 3, 3, 3, 3, 1, 3}));
    EXPECT_EQ(prefs["STARS_6"], 2);
    for (const auto& [key, value] : prefs)
        EXPECT_TRUE(key.starts_with("CARD_Zodiac_") || key == "STARS_6" || key.starts_with("KEY_")) << key;
    // What the app reports is what is on disk.
    const json file = file_of(app);
    EXPECT_EQ(file.value("CARD_Zodiac_aries", -1), 1);
    EXPECT_EQ(file.value("CARD_Zodiac_virgo", -1), 3);
    EXPECT_EQ(file.value("STARS_6", -1), 2);
    json dump = ok(app, "dump");
    EXPECT_EQ(missed_words(dump), (std::vector<std::string>{"Aries", "Leo", "Taurus"}));
    EXPECT_EQ(e2e::text_at(dump, "UIQuizGameEnd/Panel/BtnPractise/Label"), "Practise the 3 you missed");

    // Round 2, all right: the three missed are right once since their miss, the rest stay known.
    replay(app);
    play_zodiac(app, {});
    prefs = prefs_of(app);
    EXPECT_EQ(zodiac_levels(prefs), (std::vector<int>{3, 2, 3, 3, 3, 2, 3, 3, 3, 3, 2, 3}));
    EXPECT_EQ(prefs["STARS_6"], 2);
    // Nothing missed: the panel as it always was.
    dump = ok(app, "dump");
    EXPECT_FALSE(active_at(dump, "UIQuizGameEnd/Panel/MissedCards"));
    EXPECT_FALSE(active_at(dump, "UIQuizGameEnd/Panel/BtnPractise"));
    EXPECT_FALSE(active_at(dump, "UIQuizGameEnd/Panel/TxtKnown"));
    EXPECT_EQ(e2e::sprite_at(dump, "UIQuizGameEnd/Panel/Picture/ImageTitle"), "Flashcards/Zodiac/aquarius");

    // Round 3, all right: everything known, the third star.
    replay(app);
    play_zodiac(app, {});
    prefs = prefs_of(app);
    EXPECT_EQ(zodiac_levels(prefs), std::vector<int>(12, 3));
    EXPECT_EQ(prefs["STARS_6"], 3);

    // Round 4, all wrong: every card missed, and the stars stay.
    replay(app);
    play_zodiac(app, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    prefs = prefs_of(app);
    EXPECT_EQ(zodiac_levels(prefs), std::vector<int>(12, 1));
    EXPECT_EQ(prefs["STARS_6"], 3);
    EXPECT_EQ(prefs.count("STARS_0"), 0u) << "other categories are untouched";

    // All twelve listed (the strip scrolls), and a practice round of the first ten.
    dump = ok(app, "dump");
    EXPECT_EQ(missed_words(dump).size(), 12u);
    const json* strip = e2e::find_in_dump(dump, "UIQuizGameEnd/Panel/MissedCards/Viewport");
    const json* content = e2e::find_in_dump(dump, "UIQuizGameEnd/Panel/MissedCards/Viewport/Content");
    ASSERT_TRUE(strip && content);
    EXPECT_GT(content->at("rect")[2].get<double>(), strip->at("rect")[2].get<double>() * 2);
    EXPECT_EQ(e2e::text_at(dump, "UIQuizGameEnd/Panel/BtnPractise/Label"), "Practise the 10 you missed");
    // A tap on the last card (scrolled into view first) says its word and counts no interaction
    // towards the rate-us prompt, even while the prompt is still to come.
    ok(app, "set-pref KEY_ALREADY_RATE_US 0");
    const int counted = prefs_of(app)["KEY_RATE_US_COUNT"];
    EXPECT_EQ(
        ok(app, "tap UIQuizGameEnd/Panel/MissedCards/Viewport/Content/MissedCard[11]").value("tapped", ""),
        "UIQuizGameEnd/Panel/MissedCards/Viewport/Content/MissedCard[11]");
    ok(app, "frames 2");
    EXPECT_EQ(prefs_of(app)["KEY_RATE_US_COUNT"], counted);
    EXPECT_TRUE(active_at(ok(app, "dump"),
                          "UIQuizGameEnd/Panel/MissedCards/Viewport/Content/MissedCard[11]/Card/Speaker"))
        << "its word plays";
    ok(app, "set-pref KEY_ALREADY_RATE_US 1");
    ok(app, "tap UIQuizGameEnd/Panel/BtnPractise");
    ok(app, "wait 0.5");
    dump = ok(app, "dump");
    EXPECT_EQ(e2e::text_at(dump, "Canvas/Status/Progress/TxtProgress"), "1 / 10");
    EXPECT_EQ(e2e::text_at(dump, "Canvas/Header/Title"), "Zodiac Practice");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(answer(app, true), zodiac[static_cast<std::size_t>(i)]);
    ok(app, "wait 0.5");
    dump = ok(app, "dump");
    EXPECT_EQ(e2e::text_at(dump, "UIQuizGameEnd/Panel/TxtScore"), "10/10");
    EXPECT_EQ(e2e::text_at(dump, "UIQuizGameEnd/Panel/TxtKnown"), "Once more and they are known!")
        << "right once since a miss is not yet known";
    EXPECT_EQ(zodiac_levels(prefs_of(app)), (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1}));
}

TEST(AppLearning, APracticeRoundAsksTheMissedCardsFirstThenTheOnesRightOnce) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    ok(app, "set-pref KEY_ALREADY_RATE_US 1");
    open_quiz(app, 6);
    // Aries and Leo missed, then right in the next round (right once since the miss) while
    // Capricorn is missed.
    play_zodiac(app, {1, 5});
    replay(app);
    play_zodiac(app, {3});
    json dump = ok(app, "dump");
    EXPECT_EQ(missed_words(dump), std::vector<std::string>{"Capricorn"});
    EXPECT_EQ(e2e::text_at(dump, "UIQuizGameEnd/Panel/BtnPractise/Label"), "Practise the 1 you missed");

    const std::size_t mark = app.log().size();
    ok(app, "tap UIQuizGameEnd/Panel/BtnPractise");
    ok(app, "wait 0.5");
    dump = ok(app, "dump");
    EXPECT_EQ(e2e::root_named(dump, "UIQuizGameEnd"), nullptr);
    EXPECT_EQ(e2e::text_at(dump, "Canvas/Header/Title"), "Zodiac Practice");
    EXPECT_EQ(e2e::text_at(dump, "Canvas/Status/Progress/TxtProgress"), "1 / 3");
    EXPECT_EQ(e2e::text_at(dump, "Canvas/Status/ScoreNow/TxtScoreNow"), "Score: 0");
    EXPECT_EQ(answer(app, true), "capricorn");
    EXPECT_EQ(answer(app, false), "aries");
    EXPECT_EQ(answer(app, true), "leo");
    EXPECT_EQ(e2e::count_lines(app.log().substr(mark), "correct"), 2u);
    ok(app, "wait 0.5");
    dump = ok(app, "dump");
    EXPECT_EQ(e2e::text_at(dump, "UIQuizGameEnd/Panel/TxtScore"), "2/3");
    // Leo is known now; Capricorn is right once, Aries missed again.
    EXPECT_EQ(e2e::text_at(dump, "UIQuizGameEnd/Panel/TxtKnown"), "1 more word known!");
    EXPECT_EQ(missed_words(dump), std::vector<std::string>{"Aries"});
    EXPECT_EQ(zodiac_levels(prefs_of(app)), (std::vector<int>{3, 1, 3, 2, 3, 3, 3, 3, 3, 3, 3, 3}));

    // Practise again: Aries first, then Capricorn; all right makes Aries right once and
    // Capricorn known.
    ok(app, "tap UIQuizGameEnd/Panel/BtnPractise");
    ok(app, "wait 0.5");
    EXPECT_EQ(answer(app, true), "aries");
    EXPECT_EQ(answer(app, true), "capricorn");
    ok(app, "wait 0.5");
    dump = ok(app, "dump");
    EXPECT_EQ(e2e::text_at(dump, "UIQuizGameEnd/Panel/TxtKnown"), "1 more word known!");
    EXPECT_FALSE(active_at(dump, "UIQuizGameEnd/Panel/BtnPractise"));
    EXPECT_FALSE(active_at(dump, "UIQuizGameEnd/Panel/MissedCards"));

    // Next: the whole of the vehicles, as a quiz again.
    ok(app, "tap UIQuizGameEnd/Panel/BtnNext");
    ok(app, "wait 0.5");
    dump = ok(app, "dump");
    EXPECT_EQ(e2e::text_at(dump, "Canvas/Header/Title"), "Vehicle Quiz");
    EXPECT_EQ(e2e::text_at(dump, "Canvas/Status/Progress/TxtProgress"), "1 / 20");

    // Home: the zodiac's tile shows its two stars (11 of 12 known) and says them.
    ok(app, "tap Canvas/Header/BtnBack");
    ok(app, "frames 2");
    ok(app, "tap Canvas/Header/BtnBack");
    ok(app, "frames 3");
    dump = ok(app, "dump");
    ASSERT_EQ(dump.value("scene", ""), "Home");
    const json* content = e2e::find_in_dump(dump, e2e::content_path);
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->at("children").size(), 10u);
    for (std::size_t tile = 0; tile < 10; ++tile) {
        const json* node = &content->at("children")[tile];
        std::vector<std::string> stars;
        for (const json& part : node->at("children"))
            for (const json& row : part.at("children"))
                if (row.at("name") == "Stars")
                    for (const json& star : row.at("children"))
                        stars.push_back(star.value("sprite", ""));
        const std::string filled = "Pictures/Marks/star", outline = "Pictures/Marks/star-outline";
        const std::vector<std::string> expected = tile == 6
                                                      ? std::vector<std::string>{filled, filled, outline}
                                                      : std::vector<std::string>(3, outline);
        EXPECT_EQ(stars, expected) << "tile " << tile;
        EXPECT_EQ(node->value("caption", ""), tile == 6 ? "Zodiac, two stars of three" : "")
            << "tile " << tile;
    }
}

TEST(AppLearning, AnOldPreferenceFileGainsTheProgressKeysAndKeepsItsValues) {
    const std::filesystem::path folder = e2e::Driver::make_temp_folder();
    std::filesystem::create_directories(folder / "data");
    // What an earlier version wrote, and a key of a later one this version does not know.
    std::ofstream(folder / "data" / "prefs.json")
        << R"({"KEY_BG_MUSIC": 0, "KEY_SOUND_EFFECT": 1, "KEY_RATE_US_COUNT": 7, "KEY_FROM_A_LATER_VERSION": 42})";
    e2e::Driver app(app_config(), folder);
    open_quiz(app, 6);
    play_zodiac(app, {0});
    const json file = file_of(app);
    EXPECT_EQ(file.value("KEY_BG_MUSIC", -1), 0);
    EXPECT_EQ(file.value("KEY_SOUND_EFFECT", -1), 1);
    EXPECT_EQ(file.value("KEY_RATE_US_COUNT", -1), 7 + 11) << "the quiz's own counting goes on";
    EXPECT_EQ(file.value("KEY_FROM_A_LATER_VERSION", -1), 42);
    EXPECT_EQ(file.value("CARD_Zodiac_aquarius", -1), 1);
    EXPECT_EQ(file.value("CARD_Zodiac_aries", -1), 3);
    EXPECT_EQ(file.value("STARS_6", -1), 2);
}

TEST(AppLearning, ATruncatedFileKeepsTheProgressItStillHolds) {
    const std::filesystem::path folder = e2e::Driver::make_temp_folder();
    std::filesystem::create_directories(folder / "data");
    // Cut off in the middle of a write: the last pair lost its closing brace and digits.
    std::ofstream(folder / "data" / "prefs.json")
        << R"({"CARD_Animal_anteater": 1, "CARD_Zodiac_leo": 3, "KEY_BG_MUSIC": 0, "STARS_6": 1, "CARD_Zodiac_virgo": 2, "CARD_Zodiac_aries": 3)";
    {
        e2e::Driver app(app_config(), folder);
        app.keep_folder();
        ok(app, "frames 2");
        std::map<std::string, int> prefs = prefs_of(app);
        const std::map<std::string, int> salvaged{{"CARD_Animal_anteater", 1},
                                                  {"CARD_Zodiac_leo", 3},
                                                  {"KEY_BG_MUSIC", 0},
                                                  {"STARS_6", 1},
                                                  {"CARD_Zodiac_virgo", 2}};
        for (const auto& [key, value] : salvaged)
            EXPECT_EQ(prefs.contains(key) ? prefs.at(key) : -1, value) << key << "\n" << app.log();
        EXPECT_EQ(prefs.count("CARD_Zodiac_aries"), 0u) << "a number cut off may have lost digits";
        // Playing on writes a whole file again, with what was salvaged.
        open_quiz(app, 6);
        EXPECT_EQ(answer(app, true), "aquarius");
        ok(app, "quit");
        app.finish();
    }
    std::ifstream in(folder / "data" / "prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    const json file = json::parse(text.str());
    EXPECT_EQ(file.value("CARD_Animal_anteater", -1), 1);
    EXPECT_EQ(file.value("CARD_Zodiac_leo", -1), 3);
    EXPECT_EQ(file.value("CARD_Zodiac_virgo", -1), 2);
    EXPECT_EQ(file.value("CARD_Zodiac_aquarius", -1), 3);
    EXPECT_EQ(file.value("STARS_6", -1), 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "prefs.json.corrupt"));
    std::filesystem::remove_all(folder);
}

TEST(AppLearning, TheMissedCardsAndThePractiseButtonAreReachedByKeys) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    open_quiz(app, 6);
    play_zodiac(app, {2, 7});
    // Focus stays inside the panel and reaches each missed card and the practise button.
    std::set<std::string> reached;
    for (int i = 0; i < 12; ++i) {
        ok(app, "key tab");
        const std::string focus = e2e::focus_of(ok(app, "dump"));
        EXPECT_TRUE(focus.starts_with("UIQuizGameEnd/Panel/")) << focus;
        reached.insert(focus);
    }
    const std::string cards = "UIQuizGameEnd/Panel/MissedCards/Viewport/Content/MissedCard";
    for (const std::string& path : {cards, cards + "[1]", std::string("UIQuizGameEnd/Panel/BtnPractise")})
        EXPECT_TRUE(reached.contains(path)) << path;
    // Return on a card says its word; the panel stays.
    e2e::press_until_focus(app, "tab", cards + "[1]");
    ok(app, "key return");
    ok(app, "frames 2");
    json dump = ok(app, "dump");
    EXPECT_TRUE(active_at(dump, cards + "[1]/Card/Speaker"));
    EXPECT_NE(e2e::root_named(dump, "UIQuizGameEnd"), nullptr);
    // Return on the practise button starts the round of the two.
    e2e::press_until_focus(app, "tab", "UIQuizGameEnd/Panel/BtnPractise");
    ok(app, "key return");
    ok(app, "wait 0.5");
    dump = ok(app, "dump");
    EXPECT_EQ(e2e::root_named(dump, "UIQuizGameEnd"), nullptr);
    EXPECT_EQ(e2e::text_at(dump, "Canvas/Status/Progress/TxtProgress"), "1 / 2");
    EXPECT_EQ(answer(app, true), "cancer");
    EXPECT_EQ(answer(app, true), "pisces");
}

#endif
