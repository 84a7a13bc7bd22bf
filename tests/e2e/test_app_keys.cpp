// Playing the real app from the keyboard, driven headless through its automation: the number
// keys that answer the quiz, the back keys (which leave the screens alone), and the panels that
// take those keys from the screen under them.
#include "app_steps.h"
#include "driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#ifdef FLASHCARDS_BINARY

namespace {

using e2e::app_config;
using e2e::count_lines;
using e2e::focus_of;
using e2e::home_tiles;
using e2e::label_in;
using e2e::ok;
using e2e::open_quiz;
using e2e::press_until_focus;
using e2e::root_named;
using e2e::roots_named;
using e2e::slug;
using e2e::sprite_at;
using e2e::text_at;
using nlohmann::json;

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

struct Box {
    double x, y, w, h;
};
Box rect_of(const json& dump, const std::string& path) {
    const json* node = e2e::find_in_dump(dump, path);
    EXPECT_NE(node, nullptr) << path;
    if (!node)
        return {};
    const json& r = node->at("rect");
    return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

// The buttons directly under `parent` in the dump, left to right.
std::vector<std::string> buttons_left_to_right(const json& dump, const std::string& parent) {
    std::vector<std::pair<double, std::string>> found;
    if (const json* node = e2e::find_in_dump(dump, parent))
        for (const json& child : node->at("children"))
            if (child.value("active", false) && child.contains("pressed"))
                found.push_back({child.at("rect")[0].get<double>(), child.at("path").get<std::string>()});
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (const auto& f : found)
        paths.push_back(f.second);
    return paths;
}

// Presses `key` from where focus is until it comes back there (at most 40 times); the paths it
// went through on the way, each checked to show inside the scroll view when it is in it.
std::vector<std::string> focus_round(e2e::Driver& app, const std::string& key) {
    const std::string start = focus_of(ok(app, "dump"));
    std::vector<std::string> round;
    for (int i = 0; i < 40; ++i) {
        ok(app, "key " + key);
        const json dump = ok(app, "dump");
        const std::string at = focus_of(dump);
        if (at == start)
            return round;
        round.push_back(at);
        if (at.starts_with("Canvas/Scroll View/")) {
            const Box view = rect_of(dump, "Canvas/Scroll View"), r = rect_of(dump, at);
            EXPECT_TRUE(r.y >= view.y - 1 && r.y + r.h <= view.y + view.h + 1) << at << " scrolled into view";
        }
    }
    ADD_FAILURE() << key << " never came back to " << start;
    return round;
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

// The back keys on each screen with nothing open over it: the screen stays as it was, and no
// full-screen ad comes (the ads have fill, and a wait has passed, so a Back would bring one).
// Back stays a button, which Tab reaches and Return presses.
TEST(AppKeys, OnTheScreensThemselvesEachBackKeyDoesNothing) {
    struct Row {
        const char* screen;
        const char* back_to; // where the Back button goes, "" for none
    };
    for (const Row row : {Row{"Home", ""}, Row{"Flashcards", "Home"}, Row{"Quiz", "Flashcards"}}) {
        SCOPED_TRACE(row.screen);
        e2e::Driver app(app_config("all"));
        ok(app, "frames 2");
        ok(app, "wait 1.2");
        if (row.screen != std::string("Home"))
            ok(app, std::string("tap ") + home_tiles + "[3]");
        if (row.screen == std::string("Quiz"))
            ok(app, "tap Canvas/ButtonBar/BtnQuiz");
        ok(app, "frames 2");
        json before = ok(app, "dump");
        ASSERT_EQ(before.value("scene", ""), row.screen);
        const std::string progress = text_at(before, "Canvas/Status/Progress/TxtProgress");
        for (const char* back : {"escape", "backspace", "alt+left"}) {
            SCOPED_TRACE(back);
            ok(app, std::string("key ") + back);
            ok(app, "frames 5");
            const json dump = ok(app, "dump");
            EXPECT_EQ(dump.value("scene", ""), row.screen);
            for (const char* ad : {"AdInterstitial", "AdPlacement"})
                EXPECT_EQ(roots_named(dump, ad), 0u) << ad;
            EXPECT_EQ(text_at(dump, "Canvas/Status/Progress/TxtProgress"), progress);
            EXPECT_TRUE(app.running());
        }
        if (*row.back_to == '\0')
            continue;
        press_until_focus(app, "tab", "Canvas/Header/BtnBack");
        ok(app, "key return");
        ok(app, "frames 2");
        const json dump = ok(app, "dump");
        EXPECT_EQ(dump.value("scene", ""), row.back_to);
        EXPECT_EQ(roots_named(dump, "AdInterstitial"), 1u) << "the button's own interstitial";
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
    EXPECT_EQ(text_at(ok(app, "dump"), "Canvas/Status/Progress/TxtProgress"), "2 / 12")
        << "no answer under the prompt";
    // The back key closes the prompt; the next one leaves the quiz alone.
    ok(app, "key backspace");
    ok(app, "wait 0.5");
    dump = ok(app, "dump");
    EXPECT_EQ(root_named(dump, "UIRateUs"), nullptr);
    EXPECT_EQ(dump.value("scene", ""), "Quiz");
    ok(app, "key 2");
    EXPECT_EQ(text_at(ok(app, "dump"), "Canvas/Status/Progress/TxtProgress"), "3 / 12");
    ok(app, "key escape");
    ok(app, "frames 2");
    dump = ok(app, "dump");
    EXPECT_EQ(dump.value("scene", ""), "Quiz");
    EXPECT_EQ(text_at(dump, "Canvas/Status/Progress/TxtProgress"), "3 / 12");
}

TEST(AppKeys, ArrowsChooseACategoryAndReturnPlaysACardScrolledIntoView) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    json dump = ok(app, "dump");
    EXPECT_EQ(focus_of(dump), "");
    EXPECT_FALSE(dump.value("focus_ring", true)) << "no ring before a key is used";

    dump = press_until_focus(app, "down", home_tiles);
    EXPECT_TRUE(dump.value("focus_ring", false));
    const std::string first = focus_of(dump);
    const Box a = rect_of(dump, first);
    // Right: the next tile of the same row; down: the tile below it; left: back along the row.
    ok(app, "key right");
    dump = ok(app, "dump");
    const Box b = rect_of(dump, focus_of(dump));
    EXPECT_NE(focus_of(dump), first);
    EXPECT_NEAR(b.y, a.y, 1.0);
    EXPECT_GT(b.x, a.x);
    ok(app, "key down");
    dump = ok(app, "dump");
    const std::string below = focus_of(dump);
    const Box c = rect_of(dump, below);
    EXPECT_NEAR(c.x, b.x, 1.0);
    EXPECT_GT(c.y, b.y);
    EXPECT_TRUE(below.starts_with(home_tiles)) << below;
    // From the end of a row Right goes nowhere (not down to the buttons under the grid).
    ok(app, "key right");
    EXPECT_EQ(focus_of(ok(app, "dump")), below);
    const std::string caption = label_in(*e2e::find_in_dump(dump, below));

    ok(app, "key return");
    ok(app, "frames 2");
    dump = ok(app, "dump");
    ASSERT_EQ(dump.value("scene", ""), "Flashcards");
    EXPECT_EQ(text_at(dump, "Canvas/Header/Title"), caption);

    // Down through the cards: the focused one is always scrolled into the grid's viewport.
    dump = press_until_focus(app, "down", e2e::card_path);
    const Box view = rect_of(dump, "Canvas/Scroll View");
    for (int i = 0; i < 6; ++i)
        ok(app, "key down");
    ok(app, "frames 30");
    dump = ok(app, "dump");
    const std::string card = focus_of(dump);
    ASSERT_TRUE(card.starts_with(e2e::card_path)) << card;
    const Box r = rect_of(dump, card);
    EXPECT_GE(r.y, view.y - 1);
    EXPECT_LE(r.y + r.h, view.y + view.h + 1);
    EXPECT_GT(r.y + r.h, 1280.0 / 2) << "six rows down the card lies low in the grid";

    // Return plays it as a tap does: the click and the word, and one count towards rate-us.
    ok(app, "key return");
    dump = ok(app, "dump");
    EXPECT_EQ(roots_named(dump, "EffectAudio"), 2u) << "the click and the word";
    EXPECT_EQ(ok(app, "prefs").at("prefs").value("KEY_RATE_US_COUNT", -1), 1);

    // A press or the wheel hides the ring and leaves focus where it was. The next key only shows
    // the ring again, scrolled into view: neither Space nor an arrow acts on a focus not seen.
    const auto rate_us_count = [&] { return ok(app, "prefs").at("prefs").value("KEY_RATE_US_COUNT", -1); };
    for (const char* hide : {"drag 360 800 360 700", "wheel 360 700 3"}) {
        SCOPED_TRACE(hide);
        ok(app, hide);
        dump = ok(app, "dump");
        EXPECT_FALSE(dump.value("focus_ring", true));
        EXPECT_EQ(focus_of(dump), card);
        ok(app, "wait 0.5");
        for (const char* key : {"space", "left"}) {
            ok(app, std::string("key ") + key);
            dump = ok(app, "dump");
            EXPECT_TRUE(dump.value("focus_ring", false)) << key;
            EXPECT_EQ(focus_of(dump), card) << key;
            EXPECT_EQ(rate_us_count(), 1) << key << " played nothing";
            ok(app, "wheel 360 700 3");
        }
    }
    ok(app, "key return");
    ok(app, "frames 30");
    dump = ok(app, "dump");
    const Box shown = rect_of(dump, card);
    EXPECT_GE(shown.y, view.y - 1) << "the wheel scrolled it away; the key brought it back";
    EXPECT_LE(shown.y + shown.h, view.y + view.h + 1);
    ok(app, "key return");
    EXPECT_EQ(rate_us_count(), 2) << "with the ring shown Return plays the card";
}

TEST(AppKeys, TabGoesRoundHomeInTheOrderOfItsLayoutWhateverTheScrollOfItsGrid) {
    // Unscrolled, scrolled to the middle by the wheel and by a drag: the same round, the tiles
    // between the header and the button bar in the order of the grid's content. The banner ad
    // under them is passed by, though a tap still takes it.
    for (const char* scroll : {"", "wheel 360 700 -4", "drag 360 900 360 600"}) {
        SCOPED_TRACE(*scroll ? scroll : "unscrolled");
        e2e::Driver app(app_config("banner"));
        ok(app, "frames 2");
        ok(app, "wait 1.2");
        ASSERT_NE(root_named(ok(app, "dump"), "AdBanner"), nullptr) << app.log();
        if (*scroll) {
            ok(app, scroll);
            ok(app, "wait 1");
        }
        json dump = ok(app, "dump");
        const Box view = rect_of(dump, "Canvas/Scroll View");
        const Box top_tile = rect_of(dump, home_tiles);
        if (*scroll) {
            ASSERT_LT(top_tile.y + top_tile.h, view.y) << "the first row is scrolled out above";
        }

        std::vector<std::string> order = buttons_left_to_right(dump, "Canvas/Header");
        ASSERT_GE(order.size(), 2u);
        ASSERT_EQ(order.front(), "Canvas/Header/BtnMusic");
        for (int i = 0; i < 10; ++i)
            order.push_back(std::string(home_tiles) + (i ? "[" + std::to_string(i) + "]" : ""));
        for (const std::string& b : buttons_left_to_right(dump, "Canvas/ButtonBar"))
            order.push_back(b);

        // The first key lands on the first header switch; Tab goes round from there and back.
        ok(app, "key tab");
        ASSERT_EQ(focus_of(ok(app, "dump")), order.front());
        std::vector<std::string> round = focus_round(app, "tab");
        round.insert(round.begin(), order.front());
        EXPECT_EQ(round, order);
        // Shift+Tab goes the same round backwards.
        std::vector<std::string> back = focus_round(app, "shift+tab");
        back.insert(back.begin(), order.front());
        std::reverse(back.begin() + 1, back.end());
        EXPECT_EQ(back, order);
        EXPECT_EQ(ok(app, "tap AdBanner/Strip").value("tapped", ""), "AdBanner/Strip");
    }
}

TEST(AppKeys, DownGoesThroughEveryRowOfACategorysGridBeforeLeavingItAndUpComesBack) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    ok(app, std::string("tap ") + home_tiles + "[4]"); // 20 cards: seven rows of three, two below
    ok(app, "frames 2");
    // Down the middle column, which lies over the button under the grid.
    press_until_focus(app, "down", e2e::card_path);
    ok(app, "key right");
    json dump = ok(app, "dump");
    ASSERT_EQ(focus_of(dump), std::string(e2e::card_path) + "[1]");
    const Box view = rect_of(dump, "Canvas/Scroll View");
    // The rows of the grid, top to bottom, by the tops of the cards (the same for any scroll).
    const auto row_of = [](const json& d, const std::string& card) {
        std::vector<double> tops;
        for (const json& c : e2e::find_in_dump(d, "Canvas/Scroll View/Viewport/Content")->at("children"))
            tops.push_back(std::round(c.at("rect")[1].get<double>()));
        std::sort(tops.begin(), tops.end());
        tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
        const double top = std::round(rect_of(d, card).y);
        EXPECT_EQ(tops.size(), 7u);
        return static_cast<int>(std::find(tops.begin(), tops.end(), top) - tops.begin());
    };
    ASSERT_EQ(row_of(dump, focus_of(dump)), 0);
    const Box last_shown = rect_of(dump, std::string(e2e::card_path) + "[17]");
    ASSERT_GT(last_shown.y + last_shown.h, view.y + view.h) << "the lower rows start out of sight";

    // Each Down goes one row further, scrolled into view, down to the last; from there it leaves.
    for (int row = 1; row < 7; ++row) {
        ok(app, "key down");
        dump = ok(app, "dump");
        const std::string card = focus_of(dump);
        ASSERT_TRUE(card.starts_with(e2e::card_path)) << "row " << row << ": " << card;
        EXPECT_EQ(row_of(dump, card), row);
        const Box r = rect_of(dump, card);
        EXPECT_TRUE(r.y >= view.y - 1 && r.y + r.h <= view.y + view.h + 1) << card << " scrolled into view";
    }
    ok(app, "key down");
    EXPECT_EQ(focus_of(ok(app, "dump")), "Canvas/ButtonBar/BtnQuiz");
    // Up comes back onto the last row, then row by row to the top, and from there to the header.
    ok(app, "key up");
    dump = ok(app, "dump");
    ASSERT_TRUE(focus_of(dump).starts_with(e2e::card_path)) << focus_of(dump);
    EXPECT_EQ(row_of(dump, focus_of(dump)), 6);
    for (int row = 5; row >= 0; --row) {
        ok(app, "key up");
        dump = ok(app, "dump");
        ASSERT_TRUE(focus_of(dump).starts_with(e2e::card_path)) << "row " << row << ": " << focus_of(dump);
        EXPECT_EQ(row_of(dump, focus_of(dump)), row);
    }
    // From the top row Up leaves the grid for the back button: from the middle card, off to its
    // side, and from the first card, under it (where Down from the button comes back to).
    ok(app, "key up");
    EXPECT_EQ(focus_of(ok(app, "dump")), "Canvas/Header/BtnBack") << "from the middle card";
    ok(app, "key down");
    ASSERT_EQ(focus_of(ok(app, "dump")), e2e::card_path);
    ok(app, "key up");
    EXPECT_EQ(focus_of(ok(app, "dump")), "Canvas/Header/BtnBack");
}

TEST(AppKeys, APanelKeepsFocusInsideAndGivesItBackWhenItCloses) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    press_until_focus(app, "tab", "Canvas/ButtonBar/BtnCredits");
    ok(app, "key return");
    ok(app, "wait 0.5");
    json dump = ok(app, "dump");
    ASSERT_NE(root_named(dump, "UICredits"), nullptr);
    EXPECT_EQ(focus_of(dump), "UICredits/Panel/BtnCloseMenu") << "its first button";
    for (const char* key : {"tab", "shift+tab", "down", "left", "tab"}) {
        ok(app, std::string("key ") + key);
        EXPECT_TRUE(focus_of(ok(app, "dump")).starts_with("UICredits/")) << key;
    }
    ok(app, "key escape");
    ok(app, "wait 0.5");
    dump = ok(app, "dump");
    EXPECT_EQ(root_named(dump, "UICredits"), nullptr);
    EXPECT_EQ(focus_of(dump), "Canvas/ButtonBar/BtnCredits") << "back where it was";
    EXPECT_TRUE(dump.value("focus_ring", false));

    // Return on the focused close button closes the panel as its tap does.
    ok(app, "key return");
    ok(app, "wait 0.5");
    ASSERT_NE(root_named(ok(app, "dump"), "UICredits"), nullptr);
    ok(app, "key return");
    ok(app, "wait 0.5");
    dump = ok(app, "dump");
    EXPECT_EQ(root_named(dump, "UICredits"), nullptr);
    EXPECT_EQ(focus_of(dump), "Canvas/ButtonBar/BtnCredits");
}

TEST(AppKeys, AFullScreenAdsCloseButtonTakesFocusOnceItShowsAndGivesItBackWhenTheAdCloses) {
    e2e::Driver app(app_config("interstitial"));
    ok(app, "frames 2");
    ok(app, "wait 1.2"); // the interstitial has loaded
    open_quiz(app, 6);
    press_until_focus(app, "tab", "Canvas/Header/BtnShare");
    for (int i = 0; i < 12; ++i)
        ok(app, "key " + std::to_string(key_of_answer(ok(app, "dump"), true)));
    ok(app, "wait 0.5");
    ASSERT_NE(root_named(ok(app, "dump"), "UIQuizGameEnd"), nullptr) << app.log();
    // Replay restarts the quiz in place and is the first chance of an interstitial.
    press_until_focus(app, "tab", "UIQuizGameEnd/Panel/BtnRePlay");
    ok(app, "key return");
    ok(app, "frames 2");
    json dump = ok(app, "dump");
    ASSERT_EQ(roots_named(dump, "AdInterstitial"), 1u) << app.log();
    ASSERT_EQ(e2e::find_in_dump(dump, "AdInterstitial/Card/BtnCloseAd"), nullptr);
    // Before its close button shows, the ad holds focus with nothing in it: no key reaches the
    // quiz below.
    for (const char* key : {"tab", "down", "return"}) {
        ok(app, std::string("key ") + key);
        EXPECT_EQ(focus_of(ok(app, "dump")), "") << key;
    }
    EXPECT_EQ(text_at(ok(app, "dump"), "Canvas/Status/Progress/TxtProgress"), "1 / 12");

    ok(app, "wait 5");
    dump = ok(app, "dump");
    ASSERT_NE(e2e::find_in_dump(dump, "AdInterstitial/Card/BtnCloseAd"), nullptr);
    EXPECT_EQ(focus_of(dump), "AdInterstitial/Card/BtnCloseAd") << "it takes focus as it shows";
    for (const char* key : {"tab", "shift+tab", "up", "left", "right"}) {
        ok(app, std::string("key ") + key);
        EXPECT_EQ(focus_of(ok(app, "dump")), "AdInterstitial/Card/BtnCloseAd") << key;
    }
    ok(app, "key return");
    ok(app, "frames 2");
    dump = ok(app, "dump");
    EXPECT_EQ(roots_named(dump, "AdInterstitial"), 0u);
    EXPECT_EQ(focus_of(dump), "Canvas/Header/BtnShare") << "back where it was before the result panel";
    EXPECT_TRUE(dump.value("focus_ring", false));
}

TEST(AppKeys, ReducedMotionFadesThePanelInPlaceAndClosesItWithTheSameEnd) {
    // The result panel's place a few frames after it opens: moving without the option, already
    // at rest with it.
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "--reduced-motion" : "full motion");
        e2e::Driver app(reduced ? app_config("none", {"--reduced-motion"}) : app_config());
        ok(app, "frames 2");
        ok(app, "tap Canvas/ButtonBar/BtnCredits");
        ok(app, "frames 4");
        const Box early = rect_of(ok(app, "dump"), "UICredits/Panel");
        ok(app, "wait 1");
        const Box rest = rect_of(ok(app, "dump"), "UICredits/Panel");
        const bool same = std::abs(early.x - rest.x) < 0.5 && std::abs(early.y - rest.y) < 0.5 &&
                          std::abs(early.w - rest.w) < 0.5 && std::abs(early.h - rest.h) < 0.5;
        EXPECT_EQ(same, reduced);
        // A tap on a button bounces it only with full motion.
        const json tapped = ok(app, "tap UICredits/Panel/BtnCloseMenu");
        const json after_tap = ok(app, "dump");
        const json* close = e2e::find_in_dump(after_tap, "UICredits/Panel/BtnCloseMenu");
        ASSERT_NE(close, nullptr) << tapped.dump();
        EXPECT_EQ(close->contains("bounce"), !reduced);
        ok(app, "wait 1");
        ASSERT_EQ(root_named(ok(app, "dump"), "UICredits"), nullptr);
        ok(app, "tap Canvas/ButtonBar/BtnCredits");
        ok(app, "wait 1");
        // Closing ends as before: the panel goes once its closing clip is over.
        ok(app, "key escape");
        ok(app, "frames 2");
        EXPECT_NE(root_named(ok(app, "dump"), "UICredits"), nullptr);
        ok(app, "wait 0.5");
        EXPECT_EQ(root_named(ok(app, "dump"), "UICredits"), nullptr);
    }
}

TEST(AppKeys, TheAutomationNamesEveryKeyTheAppUsesAndNoOther) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    // Return and Space on the music switch (not round to Exit, which would end the app).
    for (const char* key : {"tab", "tab", "shift+tab", "return", "space", "left", "right", "up", "down", "1",
                            "9", "0", "kp1", "kp9", "kp0"})
        ok(app, std::string("key ") + key);
    for (const char* key : {"f1", "alt+right", "10", "Tab"}) {
        const json reply = app.send(std::string("key ") + key);
        EXPECT_EQ(reply.value("ok", true), false) << key;
        EXPECT_NE(reply.value("error", "").find("kp0-kp9"), std::string::npos) << reply.dump();
    }
    EXPECT_TRUE(app.running());
}

#endif
