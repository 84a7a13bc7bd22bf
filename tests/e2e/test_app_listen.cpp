// Listen and find in the real app, driven headless: the asked word is spoken, four pictures of the
// category are offered, and each answer sounds, grades its card and counts as a quiz answer does.
#include "app_steps.h"
#include "driver.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#ifdef FLASHCARDS_BINARY

namespace {

using e2e::app_config;
using e2e::ok;
using e2e::root_named;
using nlohmann::json;

constexpr int zodiac = 6;
const std::vector<std::string> signs{"aquarius", "aries",  "cancer",      "capricorn", "gemini", "leo",
                                     "libra",    "pisces", "sagittarius", "scorpio",   "taurus", "virgo"};

// The word being said ("Sounds/Zodiac/aries"), or "" when none is.
std::string said(const json& dump) {
    const json* voice = root_named(dump, "CaptionAudio");
    return voice && voice->contains("audio") && voice->at("audio").value("playing", false)
               ? voice->at("audio").value("clip", "")
               : "";
}

// The pictures on the four answer buttons, in button order.
std::vector<std::string> pictures(const json& dump) {
    std::vector<std::string> shown;
    const json* answers = e2e::find_in_dump(dump, "Canvas/Answers");
    for (const json& button : answers ? answers->at("children") : json::array())
        shown.push_back(e2e::sprite_in(button));
    return shown;
}

// Taps the picture of `sign` when `right`, another one otherwise; returns the picture tapped.
std::string answer(e2e::Driver& app, const std::string& sign, bool right) {
    const std::vector<std::string> shown = pictures(ok(app, "dump"));
    for (std::size_t i = 0; i < shown.size(); ++i)
        if ((shown[i] == "Flashcards/Zodiac/" + sign) == right) {
            ok(app, "tap Canvas/Answers/BtnAnswer[" + std::to_string(i) + "]");
            return shown[i];
        }
    ADD_FAILURE() << "no picture to tap for " << sign;
    return {};
}

int stored(e2e::Driver& app, const std::string& key) {
    const json prefs = ok(app, "prefs").at("prefs");
    return prefs.value(key, -1);
}

void open_listen(e2e::Driver& app, int category) {
    ok(app, "frames 2");
    ok(app, std::string("tap ") + e2e::home_tiles + "[" + std::to_string(category) + "]");
    ok(app, "wait 0.3");
    ok(app, "tap Canvas/ButtonBar/BtnListen");
    ok(app, "frames 3");
}

} // namespace

// Each question says its card's word and shows its picture among three other distinct pictures of
// the category; Hear it again says it again; answers grade the cards, a wrong one shows the badge
// with the asked card, and the last opens the result panel, whose practice round asks the miss.
TEST(AppListen, TheWordIsSpokenAndThePictureTappedIsGraded) {
    e2e::Driver app(app_config());
    open_listen(app, zodiac);
    json dump = ok(app, "dump");
    EXPECT_EQ(dump.value("scene", ""), "Listen");
    EXPECT_EQ(said(dump), "Sounds/Zodiac/aquarius");
    const std::vector<std::string> first = pictures(dump);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 4u) << "four different pictures";
    EXPECT_EQ(std::count(first.begin(), first.end(), "Flashcards/Zodiac/aquarius"), 1);
    for (const std::string& picture : first)
        EXPECT_TRUE(picture.starts_with("Flashcards/Zodiac/")) << picture;

    answer(app, "aquarius", true);
    EXPECT_EQ(stored(app, "CARD_Zodiac_aquarius"), 3);
    ok(app, "wait 0.9");
    dump = ok(app, "dump");
    EXPECT_EQ(said(dump), "Sounds/Zodiac/aries") << "the next word, after the answer's sound";
    EXPECT_EQ(e2e::text_at(dump, "Canvas/Status/Progress/TxtProgress"), "2 / 12");

    // Said again on request, once the first saying has ended.
    ok(app, "wait 3");
    EXPECT_EQ(said(ok(app, "dump")), "");
    ok(app, "tap Canvas/Ask/BtnHearAgain");
    ok(app, "frames 1");
    EXPECT_EQ(said(ok(app, "dump")), "Sounds/Zodiac/aries");

    answer(app, "aries", false);
    ok(app, "frames 2");
    dump = ok(app, "dump");
    EXPECT_EQ(stored(app, "CARD_Zodiac_aries"), 1);
    EXPECT_EQ(e2e::text_at(dump, "Canvas/Ask/Badge/TxtWord"), "Aries") << "the badge shows the asked card";
    EXPECT_EQ(e2e::sprite_at(dump, "Canvas/Ask/Badge/Picture/ImgCard"), "Flashcards/Zodiac/aries");

    for (std::size_t i = 2; i < signs.size(); ++i)
        answer(app, signs[i], true);
    ok(app, "wait 1");
    dump = ok(app, "dump");
    ASSERT_NE(root_named(dump, "UIQuizGameEnd"), nullptr) << app.log();
    EXPECT_EQ(e2e::text_at(dump, "UIQuizGameEnd/Panel/TxtScore"), "11/12");
    // Every answer but the last counted towards the rate-us prompt, as in the quiz.
    EXPECT_EQ(stored(app, "KEY_RATE_US_COUNT"), 11);

    ok(app, "tap UIQuizGameEnd/Panel/BtnPractise");
    ok(app, "wait 0.9");
    dump = ok(app, "dump");
    EXPECT_EQ(dump.value("scene", ""), "Listen");
    EXPECT_EQ(e2e::text_at(dump, "Canvas/Status/Progress/TxtProgress"), "1 / 1");
    EXPECT_EQ(said(dump), "Sounds/Zodiac/aries");
    answer(app, "aries", true);
    EXPECT_EQ(stored(app, "CARD_Zodiac_aries"), 2);
}

// The number keys pick the pictures in reading order; the back key leaves the screen alone, as
// on the quiz screen, and the Back button goes back to the flashcards.
TEST(AppListen, NumberKeysAnswerAndBackIsAButton) {
    e2e::Driver app(app_config());
    open_listen(app, zodiac);
    const std::vector<std::string> shown = pictures(ok(app, "dump"));
    const auto right = std::find(shown.begin(), shown.end(), "Flashcards/Zodiac/aquarius") - shown.begin();
    ok(app, "key " + std::to_string(right + 1));
    ok(app, "frames 2");
    EXPECT_EQ(stored(app, "CARD_Zodiac_aquarius"), 3);
    EXPECT_EQ(e2e::count_lines(app.log(), "correct"), 1u);
    ok(app, "key escape");
    ok(app, "wait 0.5");
    EXPECT_EQ(ok(app, "dump").value("scene", ""), "Listen");
    ok(app, "tap Canvas/Header/BtnBack");
    ok(app, "wait 0.5");
    EXPECT_EQ(ok(app, "dump").value("scene", ""), "Flashcards");
}

#endif
