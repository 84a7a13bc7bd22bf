// The installed app, run as a desktop launches it: from another working folder, with no
// --resources and no FLASHCARDS_RESOURCES, so it must find its content beside the program.
#include "app_steps.h"
#include "driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using e2e::card_path;
using e2e::content_path;
using e2e::home_tiles;
using e2e::ok;
using e2e::root_named;
using e2e::roots_named;
using e2e::text_at;
using nlohmann::json;

e2e::Driver::Config installed() {
    e2e::Driver::Config config;
    config.binary = INSTALLED_BINARY;
    config.args = {"--headless", "--automation", "--ad-fill", "none"};
    return config;
}

} // namespace

TEST(Installed, RunsFromAnotherFolderOnItsInstalledContent) {
    ::unsetenv("FLASHCARDS_RESOURCES");
    ASSERT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "resources"))
        << "the test must run away from any resources folder";
    e2e::Driver app(installed());
    ok(app, "frames 2");
    EXPECT_NE(app.log().find(std::string("resources from ") +
                             std::filesystem::path(INSTALLED_RESOURCES).lexically_normal().string() +
                             " (installed, beside the program)"),
              std::string::npos)
        << app.log();

    json dump = ok(app, "dump");
    EXPECT_EQ(dump.value("scene", ""), "Home");
    const json* content = e2e::find_in_dump(dump, content_path);
    ASSERT_NE(content, nullptr) << dump.dump();
    EXPECT_EQ(content->at("children").size(), 10u);

    // The credits' fine print: the installed licences and the version.
    ok(app, "tap Canvas/ButtonBar/BtnCredits");
    ok(app, "wait 1");
    dump = ok(app, "dump");
    const std::string fine_print = text_at(dump, "UICredits/Panel/Licenses");
    EXPECT_NE(fine_print.find("Andika"), std::string::npos) << fine_print;
    EXPECT_TRUE(fine_print.ends_with("English Flashcards " FLASHCARDS_VERSION)) << fine_print;
    ok(app, "key escape");
    ok(app, "wait 1");

    // A tile opens its cards, and a card tap plays the click and the word.
    ok(app, std::string("tap ") + home_tiles + "[0]");
    ok(app, "frames 3");
    ok(app, std::string("tap ") + card_path + "[0]");
    dump = ok(app, "dump");
    EXPECT_EQ(dump.value("scene", ""), "Flashcards");
    EXPECT_EQ(roots_named(dump, "EffectAudio"), 2u) << "the click and the word\n" << app.log();

    const std::string screenshot = (app.folder() / "installed.png").string();
    ok(app, "screenshot " + screenshot);
    int w = 0, h = 0;
    EXPECT_TRUE(e2e::png_size(screenshot, w, h));
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
    ok(app, "quit");
    EXPECT_EQ(app.finish(), 0) << app.log();
    // Nothing failed to load on the way.
    EXPECT_EQ(app.log().find("cannot"), std::string::npos) << app.log();
}
