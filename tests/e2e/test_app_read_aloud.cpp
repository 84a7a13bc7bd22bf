// Reading aloud for children who cannot read yet, on the real app driven headless: as keyboard
// focus moves, a button or tile says its caption and a card its word, one at a time; taps say
// nothing new; the switch is off by default and kept, and --read-aloud turns it on for one run.
// What is read is seen in the dump: the "CaptionAudio" object and the clip it plays.
#include "app_steps.h"
#include "driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#ifdef FLASHCARDS_BINARY

namespace {

using e2e::app_config;
using e2e::card_path;
using e2e::find_in_dump;
using e2e::focus_of;
using e2e::home_tiles;
using e2e::label_in;
using e2e::ok;
using e2e::press_until_focus;
using e2e::roots_named;
using e2e::sprite_at;
using e2e::sprite_in;
using e2e::text_at;
using nlohmann::json;

constexpr const char* read_aloud_switch = "Canvas/Header/BtnReadAloud";

// The caption being read: its clip, or "" when nothing is read.
std::string caption_clip(const json& dump) {
    const json* caption = e2e::root_named(dump, "CaptionAudio");
    return caption && caption->contains("audio") ? caption->at("audio").value("clip", "") : "";
}

// "Start the Quiz!" -> "start-the-quiz": how a caption names its recording.
std::string caption_slug(const std::string& caption) {
    std::string out;
    bool gap = false;
    for (const unsigned char c : caption) {
        if (std::isalnum(c) == 0) {
            gap = !out.empty();
            continue;
        }
        if (gap)
            out += '-';
        gap = false;
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

// "Flashcards/Zodiac/aries" -> "Sounds/Zodiac/aries".
std::string recording_of_picture(const std::string& picture) {
    return "Sounds/" + picture.substr(picture.find('/') + 1);
}

// What the app should read for the focused object of a dump: a card's word, a quiz answer's word
// (from the category of the picture asked about), else the caption's own recording (its
// "caption", else its label). "" for a caption without a letter, which is not read.
std::string expected_recording(const json& dump) {
    const json* node = find_in_dump(dump, focus_of(dump));
    if (!node)
        return "<nothing focused>";
    const std::string path = node->at("path").get<std::string>();
    // A card, on the flashcards screen or among the result panel's missed cards, says its word.
    if (path.starts_with(card_path) || path.find("/MissedCard") != std::string::npos)
        return recording_of_picture(sprite_in(*node));
    const std::string caption = node->value("caption", label_in(*node));
    if (std::none_of(caption.begin(), caption.end(), [](unsigned char c) { return std::isalpha(c) != 0; }))
        return "";
    if (path.find("/BtnAnswer") != std::string::npos) {
        const std::string picture = recording_of_picture(sprite_at(dump, "Canvas/Card/ImgQuiz"));
        return picture.substr(0, picture.rfind('/') + 1) + e2e::slug(caption);
    }
    return "Sounds/Captions/" + caption_slug(caption);
}

// Checks what is read once focus has moved: exactly one caption, the focused object's own
// recording, playing; or, for a caption that is not read, nothing new (`before`, the caption being
// read before the move, if any, goes on).
void expect_read_now(const json& dump, const std::string& before, std::set<std::string>& heard) {
    const std::string want = expected_recording(dump);
    const std::string where = "focus on " + focus_of(dump);
    if (want.empty()) {
        EXPECT_LE(roots_named(dump, "CaptionAudio"), 1u) << where;
        EXPECT_TRUE(caption_clip(dump).empty() || caption_clip(dump) == before)
            << where << " read " << caption_clip(dump);
        return;
    }
    EXPECT_EQ(roots_named(dump, "CaptionAudio"), 1u) << where << ": one caption at a time";
    EXPECT_EQ(caption_clip(dump), want) << where;
    const json* caption = e2e::root_named(dump, "CaptionAudio");
    EXPECT_TRUE(caption && caption->at("audio").value("playing", false)) << where;
    heard.insert(want);
}

// The paths of the active buttons in a dump under any of the prefixes: where focus can go.
void buttons_under(const json& node, const std::vector<std::string>& prefixes, std::set<std::string>& out) {
    const std::string path = node.at("path").get<std::string>();
    if (!node.value("active", false))
        return;
    if (node.contains("pressed") && !node.contains("keyboard_focus") &&
        std::any_of(prefixes.begin(), prefixes.end(),
                    [&](const std::string& p) { return path.starts_with(p); }))
        out.insert(path);
    for (const json& child : node.at("children"))
        buttons_under(child, prefixes, out);
}

// Tabs once round the buttons under the prefixes (the screen, or the panel that is open), until
// focus comes back to the first it lands on, checking what each one reads: the round goes
// through every one of them.
void read_round(e2e::Driver& app, const std::vector<std::string>& prefixes, std::set<std::string>& heard) {
    json dump = ok(app, "dump");
    std::set<std::string> left;
    for (const json& root : dump.at("objects"))
        buttons_under(root, prefixes, left);
    ASSERT_FALSE(left.empty());
    std::string first;
    for (int i = 0; i < 100; ++i) {
        const std::string before = caption_clip(dump);
        ok(app, "key tab");
        dump = ok(app, "dump");
        const std::string focus = focus_of(dump);
        if (focus == first)
            break;
        if (first.empty())
            first = focus;
        if (left.erase(focus) > 0)
            expect_read_now(dump, before, heard);
    }
    for (const std::string& path : left)
        ADD_FAILURE() << "Tab never reached " << path;
}

// Presses the focused button and waits (single frames) for focus to go into the panel that opens
// under `prefix`, then checks what it reads.
void open_and_expect_read(e2e::Driver& app, const std::string& prefix, std::set<std::string>& heard) {
    const std::string before = caption_clip(ok(app, "dump"));
    ok(app, "key return");
    json dump = ok(app, "dump");
    for (int i = 0; i < 30 && !focus_of(dump).starts_with(prefix); ++i) {
        ok(app, "frames 1");
        dump = ok(app, "dump");
    }
    ASSERT_TRUE(focus_of(dump).starts_with(prefix)) << "focus never went into " << prefix;
    expect_read_now(dump, before, heard);
}

TEST(AppReadAloud, FocusMovesReadTheirCaptionsAndCardsTheirWordsOneAtATime) {
    e2e::Driver app(app_config("none", {"--read-aloud"}));
    ok(app, "frames 2");
    EXPECT_EQ(caption_clip(ok(app, "dump")), "") << "nothing is read before a key is used";

    struct Step {
        const char* key;
        std::string focus;
        const char* clip;
    };
    const std::vector<Step> home{
        {"tab", "Canvas/Header/BtnMusic", "Sounds/Captions/music"},
        {"right", read_aloud_switch, "Sounds/Captions/read-aloud"},
        {"right", "Canvas/Header/BtnEffects", "Sounds/Captions/sounds"},
        {"down", std::string(home_tiles) + "[1]", "Sounds/Captions/occupation"},
        {"left", home_tiles, "Sounds/Captions/animal"},
        {"down", std::string(home_tiles) + "[2]", "Sounds/Captions/food"},
        {"right", std::string(home_tiles) + "[3]", "Sounds/Captions/fruit-vegetable"},
    };
    for (const Step& step : home) {
        ok(app, std::string("key ") + step.key);
        const json dump = ok(app, "dump");
        EXPECT_EQ(focus_of(dump), step.focus) << step.key;
        EXPECT_EQ(roots_named(dump, "CaptionAudio"), 1u) << step.focus;
        EXPECT_EQ(caption_clip(dump), step.clip) << step.focus;
    }

    // Keys faster than the captions: each new one stops the one before, the last is heard.
    for (const char* key : {"left", "up", "right", "down"})
        ok(app, std::string("key ") + key);
    json dump = ok(app, "dump");
    EXPECT_EQ(focus_of(dump), std::string(home_tiles) + "[3]");
    EXPECT_EQ(roots_named(dump, "CaptionAudio"), 1u);
    EXPECT_EQ(caption_clip(dump), "Sounds/Captions/fruit-vegetable");

    // A grid of cards: each card says its word.
    ok(app, "tap " + std::string(home_tiles) + "[6]");
    ok(app, "frames 2");
    dump = press_until_focus(app, "down", card_path);
    const json* card = find_in_dump(dump, focus_of(dump));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(caption_clip(dump), recording_of_picture(sprite_in(*card)));
    EXPECT_TRUE(caption_clip(dump).starts_with("Sounds/Zodiac/")) << caption_clip(dump);
    EXPECT_EQ(roots_named(dump, "CaptionAudio"), 1u);
    // Once read, the caption goes.
    ok(app, "wait 3");
    EXPECT_EQ(roots_named(ok(app, "dump"), "CaptionAudio"), 0u);
    EXPECT_EQ(app.log().find("resources: missing"), std::string::npos) << app.log();
}

TEST(AppReadAloud, ATapOrAPressReadsNothingNew) {
    e2e::Driver app(app_config("none", {"--read-aloud"}));
    ok(app, "frames 2");
    ok(app, "tap Canvas/Header/BtnMusic");
    ok(app, "tap " + std::string(home_tiles) + "[6]");
    ok(app, "frames 2");
    ok(app, "tap " + std::string(card_path) + "[0]");
    json dump = ok(app, "dump");
    EXPECT_EQ(roots_named(dump, "EffectAudio"), 2u) << "the click and the word, as without reading aloud";
    EXPECT_EQ(roots_named(dump, "CaptionAudio"), 0u);

    // Return presses the card it reads: the click and the word, and no caption again; the word
    // read for the focus, if still heard, stops for the word the press says.
    press_until_focus(app, "down", card_path);
    ok(app, "wait 3");
    ASSERT_EQ(roots_named(ok(app, "dump"), "CaptionAudio"), 0u);
    ok(app, "key right");
    ASSERT_EQ(roots_named(ok(app, "dump"), "CaptionAudio"), 1u);
    ok(app, "key return");
    dump = ok(app, "dump");
    EXPECT_EQ(roots_named(dump, "EffectAudio"), 2u);
    EXPECT_EQ(roots_named(dump, "CaptionAudio"), 0u);
    // A tap after a key hides the ring: Return then presses without reading either.
    ok(app, "wait 3");
    ok(app, "tap Canvas/Header/BtnBack");
    ok(app, "frames 2");
    EXPECT_EQ(roots_named(ok(app, "dump"), "CaptionAudio"), 0u);
}

TEST(AppReadAloud, OffByDefaultTheSwitchIsKeptAndTheFlagLastsOneRun) {
    std::filesystem::path folder;
    {
        e2e::Driver app(app_config());
        app.keep_folder();
        folder = app.folder();
        ok(app, "frames 2");
        EXPECT_EQ(text_at(ok(app, "dump"), std::string(read_aloud_switch) + "/State"), "OFF");
        EXPECT_FALSE(ok(app, "prefs").at("prefs").contains("KEY_READ_ALOUD"));
        ok(app, "key tab");
        ok(app, "key right");
        EXPECT_EQ(roots_named(ok(app, "dump"), "CaptionAudio"), 0u) << "off: focus moves are silent";

        ok(app, "tap " + std::string(read_aloud_switch));
        // Its own switch: with the sound effects off, the captions are still read, at full volume.
        ok(app, "tap Canvas/Header/BtnEffects");
        ok(app, "frames 1");
        json dump = ok(app, "dump");
        EXPECT_EQ(text_at(dump, std::string(read_aloud_switch) + "/State"), "ON");
        EXPECT_EQ(text_at(dump, "Canvas/Header/BtnEffects/State"), "OFF");
        EXPECT_EQ(ok(app, "prefs").at("prefs").value("KEY_READ_ALOUD", -1), 1);
        // After the taps the first key shows the ring where focus is, and reads it.
        ok(app, "key left");
        dump = ok(app, "dump");
        EXPECT_EQ(focus_of(dump), read_aloud_switch);
        EXPECT_EQ(caption_clip(dump), "Sounds/Captions/read-aloud");
        EXPECT_EQ(e2e::root_named(dump, "CaptionAudio")->at("audio").value("volume", 0.0), 1.0);
        ok(app, "quit");
        EXPECT_EQ(app.finish(), 0);
    }
    {
        e2e::Driver again(app_config(), folder);
        again.keep_folder();
        ok(again, "frames 2");
        EXPECT_EQ(text_at(ok(again, "dump"), std::string(read_aloud_switch) + "/State"), "ON");
        ok(again, "key tab");
        EXPECT_EQ(caption_clip(ok(again, "dump")), "Sounds/Captions/music");
        // Turned off, it stops what it was reading.
        ok(again, "tap " + std::string(read_aloud_switch));
        ok(again, "frames 1");
        const json dump = ok(again, "dump");
        EXPECT_EQ(text_at(dump, std::string(read_aloud_switch) + "/State"), "OFF");
        EXPECT_FALSE(e2e::root_named(dump, "CaptionAudio") &&
                     e2e::root_named(dump, "CaptionAudio")->at("audio").value("playing", false));
        EXPECT_EQ(ok(again, "prefs").at("prefs").value("KEY_READ_ALOUD", -1), 0);
        ok(again, "quit");
        EXPECT_EQ(again.finish(), 0);
    }
    // --read-aloud turns it on for its run alone: nothing is stored.
    {
        e2e::Driver flagged(app_config("none", {"--read-aloud"}), folder);
        flagged.keep_folder();
        ok(flagged, "frames 2");
        EXPECT_EQ(text_at(ok(flagged, "dump"), std::string(read_aloud_switch) + "/State"), "ON");
        ok(flagged, "key tab");
        EXPECT_EQ(caption_clip(ok(flagged, "dump")), "Sounds/Captions/music");
        EXPECT_EQ(ok(flagged, "prefs").at("prefs").value("KEY_READ_ALOUD", -1), 0);
        ok(flagged, "quit");
        EXPECT_EQ(flagged.finish(), 0);
    }
    e2e::Driver plain(app_config(), folder);
    ok(plain, "frames 2");
    EXPECT_EQ(text_at(ok(plain, "dump"), std::string(read_aloud_switch) + "/State"), "OFF");
}

// Every object focus can reach, on every screen, panel and overlay, is read from a recording of
// its own: a caption that a new button brought without a recording fails here.
TEST(AppReadAloud, EverythingFocusCanReachIsReadFromItsOwnRecording) {
    e2e::Driver app(app_config("banner", {"--read-aloud", "--seed", "7"}));
    std::set<std::string> heard;
    ok(app, "wait 1.5");
    ASSERT_NE(e2e::root_named(ok(app, "dump"), "AdBanner"), nullptr);
    const std::vector<std::string> screen{"Canvas/", "AdBanner/"};
    {
        SCOPED_TRACE("home");
        read_round(app, screen, heard);
    }
    {
        SCOPED_TRACE("credits");
        press_until_focus(app, "tab", "Canvas/ButtonBar/BtnCredits");
        open_and_expect_read(app, "UICredits/", heard);
        ok(app, "key escape");
        ok(app, "wait 0.5");
    }
    {
        SCOPED_TRACE("grown-ups' question");
        press_until_focus(app, "tab", "Canvas/ButtonBar/BtnRateUs");
        open_and_expect_read(app, "ParentalGate/", heard);
        read_round(app, {"ParentalGate/"}, heard);
        ok(app, "key escape");
        ok(app, "wait 0.5");
    }
    {
        SCOPED_TRACE("flashcards");
        ok(app, "tap " + std::string(home_tiles) + "[6]");
        ok(app, "frames 2");
        read_round(app, screen, heard);
    }
    {
        SCOPED_TRACE("quiz");
        ok(app, "tap Canvas/ButtonBar/BtnQuiz");
        ok(app, "frames 2");
        read_round(app, screen, heard);
    }
    {
        SCOPED_TRACE("share sheet");
        press_until_focus(app, "tab", "Canvas/Header/BtnShare");
        open_and_expect_read(app, "ShareSheet/", heard);
        read_round(app, {"ShareSheet/"}, heard);
        ok(app, "key escape");
        ok(app, "wait 0.5");
    }
    {
        SCOPED_TRACE("result panel");
        for (int i = 0; i < 12; ++i) {
            ok(app, "key 1");
            ok(app, "frames 2");
        }
        ok(app, "wait 0.5");
        ASSERT_NE(e2e::root_named(ok(app, "dump"), "UIQuizGameEnd"), nullptr);
        read_round(app, {"UIQuizGameEnd/"}, heard);
        press_until_focus(app, "tab", "UIQuizGameEnd/Panel/BtnMenu");
        ok(app, "key return");
        ok(app, "wait 1");
    }
    {
        SCOPED_TRACE("rate-us prompt");
        ok(app, "set-pref KEY_RATE_US_COUNT 19");
        press_until_focus(app, "tab", card_path);
        open_and_expect_read(app, "UIRateUs/", heard);
        read_round(app, {"UIRateUs/"}, heard);
    }
    for (const char* caption : {"Sounds/Captions/music", "Sounds/Captions/read-aloud",
                                "Sounds/Captions/animal", "Sounds/Captions/close", "Sounds/Captions/cancel",
                                "Sounds/Captions/start-the-quiz", "Sounds/Captions/copy-text",
                                "Sounds/Captions/replay", "Sounds/Captions/later", "Sounds/Zodiac/aries"})
        EXPECT_TRUE(heard.contains(caption)) << caption << " was never read";
    EXPECT_EQ(app.log().find("resources: missing"), std::string::npos) << app.log();
}

// A home tile with stars says them after its caption, from their own recording; one without says
// its caption alone.
TEST(AppReadAloud, AHomeTileSaysItsStars) {
    e2e::Driver app(app_config("none", {"--read-aloud"}));
    ok(app, "frames 2");
    ok(app, "set-pref STARS_6 2");
    ok(app, "set-pref STARS_3 3");
    // The tiles show what is stored when the home screen is built again.
    ok(app, "tap " + std::string(home_tiles) + "[0]");
    ok(app, "frames 2");
    ok(app, "tap Canvas/Header/BtnBack");
    ok(app, "frames 3");
    const struct {
        int tile;
        const char* recording;
    } cases[] = {{3, "Sounds/Captions/fruit-vegetable-three-stars-of-three"},
                 {6, "Sounds/Captions/zodiac-two-stars-of-three"},
                 {7, "Sounds/Captions/vehicle"}};
    for (const auto& c : cases) {
        const std::string tile = std::string(home_tiles) + "[" + std::to_string(c.tile) + "]";
        const json dump = press_until_focus(app, "tab", tile);
        EXPECT_EQ(caption_clip(dump), c.recording) << tile;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(FLASHCARDS_RESOURCES_DIR) + "/" +
                                                     c.recording + ".ogg"))
            << c.recording;
    }
}

// A full-screen ad's close button, once it shows, is read too.
TEST(AppReadAloud, TheCloseButtonOfAFullScreenAdIsRead) {
    e2e::Driver app(app_config("interstitial", {"--read-aloud"}));
    ok(app, "wait 1.5");
    for (int i = 0; i < 2 && !e2e::root_named(ok(app, "dump"), "AdInterstitial"); ++i) {
        ok(app, "tap " + std::string(home_tiles) + "[6]");
        ok(app, "frames 2");
        ok(app, "tap Canvas/Header/BtnBack");
        ok(app, "wait 1.5");
    }
    ASSERT_NE(e2e::root_named(ok(app, "dump"), "AdInterstitial"), nullptr) << app.log();
    ok(app, "wait 6");
    const json dump = press_until_focus(app, "tab", "AdInterstitial/");
    EXPECT_TRUE(focus_of(dump).ends_with("BtnCloseAd")) << focus_of(dump);
    EXPECT_EQ(caption_clip(dump), "Sounds/Captions/close");
}

// With read aloud on, each quiz answer carries a speaker that says its word and answers nothing;
// off, the answers are as they always were.
TEST(AppReadAloud, EachQuizAnswerCarriesASpeakerThatSaysItsWordWithoutAnswering) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "read aloud on" : "read aloud off");
        e2e::Driver app(
            app_config("none", on ? std::vector<std::string>{"--read-aloud"} : std::vector<std::string>{}));
        e2e::open_quiz(app, 6);
        const json first = ok(app, "dump");
        const json* found = find_in_dump(first, "Canvas/Answers");
        ASSERT_NE(found, nullptr);
        const json& answers = found->at("children");
        ASSERT_EQ(answers.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            const json& answer = answers[i];
            const json* speaker = nullptr;
            for (const json& child : answer.at("children"))
                if (child.at("name") == "BtnSay")
                    speaker = &child;
            ASSERT_NE(speaker, nullptr);
            EXPECT_EQ(speaker->value("active", !on), on) << i;
            if (!on)
                continue;
            const std::string word = label_in(answer);
            ok(app, "tap Canvas/Answers/BtnAnswer[" + std::to_string(i) + "]/BtnSay");
            ok(app, "frames 2");
            const json dump = ok(app, "dump");
            EXPECT_EQ(caption_clip(dump), "Sounds/Zodiac/" + e2e::slug(word)) << word;
            EXPECT_EQ(text_at(dump, "Canvas/Status/Progress/TxtProgress"), "1 / 12") << "no answer was given";
        }
        EXPECT_EQ(e2e::count_lines(app.log(), "correct") + e2e::count_lines(app.log(), "wrong"), 0u);
    }
}

} // namespace

#endif
