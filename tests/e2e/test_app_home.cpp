// The home screen of the real app, driven headless through its automation commands: the ten
// category tiles, a tile tap, the credits panel, and the sound switches across a restart.
#include "app_steps.h"
#include "driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#ifdef FLASHCARDS_BINARY

namespace {

using e2e::app_config;
using e2e::content_path;
using e2e::ok;
using e2e::root_named;
using e2e::text_at;
using nlohmann::json;

// Every descendant's text / sprite, depth-first.
void collect(const json& node, const char* key, std::vector<std::string>& out) {
    // A node without the key adds nothing, so the list can be shorter than the number of nodes
    // visited. The value must be a string, as get throws on another type.
    if (node.contains(key))
        out.push_back(node.at(key).get<std::string>());
    // A leaf has no "children" entry and falls back to an empty array, which ends the recursion. A
    // node's own value goes in before those of its children, and the tile test relies on that
    // order to find the picture ahead of the stars.
    for (const json& child : node.value("children", json::array()))
        collect(child, key, out);
}

// The position in this list is the tile's index on the home screen, shared with the pictures list
// below. Taps use the same zero-based index: [3] is "Fruit & Vegetable" and [7] is "Vehicle", so
// moving an entry means changing both lists and those taps.
const std::vector<std::string> captions{"Animal",     "Occupation", "Food",   "Fruit & Vegetable",
                                        "Sport",      "Clothes",    "Zodiac", "Vehicle",
                                        "Instrument", "Human body"};
const std::vector<std::string> pictures{
    "Flashcards/Animal/cow",           "Flashcards/Occupation/surgeon", "Flashcards/Food/rice",
    "Flashcards/FruitVegetable/apple", "Flashcards/Sport/basketball",   "Flashcards/Clothes/lingerie",
    "Flashcards/Zodiac/aquarius",      "Flashcards/Vehicle/car",        "Flashcards/Instrument/xylophone",
    "Flashcards/HumanBody/back"};

// How many times the headless platform was handed a link that leaves the app.
std::size_t links_opened(const e2e::Driver& app) {
    // The count covers the whole log since the app started, so it is a running total. A test
    // compares it with a count taken earlier, or with a fixed number when it knows what was opened
    // before.
    std::size_t n = 0;
    const std::string log = app.log();
    // The searched text stops right after "http", so https links are counted as well. Searching on
    // from at + 1 keeps the same match from being found twice.
    for (auto at = log.find("open url: http"); at != std::string::npos;
         at = log.find("open url: http", at + 1))
        ++n;
    return n;
}

} // namespace

TEST(AppHome, ShowsTheTenCategoryTilesWithCaptionsAndPictures) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    const json dump = ok(app, "dump");
    EXPECT_EQ(dump.value("scene", ""), "Home");
    const json* content = e2e::find_in_dump(dump, content_path);
    // This has to stop the test, because the next line dereferences the pointer.
    ASSERT_NE(content, nullptr) << dump.dump();
    const json& tiles = content->at("children");
    // A fatal check, since the loop uses the tile index to read captions and pictures, which hold
    // ten entries each.
    ASSERT_EQ(tiles.size(), 10u);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i].at("name"), "FlashcardMenu");
        std::vector<std::string> texts, sprites;
        collect(tiles[i], "text", texts);
        collect(tiles[i], "sprite", sprites);
        // Comparing whole lists also fails when a tile holds a second text anywhere beneath it,
        // not just when the caption is wrong.
        EXPECT_EQ(texts, std::vector<std::string>{captions[i]}) << "tile " << i;
        // The picture, then the three stars still to reach.
        const std::string outline = "Pictures/Marks/star-outline";
        // The parentheses around the vector are needed: the preprocessor would otherwise take the
        // commas inside the braces as separators between macro arguments.
        EXPECT_EQ(sprites, (std::vector<std::string>{pictures[i], outline, outline, outline}))
            << "tile " << i;
    }
    // The first row is on screen below the header, with the pictures above their captions.
    const json& first = tiles[0].at("rect");
    const json* header = e2e::find_in_dump(dump, "Canvas/Header");
    ASSERT_NE(header, nullptr);
    // A rect is x, y, width, height, so y plus height is the header's bottom edge. One unit of
    // slack absorbs rounding: with a header at 0 and 120 high, the first tile may start at 119 or
    // lower on the screen.
    EXPECT_GE(first[1].get<double>(),
              header->at("rect")[1].get<double>() + header->at("rect")[3].get<double>() - 1);
    for (const char* name :
         {"Canvas/ButtonBar/BtnExit", "Canvas/ButtonBar/BtnMoreGames", "Canvas/ButtonBar/BtnRateUs",
          "Canvas/ButtonBar/BtnCredits", "Canvas/Header/BtnMusic", "Canvas/Header/BtnEffects"})
        EXPECT_NE(e2e::find_in_dump(dump, name), nullptr) << name;
    EXPECT_NE(root_named(dump, "BGM"), nullptr);
    EXPECT_NE(root_named(dump, "AdsManager"), nullptr);
}

TEST(AppHome, TileTapOpensTheFlashcardsScreenOfItsCategory) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    const json tap = ok(app, std::string("tap ") + content_path + "/FlashcardMenu[7]");
    EXPECT_NE(tap.dump().find("FlashcardMenu"), std::string::npos) << tap.dump();
    ok(app, "frames 3");
    const json dump = ok(app, "dump");
    // The expected result depends on whether the resources hold the flashcards scene. With it the
    // tap must change the scene; without it the app must stay on Home and log that the scene was
    // not found.
    const bool screen_exists =
        std::filesystem::exists(std::filesystem::path(FLASHCARDS_RESOURCES_DIR) / "Scenes/Flashcards.json");
    if (screen_exists) {
        EXPECT_EQ(dump.value("scene", ""), "Flashcards");
        // The vehicle cards: every card picture on the screen is one of category 7's.
        std::vector<std::string> sprites;
        // The dump has a list of root objects rather than one tree, so the walk is started once
        // per root and appends to the same list.
        for (const json& root : dump.at("objects"))
            collect(root, "sprite", sprites);
        for (const std::string& sprite : sprites) {
            // Sprites from other folders, such as button art or star marks, say nothing about the
            // category and are passed over.
            if (sprite.starts_with("Flashcards/")) {
                EXPECT_TRUE(sprite.starts_with("Flashcards/Vehicle/")) << sprite;
            }
        }
    } else {
        EXPECT_EQ(dump.value("scene", ""), "Home");
        EXPECT_NE(app.log().find("scene \"Flashcards\" not found"), std::string::npos) << app.log();
    }
}

TEST(AppHome, CreditsPanelClosesByButtonAndByEscapeAfterItsAnimation) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    // Both ways of closing go through the same steps in one running app, so the second round also
    // shows that the panel can be opened again after it was closed.
    for (const std::string close : {"tap UICredits/Panel/BtnCloseMenu", "key escape"}) {
        ok(app, "tap Canvas/ButtonBar/BtnCredits");
        ok(app, "wait 0.5");
        json dump = ok(app, "dump");
        ASSERT_NE(root_named(dump, "UICredits"), nullptr) << close;
        EXPECT_EQ(text_at(dump, "UICredits/Panel/Title"), "Credits");
        EXPECT_NE(text_at(dump, "UICredits/Panel/Licenses").find("Andika"), std::string::npos);
        // The backdrop takes a tap meant for the home screen's exit button.
        const json blocked = ok(app, "tap Canvas/ButtonBar/BtnExit");
        // The tap command itself succeeds, and its reply tells what was hit. The exit button's
        // name must be missing from that reply, and the app must still be running afterwards.
        EXPECT_EQ(blocked.dump().find("BtnExit"), std::string::npos) << blocked.dump();
        ASSERT_TRUE(app.running());

        ok(app, close);
        ok(app, "frames 2");
        // Two frames after the close command the panel must still exist, and half a second later
        // it must be gone. A step that needs the panel removed therefore has to wait after
        // closing, not just run a frame or two.
        EXPECT_NE(root_named(ok(app, "dump"), "UICredits"), nullptr) << "gone before its closing animation";
        ok(app, "wait 0.5");
        dump = ok(app, "dump");
        EXPECT_EQ(root_named(dump, "UICredits"), nullptr) << close;
        EXPECT_TRUE(root_named(dump, "EffectAudio") == nullptr) << "closing the credits is silent";
    }
    // Escape on the home screen itself does nothing.
    ok(app, "key escape");
    ok(app, "frames 2");
    EXPECT_EQ(ok(app, "dump").value("scene", ""), "Home");
}

TEST(AppHome, SoundSwitchesShowTheirStateAndPersistAcrossARestart) {
    // Declared outside the block so that the path outlives the first app and can be handed to the
    // second one.
    std::filesystem::path folder;
    {
        e2e::Driver app(app_config());
        // The second launch below starts on this folder, so it has to remain after the first
        // driver goes out of scope.
        app.keep_folder();
        folder = app.folder();
        ok(app, "frames 2");
        json dump = ok(app, "dump");
        EXPECT_EQ(text_at(dump, "Canvas/Header/BtnMusic/State"), "ON");
        EXPECT_EQ(text_at(dump, "Canvas/Header/BtnEffects/State"), "ON");
        json prefs = ok(app, "prefs").at("prefs");
        // The fallback of -1 is neither on (1) nor off (0), so a missing key fails the check
        // instead of passing for a switched-off sound. At this point nothing has been tapped, so
        // the defaults are already in the preferences.
        EXPECT_EQ(prefs.value("KEY_BG_MUSIC", -1), 1);
        EXPECT_EQ(prefs.value("KEY_SOUND_EFFECT", -1), 1);

        ok(app, "tap Canvas/Header/BtnMusic");
        ok(app, "tap Canvas/Header/BtnEffects");
        ok(app, "frames 1");
        dump = ok(app, "dump");
        EXPECT_EQ(text_at(dump, "Canvas/Header/BtnMusic/State"), "OFF");
        EXPECT_EQ(text_at(dump, "Canvas/Header/BtnEffects/State"), "OFF");
        prefs = ok(app, "prefs").at("prefs");
        EXPECT_EQ(prefs.value("KEY_BG_MUSIC", -1), 0);
        EXPECT_EQ(prefs.value("KEY_SOUND_EFFECT", -1), 0);
        // The first app is ended, and its exit status checked, before the second one starts on the
        // same folder.
        ok(app, "quit");
        EXPECT_EQ(app.finish(), 0);
    }
    // Starting on the first app's folder is what makes this a restart: the OFF states expected
    // below can only come from what was saved there.
    e2e::Driver again(app_config(), folder);
    ok(again, "frames 2");
    json dump = ok(again, "dump");
    EXPECT_EQ(text_at(dump, "Canvas/Header/BtnMusic/State"), "OFF");
    EXPECT_EQ(text_at(dump, "Canvas/Header/BtnEffects/State"), "OFF");
    // One more tap has to bring the music back to ON and the stored value to 1, which shows that a
    // loaded state can be switched like a fresh one.
    ok(again, "tap Canvas/Header/BtnMusic");
    ok(again, "frames 1");
    EXPECT_EQ(text_at(ok(again, "dump"), "Canvas/Header/BtnMusic/State"), "ON");
    EXPECT_EQ(ok(again, "prefs").at("prefs").value("KEY_BG_MUSIC", -1), 1);
}

TEST(AppMain, HelpVersionBadOptionsUnreadableScriptsAndNoResources) {
    const e2e::RunResult help = e2e::Driver::run(FLASHCARDS_BINARY, {"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos) << help.out;
    const e2e::RunResult version = e2e::Driver::run(FLASHCARDS_BINARY, {"--version"});
    EXPECT_EQ(version.exit_status, 0);
    // The whole output is compared, line break included, so a change of version number has to be
    // made here too.
    EXPECT_EQ(version.out, "English Flashcards 1.0.0\n");
    const e2e::RunResult nowhere =
        e2e::Driver::run(FLASHCARDS_BINARY, {"--headless", "--resources", "/nonexistent/resources"});
    // Status 2 stands for a start that was refused. The message must name both the path and the
    // option it came from.
    EXPECT_EQ(nowhere.exit_status, 2);
    EXPECT_NE(nowhere.err.find("/nonexistent/resources (--resources)"), std::string::npos) << nowhere.err;
    // The first entry spells out its type because the loop's element type cannot be deduced from
    // bare nested braces. The cases are an unknown option, a size with only one number, and a
    // script that does not exist.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--bogus"},
                                                 {"--size", "12"},
                                                 {"--headless", "--script", "/nonexistent/run.txt"}}) {
        const e2e::RunResult bad = e2e::Driver::run(FLASHCARDS_BINARY, args);
        EXPECT_EQ(bad.exit_status, 2) << args.front() << ": " << bad.err;
        EXPECT_FALSE(bad.err.empty()) << args.front();
        // Complaints belong on the error stream, so standard output stays empty when the start
        // fails.
        EXPECT_TRUE(bad.out.empty()) << bad.out;
    }
}

TEST(AppHome, StoreLinksWaitForTheGrownUpGate) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    // Rate Us brings the gate up over the home screen, and nothing is opened yet.
    ok(app, "tap Canvas/ButtonBar/BtnRateUs");
    ok(app, "frames 2");
    json dump = ok(app, "dump");
    ASSERT_NE(root_named(dump, "ParentalGate"), nullptr) << app.log();
    EXPECT_EQ(links_opened(app), 0u);
    const std::string question = text_at(dump, "ParentalGate/Panel/TxtGateQuestion");
    int a = 0, b = 0;
    // The result is 2 only if both numbers were read, so a and b are real values in the range
    // check that follows.
    ASSERT_EQ(std::sscanf(question.c_str(), "What is %d + %d?", &a, &b), 2) << question;
    // Both numbers have two digits and so does their sum: the smallest is 10 + 10 = 20 and the
    // largest allowed is 99. 45 + 54 passes, 50 + 50 does not. The pad takes two digits, so a
    // larger sum could not be typed.
    EXPECT_TRUE(a >= 10 && a <= 99 && b >= 10 && b <= 99 && a + b <= 99) << question;
    // It takes the taps meant for the screen below.
    EXPECT_TRUE(ok(app, std::string("tap ") + e2e::home_tiles + "[0]")
                    .value("tapped", "")
                    .starts_with("ParentalGate/"));
    ok(app, "frames 2");
    EXPECT_EQ(ok(app, "dump").value("scene", ""), "Home");

    // Cancel and the back key each close it and open nothing.
    for (const char* close : {"tap ParentalGate/Panel/BtnGateCancel", "key escape", "key alt+left"}) {
        // In the first round the gate is still open from Rate Us. Later rounds find it closed by
        // the round before and open it through More Games, so cancelling is tried on both buttons.
        if (!root_named(ok(app, "dump"), "ParentalGate"))
            ok(app, "tap Canvas/ButtonBar/BtnMoreGames");
        ok(app, close);
        ok(app, "frames 2");
        dump = ok(app, "dump");
        EXPECT_EQ(root_named(dump, "ParentalGate"), nullptr) << close;
        EXPECT_EQ(dump.value("scene", ""), "Home") << close;
        EXPECT_EQ(links_opened(app), 0u) << close << "\n" << app.log();
    }
    EXPECT_EQ(root_named(ok(app, "dump"), "UICredits"), nullptr);

    // The right sum, typed on the pad, opens the link the button asked for.
    for (const auto& [button, page] : std::vector<std::pair<std::string, std::string>>{
             {"Canvas/ButtonBar/BtnRateUs", "/store/apps/details?"},
             {"Canvas/ButtonBar/BtnMoreGames", "/store/apps/dev?"}}) {
        // The log keeps the entries of earlier rounds. The count is therefore compared with its
        // value before the tap, and the page is searched for only from the old end of the log, so
        // the first link cannot satisfy the second round.
        const std::size_t before = links_opened(app);
        const std::size_t mark = app.log().size();
        ok(app, "tap " + button);
        EXPECT_NE(e2e::answer_gate(app, true), "");
        ok(app, "frames 2");
        EXPECT_EQ(root_named(ok(app, "dump"), "ParentalGate"), nullptr);
        EXPECT_EQ(links_opened(app), before + 1);
        EXPECT_NE(app.log().find(page, mark), std::string::npos) << app.log();
    }
}

// Guessing does not pay: a wrong sum opens nothing and locks the pad for a few seconds, shown as
// a countdown that closing and opening the gate again does not cut short; then a new sum is asked.
TEST(AppHome, AWrongAnswerAtTheGatePausesItBeforeANewQuestion) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    ok(app, "tap Canvas/ButtonBar/BtnRateUs");
    ok(app, "frames 2");
    // The flag picks the answer given: false for a wrong sum, true for the right one. An empty
    // result counts as a failure to answer.
    ASSERT_NE(e2e::answer_gate(app, false), "");
    ok(app, "frames 2");
    json dump = ok(app, "dump");
    ASSERT_NE(root_named(dump, "ParentalGate"), nullptr) << "a wrong answer keeps the gate open";
    EXPECT_EQ(links_opened(app), 0u) << app.log();
    EXPECT_EQ(text_at(dump, "ParentalGate/Panel/TxtGateQuestion"), "That is not right.");
    EXPECT_EQ(text_at(dump, "ParentalGate/Panel/TxtGatePause"), "Try again in 4 s");
    // A missing "active" entry would read as true, so the check passes only when the pad is
    // explicitly switched off.
    EXPECT_FALSE(e2e::find_in_dump(dump, "ParentalGate/Panel/Pad")->value("active", true))
        << "the pad is put away";
    // Neither the keys nor closing and opening again get past the pause.
    for (const char* key : {"key 5", "key 1", "key return"})
        ok(app, key);
    ok(app, "wait 1");
    ok(app, "tap ParentalGate/Panel/BtnGateCancel");
    ok(app, "frames 2");
    ok(app, "tap Canvas/ButtonBar/BtnRateUs");
    ok(app, "frames 2");
    dump = ok(app, "dump");
    EXPECT_EQ(text_at(dump, "ParentalGate/Panel/TxtGatePause"), "Try again in 3 s");
    // No sum can be read while the pause is on, and gate_sum reports that as -1.
    EXPECT_EQ(e2e::gate_sum(dump), -1);
    EXPECT_EQ(links_opened(app), 0u) << app.log();

    // The countdown first showed 4 s. One second was waited before the gate was closed, and 3.1 s
    // more make 4.1 s, just past its end.
    ok(app, "wait 3.1");
    dump = ok(app, "dump");
    EXPECT_GT(e2e::gate_sum(dump), 0) << "a new sum is asked";
    // The 5 and 1 pressed during the pause must not turn up as the start of the new answer.
    EXPECT_EQ(text_at(dump, "ParentalGate/Panel/TxtGateAnswer"), "");
    EXPECT_NE(e2e::answer_gate(app, true), "");
    ok(app, "frames 2");
    EXPECT_EQ(root_named(ok(app, "dump"), "ParentalGate"), nullptr);
    EXPECT_EQ(links_opened(app), 1u) << app.log();
}

// The keyboard types as the pad does: digits of the top row and the keypad, Backspace deleting
// (not closing, as it would elsewhere), and Return answering.
TEST(AppHome, TheGateIsAnsweredWithTheKeyboard) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    ok(app, "tap Canvas/ButtonBar/BtnMoreGames");
    ok(app, "frames 2");
    const int sum = e2e::gate_sum(ok(app, "dump"));
    // Anything above 9 has at least two digits, which makes typed[0] and typed[1] below valid.
    ASSERT_GT(sum, 9);
    const std::string typed = std::to_string(sum);
    ok(app, "key backspace"); // nothing to delete: the gate stays
    ok(app, "key 0");
    ok(app, "key 9");
    ok(app, "key 9"); // a third digit is not taken
    // The keys 0, 9, 9 leave "09": the leading zero is kept as typed and the third digit is
    // dropped. Filling both places does not submit the answer by itself.
    EXPECT_EQ(text_at(ok(app, "dump"), "ParentalGate/Panel/TxtGateAnswer"), "09");
    ok(app, "key backspace");
    ok(app, "key backspace");
    ok(app, "frames 1");
    EXPECT_EQ(text_at(ok(app, "dump"), "ParentalGate/Panel/TxtGateAnswer"), "");
    // One digit comes from the keypad and the other from the top row, so a single answer covers
    // both. For a sum of 57 the commands are "key kp5" and "key 7".
    ok(app, std::string("key kp") + typed[0]);
    ok(app, std::string("key ") + typed[1]);
    EXPECT_EQ(text_at(ok(app, "dump"), "ParentalGate/Panel/TxtGateAnswer"), typed);
    // The right sum is on display, yet nothing may open until Return is pressed.
    EXPECT_EQ(links_opened(app), 0u);
    ok(app, "key return");
    ok(app, "frames 2");
    EXPECT_EQ(root_named(ok(app, "dump"), "ParentalGate"), nullptr);
    EXPECT_EQ(links_opened(app), 1u) << app.log();

    // With the focus ring shown on a digit of the pad, Return first types that digit; once both
    // digits are in, it answers.
    ok(app, "tap Canvas/ButtonBar/BtnRateUs");
    ok(app, "frames 2");
    const std::string again = std::to_string(e2e::gate_sum(ok(app, "dump")));
    ok(app, "key tab");
    json dump = ok(app, "dump");
    EXPECT_EQ(dump.value("focus", ""), "ParentalGate/Panel/Pad/BtnGate1");
    EXPECT_TRUE(dump.value("focus_ring", false));
    ok(app, "key return");
    EXPECT_EQ(text_at(ok(app, "dump"), "ParentalGate/Panel/TxtGateAnswer"), "1");
    // The 1 typed through the focus ring has to go first. Left in place with a sum of 57, it would
    // take the first position, and the field would read "15" with the 7 refused.
    ok(app, "key backspace");
    for (const char digit : again)
        ok(app, std::string("key ") + digit);
    EXPECT_EQ(text_at(ok(app, "dump"), "ParentalGate/Panel/TxtGateAnswer"), again);
    ok(app, "key return");
    ok(app, "frames 2");
    EXPECT_EQ(root_named(ok(app, "dump"), "ParentalGate"), nullptr);
    // One link came from More Games in the first half and one from Rate Us in the second.
    EXPECT_EQ(links_opened(app), 2u) << app.log();
}

TEST(AppHome, WithoutTheGateAStoreLinkOpensAtOnce) {
    e2e::Driver app(app_config("none", {"--no-parental-gate"}));
    ok(app, "frames 2");
    ok(app, "tap Canvas/ButtonBar/BtnMoreGames");
    ok(app, "frames 2");
    EXPECT_EQ(root_named(ok(app, "dump"), "ParentalGate"), nullptr);
    EXPECT_EQ(links_opened(app), 1u) << app.log();
}

TEST(AppHome, TheBannerClickThroughWaitsForTheGateToo) {
    e2e::Driver app(app_config("banner"));
    ok(app, "frames 2");
    ok(app, "wait 1.5");
    ASSERT_NE(root_named(ok(app, "dump"), "AdBanner"), nullptr) << app.log();
    // The reply names the object that took the tap, which shows that the strip itself was hit and
    // nothing lying over it.
    EXPECT_EQ(ok(app, "tap AdBanner/Strip").value("tapped", ""), "AdBanner/Strip");
    ok(app, "frames 2");
    ASSERT_NE(root_named(ok(app, "dump"), "ParentalGate"), nullptr) << app.log();
    EXPECT_EQ(links_opened(app), 0u);
    EXPECT_NE(e2e::answer_gate(app, true), "");
    ok(app, "frames 2");
    EXPECT_NE(app.log().find("open url: https://example.com/"), std::string::npos) << app.log();
}

// The headers' titles, on the home screen and on the flashcards and quiz screens of the category
// with the longest name, from the smallest phone to a large monitor, upright and sideways: each
// title's lines are centred on the window and keep clear of the buttons beside them (a long one
// shrinks or wraps first), inside the header's height.
TEST(AppHome, HeaderTitlesAreCentredOnTheWindowAndClearOfTheButtonsBesideThem) {
    struct Box {
        double x, y, w, h;
    };
    const auto box = [](const json& a) {
        return Box{a[0].get<double>(), a[1].get<double>(), a[2].get<double>(), a[3].get<double>()};
    };
    for (const char* size : {"360x640", "640x360", "720x1280", "1280x720", "1024x768", "768x1024", "844x390",
                             "1920x1080", "2560x1440", "1440x2560"}) {
        SCOPED_TRACE(size);
        int width = 0, height = 0;
        // The expected centre is worked out from the same text that is passed to the app as its
        // window size, so the two cannot drift apart.
        ASSERT_EQ(std::sscanf(size, "%dx%d", &width, &height), 2);
        e2e::Driver app(app_config("none", {"--size", size}));
        // A failed ASSERT in here leaves only this lambda, and the test goes on with the next
        // step. The two traces add the window size and the screen to a failure message.
        const auto check = [&](const char* screen) {
            SCOPED_TRACE(screen);
            const json dump = ok(app, "dump");
            const json* header = e2e::find_in_dump(dump, "Canvas/Header");
            const json* title = e2e::find_in_dump(dump, "Canvas/Header/Title");
            ASSERT_TRUE(header && title && title->contains("text_rect")) << "a title is drawn";
            // The title is measured by text_rect, the area of its drawn lines, and not by its own
            // rect.
            const Box bar = box(header->at("rect")), lines = box(title->at("text_rect"));
            // Canvas units in pixels: the header is 120 units high.
            const double unit = bar.h / 120.0;
            EXPECT_NEAR(lines.x + lines.w / 2, width / 2.0, 1.5) << "centred on the window";
            EXPECT_GE(lines.y, bar.y - 0.5);
            EXPECT_LE(lines.y + lines.h, bar.y + bar.h + 0.5);
            int beside = 0;
            for (const json& child : header->at("children")) {
                // A child counts as a button if its dump has a "pressed" entry. Inactive children,
                // and those with no "active" entry, are left out.
                if (!child.value("active", false) || !child.contains("pressed"))
                    continue;
                ++beside;
                const Box button = box(child.at("rect"));
                // The button's left edge against the middle of the lines decides which side it is
                // on. With lines from 100 to 260, a button at 300 has a gap of 300 - 260 = 40, and
                // one from 10 to 70 has 100 - 70 = 30. An overlap gives a negative gap and fails.
                const double gap = button.x >= lines.x + lines.w / 2 ? button.x - (lines.x + lines.w)
                                                                     : lines.x - (button.x + button.w);
                EXPECT_GE(gap, 8 * unit) << child.at("path").get<std::string>() << " is too close";
            }
            // Without this a header with no visible button would pass, because the loop would have
            // measured nothing.
            EXPECT_GE(beside, 1);
        };
        ok(app, "frames 2");
        check("home");
        ok(app, std::string("tap ") + e2e::home_tiles + "[3]");
        ok(app, "frames 2");
        // Confirms that the flashcards screen is up before it is measured. Otherwise the home
        // title could be checked a second time under the wrong label.
        ASSERT_EQ(text_at(ok(app, "dump"), "Canvas/Header/Title"), "Fruit & Vegetable");
        check("flashcards");
        ok(app, "tap Canvas/ButtonBar/BtnQuiz");
        ok(app, "frames 2");
        check("quiz");
        // The window size is fixed at start, so each size gets an app of its own, ended here
        // before the next one begins.
        ok(app, "quit");
        EXPECT_EQ(app.finish(), 0);
    }
}

#endif
