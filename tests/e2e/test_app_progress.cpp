// The grown-ups' progress view of the real app, driven headless: how it is reached from the home
// screen (a hold of the grown-ups' button, then the gate), what it shows of the memory per card,
// and a reset that forgets the progress and nothing else.
#include "app_steps.h"
#include "driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#ifdef FLASHCARDS_BINARY

namespace {

using e2e::app_config;
using e2e::ok;
using e2e::root_named;
using e2e::text_at;
using nlohmann::json;
using Store = std::map<std::string, int>;

const std::string grown_ups = "Canvas/ButtonBar/BtnGrownUps";
const std::string rows = "UIProgress/Panel/Scroll View/Viewport/Content";

bool gate_open(e2e::Driver& app) {
    return root_named(ok(app, "dump"), "ParentalGate") != nullptr;
}

Store stored(e2e::Driver& app) {
    return ok(app, "prefs").at("prefs").get<Store>();
}

std::string row_text(const json& dump, int row, const char* part) {
    // The dump's paths do not tell the rows apart: the row is found by its place.
    const json* content = e2e::find_in_dump(dump, rows);
    if (!content || row >= static_cast<int>(content->at("children").size()))
        return "<no row " + std::to_string(row) + ">";
    for (const json& child : content->at("children")[static_cast<std::size_t>(row)].at("children"))
        if (child.at("name") == part)
            return child.value("text", "");
    return std::string("<no ") + part + ">";
}

} // namespace

// A tap, or a hold let go too soon, asks nothing; a hold of two seconds asks the gate, and only
// its right answer opens the view. Return on the focused button asks the gate at once.
TEST(AppProgress, TheGrownUpsButtonMustBeHeldAndTheGateAnswered) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    ok(app, "tap " + grown_ups);
    ok(app, "frames 2");
    EXPECT_FALSE(gate_open(app)) << "a tap is not a hold";

    ok(app, "press " + grown_ups);
    ok(app, "wait 1");
    json dump = ok(app, "dump");
    EXPECT_TRUE(e2e::find_in_dump(dump, grown_ups + "/Fill")->value("active", false)) << "the hold shows";
    EXPECT_EQ(root_named(dump, "ParentalGate"), nullptr);
    ok(app, "release");
    ok(app, "wait 1.5");
    dump = ok(app, "dump");
    EXPECT_EQ(root_named(dump, "ParentalGate"), nullptr) << "let go after one second";
    EXPECT_FALSE(e2e::find_in_dump(dump, grown_ups + "/Fill")->value("active", true));

    // Held long enough, the gate asks; a wrong sum opens nothing.
    ok(app, "press " + grown_ups);
    ok(app, "wait 2.2");
    ok(app, "release");
    ASSERT_TRUE(gate_open(app));
    ASSERT_NE(e2e::answer_gate(app, false), "");
    ok(app, "frames 2");
    ok(app, "tap ParentalGate/Panel/BtnGateCancel");
    ok(app, "wait 0.5");
    EXPECT_EQ(root_named(ok(app, "dump"), "UIProgress"), nullptr);

    // From the keyboard: Return on the button asks the gate; Escape there opens nothing.
    e2e::press_until_focus(app, "tab", grown_ups);
    ok(app, "key return");
    ok(app, "frames 2");
    EXPECT_TRUE(gate_open(app));
    ok(app, "key escape");
    ok(app, "frames 2");
    EXPECT_FALSE(gate_open(app));
    EXPECT_EQ(root_named(ok(app, "dump"), "UIProgress"), nullptr);

    ok(app, "wait 4"); // the wrong answer's pause
    e2e::open_progress(app);
}

// Each category shows its known, missed and not-met-yet words as the memory per card has them; a
// reset asks first, and then forgets the cards and the stars and keeps every other key.
TEST(AppProgress, TheViewShowsTheMemoryAndResetForgetsOnlyTheProgress) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    for (const char* other :
         {"KEY_RATE_US_COUNT 7", "KEY_BG_MUSIC 0", "KEY_READ_ALOUD 1", "SOME_LATER_KEY 5"})
        ok(app, std::string("set-pref ") + other);
    const Store kept = stored(app);
    for (const char* progress : {"CARD_Animal_anteater 1", "CARD_Animal_bat 2", "CARD_Animal_beetle 3",
                                 "CARD_Zodiac_aries 3", "STARS_6 1"})
        ok(app, std::string("set-pref ") + progress);
    e2e::open_progress(app);

    json dump = ok(app, "dump");
    ASSERT_EQ(e2e::find_in_dump(dump, rows)->at("children").size(), 10u);
    EXPECT_EQ(row_text(dump, 0, "Category"), "Animal");
    EXPECT_EQ(row_text(dump, 0, "Counts"), "1 known, 2 missed, 47 not met yet");
    EXPECT_EQ(row_text(dump, 0, "Missed"), "Missed: Anteater, Bat");
    EXPECT_EQ(row_text(dump, 6, "Category"), "Zodiac");
    EXPECT_EQ(row_text(dump, 6, "Counts"), "1 known, 0 missed, 11 not met yet");
    EXPECT_EQ(row_text(dump, 6, "Missed"), "Nothing missed");
    EXPECT_EQ(row_text(dump, 9, "Counts"), "0 known, 0 missed, 48 not met yet");

    // Asked, and answered No (then the back key): nothing is forgotten.
    ok(app, "tap UIProgress/Panel/BtnReset");
    ok(app, "frames 2");
    ASSERT_TRUE(e2e::find_in_dump(ok(app, "dump"), "UIProgress/Panel/Confirm")->value("active", false));
    ok(app, "tap UIProgress/Panel/Confirm/Box/BtnResetNo");
    ok(app, "frames 2");
    ok(app, "tap UIProgress/Panel/BtnReset");
    ok(app, "frames 2");
    ok(app, "key escape");
    ok(app, "frames 2");
    dump = ok(app, "dump");
    EXPECT_FALSE(e2e::find_in_dump(dump, "UIProgress/Panel/Confirm")->value("active", true));
    ASSERT_NE(root_named(dump, "UIProgress"), nullptr) << "the back key answered the question, not the panel";
    EXPECT_EQ(stored(app).count("CARD_Animal_anteater"), 1u);

    ok(app, "tap UIProgress/Panel/BtnReset");
    ok(app, "frames 2");
    ok(app, "tap UIProgress/Panel/Confirm/Box/BtnResetYes");
    ok(app, "frames 2");
    EXPECT_EQ(stored(app), kept) << "only the progress keys go";
    EXPECT_EQ(kept.at("SOME_LATER_KEY"), 5);
    dump = ok(app, "dump");
    EXPECT_EQ(row_text(dump, 0, "Counts"), "0 known, 0 missed, 50 not met yet");
    EXPECT_EQ(row_text(dump, 0, "Missed"), "Nothing missed");
    // On disk too, for the next run.
    std::ifstream file(app.data_dir() / "prefs.json");
    std::stringstream on_disk;
    on_disk << file.rdbuf();
    EXPECT_EQ(json::parse(on_disk.str()).get<Store>(), kept);

    ok(app, "key escape");
    ok(app, "wait 0.5");
    EXPECT_EQ(root_named(ok(app, "dump"), "UIProgress"), nullptr);
    EXPECT_EQ(ok(app, "dump").value("scene", ""), "Home");
}

#endif
