// What a screen reader is told of the real app, read headless through the `access` command: the
// home screen's tiles and switches, an ad, the quiz's question, answers and feedback, and the
// result panel that leaves the quiz under it out of reach.
#include "app_steps.h"
#include "driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef FLASHCARDS_BINARY

namespace {

using e2e::app_config;
using e2e::ok;
using nlohmann::json;

// The tree's nodes, parents before children, each without its children.
std::vector<json> nodes(const json& reply) {
    // A depth-first walk with an explicit stack. The pointers lead into `reply`, so the copies are
    // made while it is still alive.
    std::vector<json> out;
    std::vector<const json*> todo{&reply.at("access")};
    while (!todo.empty()) {
        const json* n = todo.back();
        todo.pop_back();
        // The copy drops its subtree, but the walk goes on from the original node `n`, which keeps
        // its children.
        json flat = *n;
        flat.erase("children");
        out.push_back(flat);
        // `at` throws when the key is absent, so a leaf must still carry an empty "children"
        // array.
        const json& children = n->at("children");
        // Pushed last to first, so that the first child is on top and popped next: a root with A
        // (holding A1) and B comes out as root, A, A1, B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            todo.push_back(&*it);
    }
    return out;
}

// Keeps the order of the tree, which the tile comparison below relies on. Every node must have a
// "role", or `at` throws.
std::vector<json> with_role(const std::vector<json>& all, const std::string& role) {
    std::vector<json> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                 [&](const json& n) { return n.at("role") == role; });
    return out;
}

// The pointer leads into `all`, so it is good only until that vector is assigned again. A node
// without a path counts as "" and matches no real path.
const json* at_path(const std::vector<json>& all, const std::string& path) {
    for (const json& n : all)
        if (n.value("path", "") == path)
            return &n;
    return nullptr;
}

bool has_state(const json& node, const std::string& state) {
    const json& states = node.at("states");
    return std::find(states.begin(), states.end(), state) != states.end();
}

TEST(AppScreenReader, HomeTellsItsTilesAndSwitches) {
    e2e::Driver app(app_config("banner"));
    ok(app, "frames 2");
    ok(app, "wait 1.2"); // the banner has loaded
    std::vector<json> all = nodes(ok(app, "access"));

    std::vector<std::string> tiles;
    int cards = 0;
    // The role filter leaves the other kinds of node out, and the path prefix then leaves out push
    // buttons that are not tiles.
    for (const json& n : with_role(all, "push button"))
        if (n.value("path", "").starts_with(e2e::home_tiles)) {
            tiles.push_back(n.at("name"));
            const std::string description = n.value("description", "");
            ASSERT_TRUE(description.starts_with("Category, ") && description.ends_with(" cards"))
                << description;
            // "Category, " is 10 characters long, so the number starts at index 10, and stoi stops
            // at the space after it: "Category, 12 cards" adds 12. The assertion above makes sure
            // the prefix is there before it is cut off.
            cards += std::stoi(description.substr(10));
            EXPECT_TRUE(has_state(n, "focusable"));
        }
    const json dump = ok(app, "dump");
    std::vector<std::string> captions;
    // The first tile's path has no index, the later ones do: 0 gives no suffix, 3 gives "[3]".
    for (int i = 0; i < 10; ++i)
        captions.push_back(e2e::text_at(
            dump, std::string(e2e::home_tiles) + (i ? "[" + std::to_string(i) + "]" : "") + "/Card/Caption"));
    EXPECT_EQ(tiles, captions) << "each tile by its caption, in order";
    EXPECT_EQ(tiles.size(), 10u);
    EXPECT_EQ(cards, 379);
    ASSERT_EQ(with_role(all, "heading").size(), 1u);
    EXPECT_EQ(with_role(all, "heading")[0].at("name"), "English Flashcards");

    // The switches by name, with their state; a tap turns Music off.
    struct Switch {
        const char* path;
        const char* name;
        bool on;
    };
    for (const Switch& s : {Switch{"Canvas/Header/BtnMusic", "Music", true},
                            {"Canvas/Header/BtnEffects", "Sounds", true},
                            {"Canvas/Header/BtnReadAloud", "Read aloud", false}}) {
        const json* n = at_path(all, s.path);
        ASSERT_NE(n, nullptr) << s.path;
        EXPECT_EQ(n->at("role"), "toggle button");
        EXPECT_EQ(n->at("name"), s.name);
        EXPECT_EQ(has_state(*n, "checked"), s.on) << s.path;
    }
    ok(app, "tap Canvas/Header/BtnMusic");
    // `all` is a snapshot, so the tree has to be asked for again to see what the tap changed.
    all = nodes(ok(app, "access"));
    EXPECT_FALSE(has_state(*at_path(all, "Canvas/Header/BtnMusic"), "checked"));

    // The banner is an ad, and said so, not read as its creative's words.
    const std::vector<json> panels = with_role(all, "panel");
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].at("name"), "Advertisement");
    const json* strip = at_path(all, "AdBanner/Strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->at("name"), "Advertisement");
}

TEST(AppScreenReader, TheQuizAsksItsQuestionAndTellsTheAnswerThenThePanelIsAllThereIs) {
    e2e::Driver app(app_config());
    e2e::open_quiz(app, 6);
    std::vector<json> all = nodes(ok(app, "access"));
    const json* picture = at_path(all, "Canvas/Card/ImgQuiz");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->at("role"), "image");
    EXPECT_EQ(picture->at("name"), "Which word is this picture?");
    EXPECT_EQ(with_role(all, "heading").at(0).at("name"), "Zodiac Quiz");

    // Twelve questions, each answered by the button whose name is the picture's word.
    for (int q = 0; q < 12; ++q) {
        // No command that moves the app on comes between the last `access` and this dump, so the
        // picture here and the buttons in `all` belong to the same question.
        const json dump = ok(app, "dump");
        const std::string card = e2e::sprite_at(dump, "Canvas/Card/ImgQuiz");
        // The word is what follows the last slash: "Flashcards/Zodiac/aries" gives "aries",
        // compared below with the slug of each button's name.
        const std::string slug = card.substr(card.rfind('/') + 1);
        std::string right;
        int answers = 0;
        for (const json& n : with_role(all, "push button"))
            if (n.value("path", "").starts_with("Canvas/Answers/BtnAnswer")) {
                ++answers;
                if (e2e::slug(n.at("name")) == slug)
                    right = n.at("path");
            }
        ASSERT_EQ(answers, 4);
        // Stops here if no button's word matches the picture, before an empty path is tapped.
        ASSERT_FALSE(right.empty()) << slug;
        ok(app, "tap " + right);
        ok(app, "frames 2");
        // Serves both the feedback checks below and the next turn of the loop, which looks for its
        // answers in `all`.
        all = nodes(ok(app, "access"));
        // Checked after the first answer alone, where one right answer makes the score exactly 1.
        if (q == 0) {
            const json* feedback = at_path(all, "Canvas/Card/Badge/TxtBadge");
            ASSERT_NE(feedback, nullptr);
            EXPECT_EQ(feedback->at("name"), "Right!");
            EXPECT_TRUE(has_state(*feedback, "live"));
            const json* score = at_path(all, "Canvas/Status/ScoreNow/TxtScoreNow");
            ASSERT_NE(score, nullptr);
            EXPECT_EQ(score->at("name"), "Score: 1");
        }
    }
    ok(app, "wait 1");
    all = nodes(ok(app, "access"));
    // The flat list has lost the nesting, so the whole reply is kept as well, to show that the
    // dialog is the root's only child. `root` and `dialog` refer into it.
    const json reply = ok(app, "access");
    const json& root = reply.at("access");
    ASSERT_EQ(root.at("children").size(), 1u) << root.dump();
    const json& dialog = root.at("children")[0];
    EXPECT_EQ(dialog.at("role"), "dialog");
    EXPECT_TRUE(has_state(dialog, "modal"));
    EXPECT_EQ(dialog.at("path"), "UIQuizGameEnd");
    EXPECT_FALSE(dialog.at("name").get<std::string>().empty());
    EXPECT_NE(at_path(all, "UIQuizGameEnd/Panel/BtnRePlay"), nullptr);
    EXPECT_EQ(at_path(all, "Canvas/Answers/BtnAnswer[0]"), nullptr)
        << "the quiz under the panel is out of reach";
    const json* close = at_path(all, "UIQuizGameEnd/Panel/BtnClose");
    ASSERT_NE(close, nullptr);
    EXPECT_NE(close->at("name"), "X") << "the close button is named by what it does";
}

TEST(AppScreenReader, WithNoBridgeOrNoBusTheWindowGoesOnAndSaysSoOnceAtMost) {
    // The shell's `command -v` exits with nonzero when the program is not found, and the test is
    // then skipped, not failed.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    struct Case {
        const char* setting;
        std::size_t lines; // about the accessibility bus, at most
    };
    for (const Case& c :
         {Case{"NO_AT_BRIDGE=1", 0}, Case{"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus", 1}}) {
        SCOPED_TRACE(c.setting);
        e2e::Driver::Config config = app_config();
        // Replaces the whole argument list that app_config set up, so whatever this run needs must
        // be named here.
        config.args = {"--automation", "--ad-fill", "none"};
        // `-a` lets xvfb-run pick a free display number, and `-s` hands the next string to the X
        // server as its options.
        config.wrapper = {"xvfb-run", "-a", "-s", "-screen 0 1024x1024x24"};
        // The X11 client libraries keep allocations until the process ends.
        config.env = {"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy", c.setting};
        e2e::Driver app(config);
        ok(app, "frames 2");
        EXPECT_EQ(ok(app, std::string("tap ") + e2e::home_tiles).value("tapped", ""), e2e::home_tiles);
        ok(app, "frames 2");
        // The tap has to change the scene, which shows that the app still handles input and did
        // not merely start.
        EXPECT_EQ(ok(app, "dump").value("scene", ""), "Flashcards");
        EXPECT_EQ(ok(app, "quit")["ok"], true);
        EXPECT_EQ(app.finish(), 0);
        std::size_t lines = 0;
        // Taken after the app has finished, so that messages written while quitting count too.
        const std::string log = app.log();
        for (std::size_t at = log.find("accessibility:"); at != std::string::npos;
             at = log.find("accessibility:", at + 1))
            ++lines;
        // An upper bound: the unreachable bus may be reported once or not at all, while the
        // disabled bridge must leave no message.
        EXPECT_LE(lines, c.lines) << log;
    }
}

} // namespace

#endif
