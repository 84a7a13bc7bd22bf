#pragma once
// Steps and readings shared by the end-to-end tests of the real app: its start-up options, a
// command that must succeed, and what a dump shows at a path.
#include "driver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace e2e {

// Where the home and flashcards screens keep their tiles, and the tiles of each.
constexpr const char* content_path = "Canvas/Scroll View/Viewport/Content";
constexpr const char* home_tiles = "Canvas/Scroll View/Viewport/Content/FlashcardMenu";
constexpr const char* card_path = "Canvas/Scroll View/Viewport/Content/FlashcardPreview";

#ifdef FLASHCARDS_BINARY
// The app headless under automation, with ads for the services that `fill` names (as
// --ad-fill), then `more` options.
inline Driver::Config app_config(const std::string& fill = "none", std::vector<std::string> more = {}) {
    Driver::Config config;
    config.binary = FLASHCARDS_BINARY;
    config.args = {"--headless", "--automation", "--ad-fill", fill};
    config.args.insert(config.args.end(), more.begin(), more.end());
    return config;
}
#endif

// "Sea cow" -> "sea-cow": how a card's word names its picture and recording.
inline std::string slug(std::string word) {
    for (char& c : word)
        c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// How many whole lines of the app's log are exactly `line` ("correct", "wrong", ...).
inline std::size_t count_lines(const std::string& log, const std::string& line) {
    std::size_t n = 0;
    std::string::size_type at = 0;
    const std::string needle = "\n" + line + "\n";
    const std::string text = "\n" + log;
    while ((at = text.find(needle, at)) != std::string::npos) {
        ++n;
        at += needle.size() - 1;
    }
    return n;
}

// How many live root objects of that name a dump shows ("EffectAudio", "UIRateUs", ...).
inline std::size_t roots_named(const nlohmann::json& dump, const std::string& name) {
    std::size_t n = 0;
    for (const nlohmann::json& root : dump.at("objects"))
        n += root.at("name") == name;
    return n;
}

// Sends a command that must succeed (a failure is reported with the reply and the app's log)
// and returns its reply.
inline nlohmann::json ok(Driver& app, const std::string& command) {
    nlohmann::json reply = app.send(command);
    EXPECT_EQ(reply.value("ok", false), true) << command << ": " << reply.dump() << "\n" << app.log();
    return reply;
}

// The path of the object that has keyboard focus in a dump, or "".
inline std::string focus_of(const nlohmann::json& dump) {
    return dump.contains("focus") && dump.at("focus").is_string() ? dump.at("focus").get<std::string>() : "";
}

// Presses `key` until focus is on an object whose path starts with `prefix` (at most 40 times);
// returns the last dump.
inline nlohmann::json press_until_focus(Driver& app, const std::string& key, const std::string& prefix) {
    nlohmann::json dump;
    for (int i = 0; i < 40; ++i) {
        ok(app, "key " + key);
        dump = ok(app, "dump");
        if (focus_of(dump).starts_with(prefix))
            return dump;
    }
    ADD_FAILURE() << "focus never reached " << prefix << " with " << key << "; it is on " << focus_of(dump);
    return dump;
}

// Home -> the category's flashcards -> the quiz.
inline void open_quiz(Driver& app, int category) {
    ok(app, "frames 2");
    ok(app, std::string("tap ") + home_tiles + "[" + std::to_string(category) + "]");
    ok(app, "tap Canvas/ButtonBar/BtnQuiz");
    ok(app, "frames 2");
    ASSERT_EQ(ok(app, "dump").value("scene", ""), "Quiz");
}

// The first root object named `name` in a dump, or null.
inline const nlohmann::json* root_named(const nlohmann::json& dump, const std::string& name) {
    for (const nlohmann::json& root : dump.at("objects"))
        if (root.at("name") == name)
            return &root;
    return nullptr;
}

// The text / picture of the object at `path` in a dump, or a note of its absence (which no
// expected value matches).
inline std::string text_at(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* node = find_in_dump(dump, path);
    return node && node->contains("text") ? node->at("text").get<std::string>()
                                          : "<no label at " + path + ">";
}
inline std::string sprite_at(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* node = find_in_dump(dump, path);
    return node && node->contains("sprite") ? node->at("sprite").get<std::string>()
                                            : "<no picture at " + path + ">";
}

// The first value of `key` ("text", "sprite") on a node or its descendants (depth-first), or "".
inline std::string first_under(const nlohmann::json& node, const char* key) {
    if (node.contains(key))
        return node.at(key).get<std::string>();
    for (const nlohmann::json& child : node.value("children", nlohmann::json::array()))
        if (std::string found = first_under(child, key); !found.empty())
            return found;
    return {};
}
inline std::string label_in(const nlohmann::json& node) {
    return first_under(node, "text");
}
inline std::string sprite_in(const nlohmann::json& node) {
    return first_under(node, "sprite");
}

// The sum the grown-up gate on screen asks ("What is A + B?"), or -1 when no gate asks one.
inline int gate_sum(const nlohmann::json& dump) {
    const nlohmann::json* question = find_in_dump(dump, "ParentalGate/Panel/TxtGateQuestion");
    int a = 0, b = 0;
    if (!question || !question->contains("text") ||
        std::sscanf(question->at("text").get<std::string>().c_str(), "What is %d + %d?", &a, &b) != 2)
        return -1;
    return a + b;
}

// Answers the grown-up gate on screen: types the right sum on its pad when `right`, a sum one
// more otherwise, then taps OK. Returns the path tapped last, or "" when no gate asks.
inline std::string answer_gate(Driver& app, bool right) {
    const int sum = gate_sum(ok(app, "dump"));
    if (sum < 0)
        return {};
    for (const char digit : std::to_string(right ? sum : sum + 1))
        ok(app, std::string("tap ParentalGate/Panel/Pad/BtnGate") + digit);
    const std::string path = "ParentalGate/Panel/Pad/BtnGateOK";
    ok(app, "tap " + path);
    return path;
}

// Answers the question on screen: the button whose word names the picture when `right`, another
// one otherwise, checking that the four words are distinct and one names the picture. Returns the
// card's slug.
inline std::string answer(Driver& app, bool right) {
    using nlohmann::json;
    const json dump = ok(app, "dump");
    const std::string picture = sprite_at(dump, "Canvas/Card/ImgQuiz");
    const std::string card = picture.substr(picture.rfind('/') + 1);
    const json* buttons = find_in_dump(dump, "Canvas/Answers");
    EXPECT_NE(buttons, nullptr);
    if (!buttons)
        return card;
    std::vector<std::string> words, paths;
    for (const json& button : buttons->at("children")) {
        words.push_back(label_in(button));
        paths.push_back(button.at("path").get<std::string>());
    }
    EXPECT_EQ(words.size(), 4u);
    EXPECT_EQ(
        std::count_if(words.begin(), words.end(), [&](const std::string& w) { return slug(w) == card; }), 1)
        << card << " among " << json(words).dump();
    std::vector<std::string> distinct = words;
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << json(words).dump();
    for (std::size_t i = 0; i < words.size(); ++i) {
        if ((slug(words[i]) == card) == right) {
            const json reply = ok(app, "tap " + paths[i]);
            EXPECT_EQ(reply.value("tapped", ""), paths[i]);
            break;
        }
    }
    return card;
}

// Holds the home screen's grown-ups' button long enough and answers the gate rightly: the
// progress view is then open.
inline void open_progress(Driver& app) {
    ok(app, "press Canvas/ButtonBar/BtnGrownUps");
    ok(app, "wait 2.2");
    ok(app, "release");
    ASSERT_NE(answer_gate(app, true), "") << app.log();
    ok(app, "wait 0.6");
    ASSERT_NE(root_named(ok(app, "dump"), "UIProgress"), nullptr) << app.log();
}

} // namespace e2e
