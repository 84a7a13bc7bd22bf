// The engine's automation, driven through the fixture app (fixtures/): command replies, errors,
// the dump, taps through the real input path, screenshots, preferences, script mode and the
// headless clock.
#include "driver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace {

using nlohmann::json;

// Starts the fixture binary as a separate process and checks it from outside, by its replies, log,
// files and exit status. Most tests build a Driver from this configuration, send one text command
// at a time and compare the JSON that comes back; what a command did is then read with a later
// `dump`, `prefs` or look at the log. Commands in a test share one running app, so their order
// matters: a tap changes the scene or the preferences that later lines expect. Script and option
// tests use the one-shot `Driver::run` instead, with its output streams and status. Tests that
// pass one folder to successive Drivers check what outlives a process.
e2e::Driver::Config fixture(std::vector<std::string> args = {"--headless", "--automation"}) {
    e2e::Driver::Config config;
    config.binary = E2E_FIXTURE_APP;
    config.args = std::move(args);
    return config;
}

// Splits at each newline. A final newline adds no empty entry, but an empty line in the middle
// does: "a\n\nb\n" gives three entries and an empty text gives none. The size is therefore the
// number of lines the app wrote.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Copies the object out, so the result stays valid after the dump is gone. For a path that is not
// there it returns a null value; indexing that non-const temporary by a key yields null again, so
// a comparison with it fails as a normal expectation.
json object_at(const json& dump, const std::string& path) {
    const json* found = e2e::find_in_dump(dump, path);
    return found ? *found : json();
}

// Looks at the top level only: a child of that name does not count, and neither does it matter how
// many roots share the name. A test that cares about duplicates has to count them itself.
bool has_root(const json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
        if (o["name"] == name)
            return true;
    return false;
}

TEST(Automation, EveryCommandRepliesWithOneLineOfItsShape) {
    // One app takes all the cases in turn, so each command meets the state the earlier ones left.
    e2e::Driver app(fixture());
    const std::string shot = (app.folder() / "shot.png").string();
    struct Case {
        std::string command;
        std::vector<std::string> keys; // beside "ok"
    };
    const std::vector<Case> cases{
        {"frames 3", {"frame", "time"}},
        {"wait 0.25", {"frame", "time"}},
        {"dump", {"scene", "objects", "focus", "focus_ring"}},
        {"prefs", {"prefs"}},
        {"set-pref shape_key 4", {}},
        {"tap Canvas/BtnSave", {"tapped"}},
        {"tap-at 180 210", {"tapped"}},
        {"drag 360 1000 360 800 0.2", {}},
        {"wheel 360 1000 -2", {"frame", "time"}},
        {"key escape", {}},
        {"screenshot " + shot, {"file", "width", "height"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const json reply = app.send(c.command);
        EXPECT_EQ(reply["ok"], true) << reply.dump();
        // The extra one is "ok". With the size fixed and each listed key present, an unexpected
        // key fails too: the reply to `frames 3` must have exactly three entries, ok, frame and
        // time.
        EXPECT_EQ(reply.size(), c.keys.size() + 1) << reply.dump();
        for (const auto& key : c.keys)
            EXPECT_TRUE(reply.contains(key)) << reply.dump();
    }
    EXPECT_NE(app.log().find("back key"), std::string::npos) << "the key command reaches back_key_down()";

    // Comments and blank lines do nothing, and get their reply like every line, so the next
    // reply is the next command's.
    const json before = app.send("frames 0");
    for (const char* line : {"# a comment", "", "   \t", "  # indented comment"})
        EXPECT_EQ(app.send(line), json({{"ok", true}})) << "'" << line << "'";
    EXPECT_EQ(app.send("frames 0"), before) << "they run no frames";
    EXPECT_TRUE(app.send("prefs").contains("prefs"));

    EXPECT_EQ(app.send("quit"), json({{"ok", true}}));
    EXPECT_EQ(app.finish(), 0);
}

TEST(Automation, FailedCommandsSayWhatWasWrongAndTheAppGoesOn) {
    e2e::Driver app(fixture());
    // Each pair is a command and a piece its error must contain. The number cases pin strict
    // parsing: the C library's strtod would take nan, inf and 0x10, and would read 1e as 1, yet
    // all are refused here. Coordinates end before the screen size, so y 1280 is off a screen 1280
    // high, while 700 1270 is on it and fails only because nothing is there to tap. 99999999999 is
    // beyond a 32-bit integer, whose largest value is 2147483647.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"bogus 1 2", "unknown command 'bogus'"},
        {"tap Canvas/NoSuchThing", "'Canvas/NoSuchThing'"},
        {"tap Canvas/BtnSave[3]", "'Canvas/BtnSave[3]'"},
        {"tap", "tap PATH"},
        {"tap Canvas/Hidden", "not active"},
        {"press Canvas/NoSuchThing", "press: no object at path 'Canvas/NoSuchThing'"},
        {"press Canvas/Hidden", "press: the object at 'Canvas/Hidden' is not active"},
        {"release", "not held down"},
        {"tap-at 5", "tap-at X Y"},
        {"tap-at 99999 5", "off the 720x1280 screen"},
        {"tap-at 700 1270", "nothing took the tap"},
        {"frames x", "frames N"},
        {"frames -1", "got -1"},
        {"wait", "wait SECONDS"},
        {"wait nan", "wait SECONDS"},
        {"wait 0x10", "wait SECONDS"},
        {"wait inf", "wait SECONDS"},
        {"wait 1e", "wait SECONDS"},
        {"tap-at 0x10 5", "tap-at X Y"},
        {"drag 1 2 3", "drag X1 Y1 X2 Y2 [SECONDS]"},
        {"drag -1 500 360 800", "(-1, 500) is off the 720x1280 screen"},
        {"drag 360 1000 360 1280", "(360, 1280) is off the 720x1280 screen"},
        {"drag 360 1000 99999 800 0.2", "is off the 720x1280 screen"},
        {"wheel 360 1000", "wheel X Y STEPS"},
        {"wheel 360 1280 1", "(360, 1280) is off the 720x1280 screen"},
        {"key f13", "unknown key 'f13'"},
        {"set-pref lonely", "set-pref KEY VALUE"},
        {"set-pref k 1.5", "got '1.5'"},
        {"set-pref k 99999999999", "got '99999999999'"},
        {"screenshot /no-such-folder/x.png", "/no-such-folder/x.png"},
        {"dump please", "no arguments"},
        {"quit now", "no arguments"},
    };
    for (const auto& [command, wanted] : cases) {
        SCOPED_TRACE(command);
        const json reply = app.send(command);
        EXPECT_EQ(reply["ok"], false);
        // This has to stop the test: taking a string from a value of another type on the next line
        // would throw.
        ASSERT_TRUE(reply["error"].is_string()) << reply.dump();
        EXPECT_NE(reply["error"].get<std::string>().find(wanted), std::string::npos) << reply.dump();
        EXPECT_EQ(reply.size(), 2u) << reply.dump();
    }
    EXPECT_EQ(app.send("dump")["scene"], "Main");
    // This covers the taps as well as `set-pref`. A working tap on BtnSave stores fixture_clicks,
    // so `tap Canvas/BtnSave[3]` must fail outright and not fall back to the one button there is.
    EXPECT_EQ(app.send("prefs")["prefs"], json::object()) << "no failed command stored anything";
}

TEST(Automation, DumpDescribesEveryLiveObjectInScreenPixels) {
    struct Case {
        std::vector<std::string> args;
        // The order is x, y, width, height, with y growing downwards. At 360x640 the scale is 360
        // / 720 = 0.5, which turns {30, 160, 300, 100} into {15, 80, 150, 50}.
        json save_rect;
    };
    // The canvas is 720x1280: at 360x640 every rectangle is half as large.
    const std::vector<Case> cases{
        {{"--headless", "--automation"}, {30, 160, 300, 100}},
        {{"--headless", "--automation", "--size", "360x640"}, {15, 80, 150, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        e2e::Driver app(fixture(c.args));
        const json dump = app.send("dump");
        EXPECT_EQ(dump["scene"], "Main");
        EXPECT_TRUE(has_root(dump, "Canvas"));
        EXPECT_TRUE(has_root(dump, "Keeper")) << "persistent roots are listed";

        const json save = object_at(dump, "Canvas/BtnSave");
        EXPECT_EQ(save["name"], "BtnSave");
        EXPECT_EQ(save["active"], true);
        // JSON arrays compare in order, so this fixes the sequence of the components as well as
        // their names.
        EXPECT_EQ(save["components"], json({"Image", "Button"}));
        EXPECT_EQ(save["rect"], c.save_rect);
        EXPECT_FALSE(save.contains("text")) << "the label is the child's";
        EXPECT_EQ(object_at(dump, "Canvas/BtnSave/Label")["text"], "Save");
        EXPECT_EQ(object_at(dump, "Canvas/Title")["text"], "Fixture");
        EXPECT_EQ(object_at(dump, "Canvas/Picture")["sprite"], "Pictures/star");
        EXPECT_EQ(object_at(dump, "Canvas")["components"], json({"Canvas", "FixtureMain"}));
        // An active child of an inactive parent is not active.
        EXPECT_EQ(object_at(dump, "Canvas/Hidden")["active"], false);
        EXPECT_EQ(object_at(dump, "Canvas/Hidden/HiddenLabel")["active"], false);
        // The rows scrolled out of the viewport are counted too: being out of sight does not take
        // an object out of the dump.
        EXPECT_EQ(object_at(dump, "Canvas/Scroll View/Viewport/Content")["children"].size(), 12u);
    }

    // The keys come in the documented order.
    e2e::Driver app(fixture());
    // The raw line is needed here because nlohmann::json sorts object keys by name, which would
    // lose the order the app wrote them in; ordered_json keeps it.
    std::string raw;
    ASSERT_TRUE(app.reply_within("dump", std::chrono::milliseconds(30'000), raw));
    const auto ordered = nlohmann::ordered_json::parse(raw);
    std::vector<std::string> top, title;
    for (const auto& [key, value] : ordered.items())
        top.push_back(key);
    EXPECT_EQ(top, (std::vector<std::string>{"ok", "scene", "objects", "focus", "focus_ring"}));
    // This relies on Canvas being the first root and Title its first child. Title has a text and
    // no sprite, which decides the keys expected below.
    const auto& canvas = ordered["objects"][0];
    for (const auto& [key, value] : canvas["children"][0].items())
        title.push_back(key);
    // What the frame draws of it comes after them.
    EXPECT_EQ(title,
              (std::vector<std::string>{"name", "path", "active", "components", "text", "rect", "children",
                                        "background", "text_color", "text_rect", "text_px", "bold"}));
}

TEST(Automation, TapScrollsAnItemIntoViewAndGoesThroughItsButton) {
    e2e::Driver app(fixture());
    const std::string item = "Canvas/Scroll View/Viewport/Content/Item10";
    const json before = app.send("dump");
    const json view = object_at(before, "Canvas/Scroll View")["rect"];
    // Compares the vertical extent only, as the list scrolls up and down. The view's rectangle
    // comes from the first dump and serves for later ones too, since scrolling moves the content
    // and not the view. The bottom edge gets half a pixel of tolerance: in a view from 600 to
    // 1000, an item ending at 1000.4 still counts as inside.
    const auto inside = [&](const json& r) {
        return r[1].get<double>() >= view[1].get<double>() &&
               r[1].get<double>() + r[3].get<double>() <= view[1].get<double>() + view[3].get<double>() + 0.5;
    };
    ASSERT_FALSE(inside(object_at(before, item)["rect"])) << "the item starts out of view";

    const json reply = app.send("tap " + item);
    EXPECT_EQ(reply, json({{"ok", true}, {"tapped", item}}));
    // The value is stored by the item's own button, so it shows that the tap landed on Item10
    // after the scrolling and not on the row that was there before.
    EXPECT_EQ(app.send("prefs")["prefs"]["fixture_item"], 10);
    EXPECT_TRUE(inside(object_at(app.send("dump"), item)["rect"]));
    EXPECT_NE(app.log().find("item 10"), std::string::npos);
}

TEST(Automation, DragScrollsTheViewAndTapsNothing) {
    e2e::Driver app(fixture());
    const std::string first = "Canvas/Scroll View/Viewport/Content/Item0";
    const double top_before = object_at(app.send("dump"), first)["rect"][1].get<double>();
    // From low in the view upwards, over an item: the content follows the pointer.
    EXPECT_EQ(app.send("drag 360 1100 360 800 0.3")["ok"], true);
    // Lets a second of the app's time, 60 frames, pass before the position is read, so any
    // movement left after the release is included.
    app.send("wait 1");
    const double top_after = object_at(app.send("dump"), first)["rect"][1].get<double>();
    // The pointer goes up by 300 pixels, and a smaller y is higher on the screen, so the item's
    // top has to drop. Asking for more than 200 leaves up to 100 pixels that the content need not
    // follow.
    EXPECT_LT(top_after, top_before - 200) << "moved from " << top_before << " to " << top_after;
    EXPECT_EQ(app.send("prefs")["prefs"], json::object()) << "a drag is not a tap";
}

TEST(Automation, AnOverlayCatchesTapsMeantForWhatLiesBelow) {
    e2e::Driver app(fixture());
    EXPECT_EQ(app.send("tap Canvas/BtnOverlay")["tapped"], "Canvas/BtnOverlay");
    ASSERT_TRUE(has_root(app.send("dump"), "Overlay"));

    // A tap that something else catches is still a success: "ok" is true and "tapped" names what
    // took it, not what was asked for. Whoever sends a tap has to compare "tapped" with the path
    // to know that it arrived.
    EXPECT_EQ(app.send("tap Canvas/BtnSave"), json({{"ok", true}, {"tapped", "Overlay/Background"}}));
    EXPECT_EQ(app.send("prefs")["prefs"], json::object()) << "the covered button did not run";

    EXPECT_EQ(app.send("tap Overlay/BtnCloseOverlay")["tapped"], "Overlay/BtnCloseOverlay");
    EXPECT_FALSE(has_root(app.send("dump"), "Overlay"));
    EXPECT_EQ(app.send("tap Canvas/BtnSave")["tapped"], "Canvas/BtnSave");
    // One click and not two: the tap the overlay caught was not stored up and run later.
    EXPECT_EQ(app.send("prefs")["prefs"]["fixture_clicks"], 1);
}

TEST(Automation, ButtonsInstantiateTemplatesAndSwitchScenes) {
    e2e::Driver app(fixture());
    // It takes two instances to see an index. The first keeps the plain path "Badge" and the
    // second becomes "Badge[1]", so indices count from zero.
    app.send("tap Canvas/BtnSpawn");
    app.send("tap Canvas/BtnSpawn");
    const json spawned = app.send("dump");
    EXPECT_EQ(object_at(spawned, "Badge/BadgeText")["text"], "Badge");
    EXPECT_EQ(object_at(spawned, "Badge[1]/BadgeText")["path"], "Badge[1]/BadgeText")
        << "a second instance is indexed";

    // The reply to a tap that loads a scene comes once the new scene is in place.
    EXPECT_EQ(app.send("tap Canvas/BtnNext")["tapped"], "Canvas/BtnNext");
    const json second = app.send("dump");
    EXPECT_EQ(second["scene"], "Second");
    EXPECT_EQ(object_at(second, "Canvas/Title")["text"], "Second");
    EXPECT_TRUE(has_root(second, "Keeper")) << "persistent objects survive the load";
    EXPECT_FALSE(has_root(second, "Badge"));

    EXPECT_EQ(app.send("tap Canvas/BtnBack")["ok"], true);
    const json back = app.send("dump");
    EXPECT_EQ(back["scene"], "Main");
    // Counted, because has_root() would be content with two. Main is loaded a second time here
    // while the persistent Keeper is still alive, and another one made by that load would bring
    // the sum to 2.
    int keepers = 0;
    for (const auto& o : back["objects"])
        keepers += o["name"] == "Keeper";
    EXPECT_EQ(keepers, 1);
}

TEST(Automation, AReleaseOrAKeyThatLoadsASceneRepliesWithItInPlace) {
    e2e::Driver app(fixture());
    // Splits a tap into its two halves, so that the reply to `release` is the one that has to wait
    // for the new scene. The dumps follow without any `frames` or `wait` between, and would show
    // the old scene if a reply came too early.
    EXPECT_EQ(app.send("press Canvas/BtnNext")["ok"], true);
    EXPECT_EQ(app.send("release")["tapped"], "Canvas/BtnNext");
    EXPECT_EQ(app.send("dump")["scene"], "Second");
    EXPECT_EQ(app.send("key escape")["ok"], true);
    const json back = app.send("dump");
    EXPECT_EQ(back["scene"], "Main");
    EXPECT_EQ(object_at(back, "Canvas/BtnNext")["path"], "Canvas/BtnNext");
}

TEST(Automation, ScreenshotIsAPngOfTheScreenSize) {
    const std::vector<std::pair<std::vector<std::string>, std::pair<int, int>>> cases{
        {{"--headless", "--automation"}, {720, 1280}},
        {{"--headless", "--automation", "--size", "300x500"}, {300, 500}},
    };
    for (const auto& [args, size] : cases) {
        e2e::Driver app(fixture(args));
        // Also with spaces in the file name, and before any frame was asked for.
        const auto file = app.folder() / "a shot.png";
        // The path goes in without quotes: everything after the command word is the file name,
        // spaces included.
        const json reply = app.send("screenshot " + file.string());
        EXPECT_EQ(reply["ok"], true) << reply.dump();
        int w = 0, h = 0;
        ASSERT_TRUE(e2e::png_size(file, w, h));
        EXPECT_EQ(std::make_pair(w, h), size);
        EXPECT_GT(std::filesystem::file_size(file), 1000u) << "a drawn frame, not an empty picture";
    }
}

TEST(Automation, SetPrefIsStoredAtOnceAndSurvivesAKill) {
    auto folder = e2e::Driver::make_temp_folder();
    {
        e2e::Driver app(fixture(), folder);
        app.keep_folder();
        EXPECT_EQ(app.send("set-pref alpha 5")["ok"], true);
        EXPECT_EQ(app.send("set-pref beta -3")["ok"], true);
        // Writes a key that already has a value: the store must hold 6 and not 5, both in the
        // running app and after the restart. Together with the button's own save below, this
        // covers values from a command and from the app.
        EXPECT_EQ(app.send("set-pref alpha 6")["ok"], true);
        app.send("tap Canvas/BtnSave");
        EXPECT_EQ(app.send("prefs")["prefs"], json({{"alpha", 6}, {"beta", -3}, {"fixture_clicks", 1}}));
        app.kill(); // no orderly exit: what is not on disk now is lost
    }
    // Opens the same folder as a new process, so what it reports can only have come from disk.
    e2e::Driver again(fixture(), folder);
    EXPECT_EQ(again.send("prefs")["prefs"], json({{"alpha", 6}, {"beta", -3}, {"fixture_clicks", 1}}));
}

TEST(Automation, ScriptStopsAtTheFirstFailedCommand) {
    struct Case {
        std::string name;
        std::string script;
        int status;
        std::size_t replies;
    };
    // Comment and blank lines have replies too, so the first script's six lines give six. The
    // second gives two, for `dump` and the failed tap, and its `set-pref` is never reached. The
    // third also gives two: `quit` ends the run with status 0 before `bogus` could fail it.
    const std::vector<Case> cases{
        {"all good", "# set up\ndump\n\nframes 2\ntap Canvas/BtnSave\nprefs\n", 0, 6},
        {"a failure", "dump\ntap Canvas/Nope\nset-pref never 1\n", 1, 2},
        {"quit ends it", "frames 1\nquit\nbogus\n", 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = e2e::Driver::make_temp_folder();
        const auto script = folder / "run.txt";
        // The unnamed stream is closed at the end of this statement, so the whole script is on
        // disk before the app starts.
        std::ofstream(script) << c.script;
        const auto result = e2e::Driver::run(E2E_FIXTURE_APP, {"--headless", "--script", script.string(),
                                                               "--data-dir", (folder / "data").string(),
                                                               "--cache-dir", (folder / "cache").string()});
        EXPECT_EQ(result.exit_status, c.status) << result.err;
        const auto replies = lines_of(result.out);
        EXPECT_EQ(replies.size(), c.replies) << result.out;
        // Standard output carries replies only, even while the app logs.
        for (const auto& line : replies)
            EXPECT_FALSE(json::parse(line, nullptr, false).is_discarded()) << line;
        // The failing tap is the script's second line, counted from 1. The missing prefs.json is
        // proof because the `dump` before it stores nothing, so only the `set-pref` after it could
        // have made the file.
        if (c.status == 1) {
            EXPECT_NE(result.err.find("run.txt:2"), std::string::npos)
                << "the log names the failed line: " << result.err;
            EXPECT_FALSE(std::filesystem::exists(folder / "data" / "prefs.json"))
                << "nothing after the failure ran";
        }
        std::filesystem::remove_all(folder);
    }
}

TEST(Automation, HeadlessClockMovesOnlyAsCommandsAsk) {
    e2e::Driver app(fixture());
    const json start = app.send("frames 0");
    app.send("dump");
    app.send("prefs");
    EXPECT_EQ(app.send("frames 0"), start) << "commands without frames leave the clock alone";

    const auto frame = [](const json& r) { return r["frame"].get<long long>(); };
    const auto time = [](const json& r) { return r["time"].get<double>(); };
    // Headless time runs at 60 frames a second, whatever the real clock does: one second is 60
    // frames, five frames are 5 / 60, about 0.083 s, and half a second is 30 frames. The small
    // tolerance is for the rounding of added-up steps.
    const json waited = app.send("wait 1");
    EXPECT_EQ(frame(waited) - frame(start), 60);
    EXPECT_NEAR(time(waited) - time(start), 1.0, 1e-6);

    const json five = app.send("frames 5");
    EXPECT_EQ(frame(five) - frame(waited), 5);
    EXPECT_NEAR(time(five) - time(waited), 5.0 / 60.0, 1e-6);

    const json half = app.send("wait 0.5");
    EXPECT_EQ(frame(half) - frame(five), 30);
}

// Whether the process has a handler of its own for the signal (Linux lists them in /proc).
bool catches(int pid, int signal_number) {
    // The SigCgt line holds a hexadecimal mask in which signal n is bit n - 1. SIGTERM is 15, so a
    // mask of 4000 shifted right by 14 gives 1. The number starts after the seven characters of
    // the label, and stoull skips the tab. If the process is gone the file does not open, the loop
    // does not run and the answer is false.
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("SigCgt:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal_number - 1)) & 1;
    return false;
}

TEST(Lifecycle, StopSignalsEndTheAppInOrder) {
    // Headless on its own sleeps with nothing to wake it but a signal; with automation it blocks
    // on its input. Either way SIGTERM, SIGINT or SIGHUP (the terminal closed) ends it through
    // the engine's own shutdown.
    const std::vector<std::pair<std::vector<std::string>, int>> cases{
        {{"--headless"}, SIGTERM},
        {{"--headless", "--automation"}, SIGINT},
        {{"--headless", "--automation"}, SIGHUP},
    };
    for (const auto& [args, signal_number] : cases) {
        SCOPED_TRACE(args.back());
        e2e::Driver app(fixture(args));
        // Only the automation runs can be asked for a reply, which shows that they have reached
        // their command loop. The plain headless run has no such channel and relies on the wait
        // for the handler alone.
        if (args.back() == "--automation") {
            EXPECT_EQ(app.send("frames 1")["ok"], true);
        }
        // Signalled before its handlers are in place, it would die of the signal alone.
        for (int i = 0; i < 600 && !catches(app.pid(), signal_number); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The wait above gives up after 600 steps of 50 ms, or 30 s, and the signal is sent even
        // then; the checks below would show the result. The app then has 200 such steps, 10 s, to
        // end.
        app.send_signal(signal_number);
        // Its input stays open: the signal alone has to end it.
        for (int i = 0; i < 200 && app.running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(app.running());
        // That is 143 for SIGTERM, 130 for SIGINT and 129 for SIGHUP. A shell reports a process
        // killed by the signal in the same way, so the status alone does not show an orderly end;
        // the log line checked next does.
        EXPECT_EQ(app.finish(), 128 + signal_number) << app.log();
        // sigabbrev_np() returns the name without its prefix, "TERM" for SIGTERM, so the text
        // sought is "SIGTERM received, ending".
        EXPECT_NE(app.log().find(std::string("SIG") + sigabbrev_np(signal_number) + " received, ending"),
                  std::string::npos)
            << app.log();
    }
}

TEST(Options, LogFileGetsEveryLine) {
    const auto folder = e2e::Driver::make_temp_folder();
    const auto script = folder / "run.txt";
    const auto log = folder / "app.log";
    // One line makes the app itself log and the other makes the engine log a failure, so both
    // sources are seen in the file. The failure is also why the status is 1.
    std::ofstream(script) << "tap Canvas/BtnSave\nbogus\n";
    const auto result = e2e::Driver::run(
        E2E_FIXTURE_APP, {"--headless", "--script", script.string(), "--log", log.string(), "--data-dir",
                          (folder / "data").string(), "--cache-dir", (folder / "cache").string()});
    EXPECT_EQ(result.exit_status, 1);
    std::ifstream in(log);
    // The parentheses around the first argument are needed: without them the line would declare a
    // function and not a string.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The newline belongs to the text sought, so nothing may follow the app's words on their line.
    // The 1 is the click count after the first tap.
    EXPECT_NE(text.find("saved 1\n"), std::string::npos)
        << "the app's own line, exactly as written: " << text;
    EXPECT_NE(text.find("'bogus' failed"), std::string::npos) << text;
    EXPECT_NE(result.err.find("saved 1\n"), std::string::npos) << "and on standard error too";
    std::filesystem::remove_all(folder);
}

TEST(Options, HelpAndBadValues) {
    const auto help = e2e::Driver::run(E2E_FIXTURE_APP, {"--help"});
    EXPECT_EQ(help.exit_status, 0);
    for (const char* option :
         {"--headless", "--automation", "--script FILE", "--size WxH", "--data-dir DIR", "--cache-dir DIR",
          "--resources DIR", "--seed N", "--log FILE", "--ad-fill LIST"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    // In WxH form 0x100 is a width of 0 and a height of 100, so a zero side is refused. No run
    // here passes a valid --headless alone, so each refusal has to come before a window is needed,
    // or the test would depend on a display.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad{
        {{"--size", "0x100"}, "'0x100' is not a screen size"},
        {{"--size", "wide"}, "'wide' is not a screen size"},
        {{"--size"}, "--size needs a value"},
        {{"--seed", "-4"}, "'-4' is not a non-negative integer"},
        {{"--ad-fill", "banner,popup"}, "'popup' is not an ad service"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--automation", "--script", "x"}, "cannot be used together"},
        {{"--script", "/no/such/script.txt"}, "cannot read the script"},
    };
    for (const auto& [args, wanted] : bad) {
        SCOPED_TRACE(args.front());
        const auto result = e2e::Driver::run(E2E_FIXTURE_APP, args);
        // Status 2 means that the app did not start on these arguments, as distinct from 1 for a
        // script whose command failed. The message goes to standard error, leaving standard output
        // empty for whoever reads replies there.
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_NE(result.err.find(wanted), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST(WindowMode, AnswersTheSameCommandsUnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    auto config = fixture({"--automation"});
    // With -a, xvfb-run looks for a free display number, so runs side by side do not collide. The
    // screen is 1024 high to give the 960 high default window room.
    config.wrapper = {"xvfb-run", "-a", "-s", "-screen 0 1024x1024x24"};
    // The X11 and D-Bus client libraries keep allocations until the process ends; leak checks
    // stay on for every headless run, where only our own code allocates.
    config.env = {"ASAN_OPTIONS=detect_leaks=0"};
    e2e::Driver app(config);
    const json dump = app.send("dump");
    ASSERT_EQ(dump["scene"], "Main") << dump.dump();
    EXPECT_EQ(object_at(dump, "Canvas/Title")["text"], "Fixture");
    EXPECT_EQ(app.send("tap Canvas/BtnSave"), json({{"ok", true}, {"tapped", "Canvas/BtnSave"}}));
    EXPECT_EQ(app.send("prefs")["prefs"]["fixture_clicks"], 1);
    EXPECT_EQ(app.send("wait 0.2")["ok"], true);
    EXPECT_EQ(app.send("bogus")["ok"], false);

    const auto file = app.folder() / "window.png";
    EXPECT_EQ(app.send("screenshot " + file.string())["ok"], true);
    int w = 0, h = 0;
    ASSERT_TRUE(e2e::png_size(file, w, h));
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(540, 960)) << "a window's default size";

    // Idle, the loop sleeps: no frames run while nothing changes, moves or waits.
    app.send("wait 0.5");
    const auto frame = [](const json& r) { return r["frame"].get<long long>(); };
    const json before_idle = app.send("frames 0");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // A loop drawing 60 frames a second would add about 90 in these 1.5 s of real time. Two are
    // allowed for frames that the commands themselves may bring about.
    EXPECT_LE(frame(app.send("frames 0")) - frame(before_idle), 2) << "frames ran while idle";

    // A timed destruction wakes it when due, with the time that passed: the object is gone
    // 1.5 s later although no command asked for frames meanwhile.
    EXPECT_EQ(app.send("tap Canvas/BtnTimed")["ok"], true);
    // The object must still be there right after the tap; otherwise its absence later would say
    // nothing about the timer.
    EXPECT_TRUE(has_root(app.send("dump"), "Doomed"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_FALSE(has_root(app.send("dump"), "Doomed"));

    EXPECT_EQ(app.send("quit")["ok"], true);
    EXPECT_EQ(app.finish(), 0);
}

TEST(WindowMode, FirstWindowFitsTheScreenAndTheLastSizeComesBackWhileItFits) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    auto config = fixture({"--automation"});
    // A laptop screen, which a 540x960 window would run off.
    config.wrapper = {"xvfb-run", "-a", "-s", "-screen 0 1366x768x24"};
    config.env = {"ASAN_OPTIONS=detect_leaks=0"};
    // Measures the window by a screenshot and then quits the app, so it can be called once for
    // each Driver, and window.json is free to read or replace afterwards. It uses EXPECT
    // throughout because ASSERT needs a function that returns nothing. If no picture can be read,
    // the size stays 0 by 0 and the caller's comparison fails.
    const auto window_size = [](e2e::Driver& app) {
        const auto file = app.folder() / "window.png";
        EXPECT_EQ(app.send("screenshot " + file.string())["ok"], true);
        int w = 0, h = 0;
        EXPECT_TRUE(e2e::png_size(file, w, h));
        EXPECT_EQ(app.send("quit")["ok"], true);
        EXPECT_EQ(app.finish(), 0);
        return std::make_pair(w, h);
    };
    std::filesystem::path folder;
    {
        e2e::Driver app(config);
        app.keep_folder();
        folder = app.folder();
        // 405 / 720 is 9 / 16, and 720 fits in the 768 rows of this screen where 960 would not.
        EXPECT_EQ(window_size(app), std::make_pair(405, 720)) << "the largest 9:16 window that fits";
    }
    const auto state = folder / "data" / "window.json";
    std::ifstream saved(state);
    ASSERT_TRUE(saved) << "the window's size and place were not kept";
    const json kept = json::parse(saved, nullptr, false);
    EXPECT_EQ(kept.value("width", 0), 405);
    EXPECT_EQ(kept.value("height", 0), 720);

    // A size the user left that still fits comes back; one that no longer fits (another screen),
    // or a damaged file, gives the fitted window again.
    const std::pair<const char*, std::pair<int, int>> starts[] = {
        {R"({"x": 300, "y": 40, "width": 450, "height": 700})", {450, 700}},
        {R"({"x": 300, "y": 40, "width": 900, "height": 1600})", {405, 720}},
        {"not json", {405, 720}},
    };
    for (const auto& [text, size] : starts) {
        // Replaces what the previous run left in the file, and closes it before the app starts.
        // The first text fits, since 40 + 700 is 740 of 768 rows, and it is not 9:16, so it must
        // come back as it was and not be reshaped. In the second, 1600 rows are too many.
        std::ofstream(state) << text;
        e2e::Driver app(config, folder);
        app.keep_folder();
        EXPECT_EQ(window_size(app), size) << text;
    }

    // A run given its size (a screenshot, a script) keeps what the user left.
    const std::string left = R"({"x": 300, "y": 40, "width": 450, "height": 700})";
    std::ofstream(state) << left;
    {
        // Works on a copy, so the extra option does not get into the shared configuration.
        auto sized = config;
        sized.args.insert(sized.args.end(), {"--size", "300x500"});
        e2e::Driver app(sized, folder);
        app.keep_folder();
        EXPECT_EQ(window_size(app), std::make_pair(300, 500));
    }
    std::ifstream after(state);
    // Compares the bytes and not the parsed values, so even a rewrite with the same numbers in
    // another layout would be noticed.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), left);
    // Each Driver here was told to keep the folder, which leaves its removal to the test.
    std::filesystem::remove_all(folder);
}

} // namespace
