// Playing the real app from the keyboard, driven headless through its automation: the number
// keys that answer the quiz, the back keys of each screen, and the panels that take those keys
// from the screen under them.
#include "app_steps.h"
#include "driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#ifdef FLASHCARDS_BINARY

namespace {

using e2e::app_config;
using e2e::home_tiles;
using e2e::label_in;
using e2e::ok;
using e2e::root_named;
using e2e::sprite_at;
using e2e::text_at;
using nlohmann::json;

std::string slug(std::string word) {
    for (char& c : word)
        c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

std::size_t count_lines(const std::string& log, const std::string& line) {
    std::size_t n = 0;
    const std::string text = "\n" + log;
    const std::string needle = "\n" + line + "\n";
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size() - 1))
        ++n;
    return n;
}

void open_quiz(e2e::Driver& app, int category) {
    ok(app, "frames 2");
    ok(app, std::string("tap ") + home_tiles + "[" + std::to_string(category) + "]");
    ok(app, "tap Canvas/ButtonBar/BtnQuiz");
    ok(app, "frames 2");
    ASSERT_EQ(ok(app, "dump").value("scene", ""), "Quiz");
}

// The answers' words as a reader meets them on the screen: by rows from the top, then left to
// right, from the rectangles the dump gives (screen pixels, y down).
std::vector<std::string> answers_in_reading_order(const json& dump) {
    struct Answer {
        double top, left;
        std::string word;
    };
    std::vector<Answer> shown;
    if (const json* buttons = e2e::find_in_dump(dump, "Canvas/Answers"))
        for (const json& button : buttons->at("children")) {
            const json& r = button.at("rect");
            shown.push_back({r[1].get<double>(), r[0].get<double>(), label_in(button)});
        }
    std::sort(shown.begin(), shown.end(), [](const Answer& a, const Answer& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    std::vector<std::string> words;
    for (const Answer& a : shown)
        words.push_back(a.word);
    return words;
}

// The key (1-4) of the right answer to the question on screen, or of a wrong one.
int key_of_answer(const json& dump, bool right) {
    const std::string picture = sprite_at(dump, "Canvas/Card/ImgQuiz");
    const std::string card = picture.substr(picture.rfind('/') + 1);
    const std::vector<std::string> words = answers_in_reading_order(dump);
    EXPECT_EQ(words.size(), 4u);
    for (std::size_t i = 0; i < words.size(); ++i)
        if ((slug(words[i]) == card) == right)
            return static_cast<int>(i) + 1;
    ADD_FAILURE() << "no fitting answer for " << card;
    return 1;
}

} // namespace

TEST(AppKeys, AWholeQuizAnsweredWithNumberKeysCountsAsTapsDo) {
    e2e::Driver app(app_config());
    open_quiz(app, 6); // the zodiac signs: 12 questions
    for (int i = 0; i < 12; ++i) {
        const json dump = ok(app, "dump");
        ASSERT_EQ(text_at(dump, "Canvas/Status/Progress/TxtProgress"), std::to_string(i + 1) + " / 12");
        // Every third answer is wrong; the keypad answers the odd questions.
        const int key = key_of_answer(dump, i % 3 != 2);
        ok(app, std::string("key ") + (i % 2 ? "kp" : "") + std::to_string(key));
        // Keys with no answer behind them do nothing.
        if (i == 0) {
            ok(app, "key 5");
            ok(app, "key kp9");
            EXPECT_EQ(text_at(ok(app, "dump"), "Canvas/Status/Progress/TxtProgress"), "2 / 12");
        }
    }
    EXPECT_EQ(count_lines(app.log(), "correct"), 8u) << app.log();
    EXPECT_EQ(count_lines(app.log(), "wrong"), 4u) << app.log();
    // The rate-us prompt is counted for every answer but the last, as for taps.
    EXPECT_EQ(ok(app, "prefs").at("prefs").value("KEY_RATE_US_COUNT", -1), 11);
    ok(app, "wait 0.5");
    json dump = ok(app, "dump");
    ASSERT_NE(root_named(dump, "UIQuizGameEnd"), nullptr) << app.log();
    EXPECT_EQ(text_at(dump, "UIQuizGameEnd/Panel/TxtScore"), "8/12");

    // Under the result panel the number keys and the back key leave the quiz alone.
    for (const char* key : {"1", "kp2", "escape", "backspace"})
        ok(app, std::string("key ") + key);
    ok(app, "frames 2");
    dump = ok(app, "dump");
    EXPECT_EQ(dump.value("scene", ""), "Quiz");
    EXPECT_NE(root_named(dump, "UIQuizGameEnd"), nullptr);
    EXPECT_EQ(count_lines(app.log(), "correct") + count_lines(app.log(), "wrong"), 12u);
}

TEST(AppKeys, EachBackKeyIsTheBackButtonOfTheFlashcardsAndQuizScreensButNotOfHome) {
    for (const char* back : {"escape", "backspace", "alt+left"}) {
        SCOPED_TRACE(back);
        e2e::Driver app(app_config());
        open_quiz(app, 3);
        const std::string key = std::string("key ") + back;
        ok(app, key);
        ok(app, "frames 2");
        EXPECT_EQ(ok(app, "dump").value("scene", ""), "Flashcards");
        ok(app, key);
        ok(app, "frames 2");
        EXPECT_EQ(ok(app, "dump").value("scene", ""), "Home");
        // Home has no back: Exit stays a button.
        ok(app, key);
        ok(app, "frames 5");
        EXPECT_EQ(ok(app, "dump").value("scene", ""), "Home");
        EXPECT_TRUE(app.running());
    }
}

TEST(AppKeys, TheRateUsPromptTakesTheKeysFromTheQuizUnderIt) {
    e2e::Driver app(app_config());
    ok(app, "set-pref KEY_RATE_US_COUNT 19");
    open_quiz(app, 6);
    ok(app, "key " + std::to_string(key_of_answer(ok(app, "dump"), true)));
    ok(app, "wait 0.5");
    json dump = ok(app, "dump");
    ASSERT_NE(root_named(dump, "UIRateUs"), nullptr) << app.log();
    EXPECT_EQ(text_at(dump, "Canvas/Status/Progress/TxtProgress"), "2 / 12");

    ok(app, "key 1");
    ok(app, "frames 2");
    EXPECT_EQ(text_at(ok(app, "dump"), "Canvas/Status/Progress/TxtProgress"), "2 / 12") << "no answer under the prompt";
    // The back key closes the prompt alone; the next one leaves the quiz.
    ok(app, "key backspace");
    ok(app, "wait 0.5");
    dump = ok(app, "dump");
    EXPECT_EQ(root_named(dump, "UIRateUs"), nullptr);
    EXPECT_EQ(dump.value("scene", ""), "Quiz");
    ok(app, "key 2");
    EXPECT_EQ(text_at(ok(app, "dump"), "Canvas/Status/Progress/TxtProgress"), "3 / 12");
    ok(app, "key escape");
    ok(app, "frames 2");
    EXPECT_EQ(ok(app, "dump").value("scene", ""), "Flashcards");
}

TEST(AppKeys, TheAutomationNamesEveryKeyTheAppUsesAndNoOther) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    for (const char* key : {"tab", "shift+tab", "return", "space", "left", "right", "up", "down", "1", "9", "kp1", "kp9"})
        ok(app, std::string("key ") + key);
    for (const char* key : {"0", "kp0", "f1", "alt+right", "10", "Tab"}) {
        const json reply = app.send(std::string("key ") + key);
        EXPECT_EQ(reply.value("ok", true), false) << key;
        EXPECT_NE(reply.value("error", "").find("kp1-kp9"), std::string::npos) << reply.dump();
    }
    EXPECT_EQ(ok(app, "dump").value("scene", ""), "Home");
}

#endif
