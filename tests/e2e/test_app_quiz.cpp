// The quiz of the real app, driven headless through its automation commands as a user would:
// whole runs over the zodiac signs answered from what the screen shows, the result panel that
// takes every tap meant for the quiz below, its buttons, and sharing a screenshot.
#include "app_steps.h"
#include "driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef FLASHCARDS_BINARY

namespace {

using e2e::answer;
using e2e::app_config;
using e2e::count_lines;
using e2e::home_tiles;
using e2e::label_in;
using e2e::ok;
using e2e::open_quiz;
using e2e::root_named;
using e2e::slug;
using e2e::sprite_at;
using e2e::text_at;
using nlohmann::json;

// Whether the object at `path` is shown (it and all its parents active).
bool active_at(const json& dump, const std::string& path) {
    const json* node = e2e::find_in_dump(dump, path);
    return node && node->value("active", false);
}

const std::vector<std::string> zodiac{"aquarius", "aries",  "cancer",      "capricorn", "gemini", "leo",
                                      "libra",    "pisces", "sagittarius", "scorpio",   "taurus", "virgo"};

} // namespace

TEST(AppQuiz, ZodiacAllRightThenThePanelTakesEveryTapAndSharesTheScore) {
    e2e::Driver app(app_config());
    open_quiz(app, 6);
    for (std::size_t i = 0; i < zodiac.size(); ++i) {
        EXPECT_EQ(text_at(ok(app, "dump"), "Canvas/Status/Progress/TxtProgress"),
                  std::to_string(i + 1) + " / 12");
        EXPECT_EQ(answer(app, true), zodiac[i]) << "the cards come in catalogue order";
    }
    EXPECT_EQ(count_lines(app.log(), "correct"), 12u) << app.log();
    ok(app, "wait 0.5");
    json dump = ok(app, "dump");
    ASSERT_NE(root_named(dump, "UIQuizGameEnd"), nullptr) << app.log();
    EXPECT_EQ(text_at(dump, "UIQuizGameEnd/Panel/TxtScore"), "12/12");
    EXPECT_EQ(sprite_at(dump, "UIQuizGameEnd/Panel/Picture/ImageTitle"), "Flashcards/Zodiac/aquarius");
    EXPECT_EQ(ok(app, "prefs").at("prefs").value("KEY_RATE_US_COUNT", -1), 11);

    // An answer button lies under the panel: the panel's backdrop takes the tap, so nothing is
    // counted past the last card and no second panel opens.
    // (The answers' centres lie under the panel's own buttons, so the taps go near their edges.)
    const auto tap_on = [&](const std::string& button, bool top, bool left) {
        const json& r = e2e::find_in_dump(dump, "Canvas/Answers/" + button)->at("rect");
        const double x = r[0].get<double>() + (left ? 8 : r[2].get<double>() / 2);
        const double y = r[1].get<double>() + (top ? 8 : r[3].get<double>() - 8);
        return ok(app, "tap-at " + std::to_string(x) + " " + std::to_string(y)).value("tapped", "");
    };
    // The top of the first answer lies under the panel's body ...
    EXPECT_EQ(tap_on("BtnAnswer", true, false), "UIQuizGameEnd/Panel");
    // ... and the bottom-left answer's corner beside the panel, over the backdrop alone.
    EXPECT_EQ(tap_on("BtnAnswer[2]", false, true), "UIQuizGameEnd/Backdrop");
    ok(app, "frames 5");
    dump = ok(app, "dump");
    EXPECT_EQ(std::count_if(dump.at("objects").begin(), dump.at("objects").end(),
                            [](const json& root) { return root.at("name") == "UIQuizGameEnd"; }),
              1);
    EXPECT_EQ(count_lines(app.log(), "correct") + count_lines(app.log(), "wrong"), 12u);

    // Share: the screenshot of the panel over the quiz, and the score message.
    ok(app, "tap UIQuizGameEnd/Panel/BtnShare");
    ok(app, "frames 2");
    dump = ok(app, "dump");
    ASSERT_NE(root_named(dump, "ShareSheet"), nullptr) << app.log();
    EXPECT_EQ(text_at(dump, "ShareSheet/Panel/TxtShareSubject"),
              "I've finished English vocabulary quiz. Beat me!");
    EXPECT_EQ(text_at(dump, "ShareSheet/Panel/TxtShareText"),
              "I've finished English quiz in category : Zodiac. My score is: 12/12. Beat me!");
    EXPECT_NE(e2e::find_in_dump(dump, "ShareSheet/Panel/Preview/ImgSharePreview"), nullptr);
    int width = 0, height = 0;
    ASSERT_TRUE(e2e::png_size(app.cache_dir() / "shared img.png", width, height));
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 1280);
    // The sheet takes the taps meant for the panel below it; the back key closes it.
    EXPECT_TRUE(ok(app, "tap UIQuizGameEnd/Panel/BtnClose").value("tapped", "").starts_with("ShareSheet/"));
    ok(app, "key escape");
    ok(app, "frames 2");
    dump = ok(app, "dump");
    EXPECT_EQ(root_named(dump, "ShareSheet"), nullptr);
    EXPECT_EQ(dump.value("scene", ""), "Quiz");
    ASSERT_NE(root_named(dump, "UIQuizGameEnd"), nullptr);

    // Next: the vehicles, 20 questions, asked under the closing panel, which then goes.
    const std::size_t mark = app.log().size();
    ok(app, "tap UIQuizGameEnd/Panel/BtnNext");
    ok(app, "wait 0.5");
    dump = ok(app, "dump");
    EXPECT_EQ(root_named(dump, "UIQuizGameEnd"), nullptr);
    EXPECT_EQ(sprite_at(dump, "Canvas/Card/ImgQuiz"), "Flashcards/Vehicle/airplane");
    EXPECT_EQ(text_at(dump, "Canvas/Status/Progress/TxtProgress"), "1 / 20");
    EXPECT_EQ(text_at(dump, "Canvas/Status/ScoreNow/TxtScoreNow"), "Score: 0");
    // The new category index is logged, then the first question's index.
    std::string since = "\n";
    since += app.log().substr(mark);
    EXPECT_NE(since.find("\n7\n0\n"), std::string::npos) << since;

    // Back leaves the quiz for the flashcards of the category now chosen.
    ok(app, "tap Canvas/Header/BtnBack");
    ok(app, "frames 2");
    dump = ok(app, "dump");
    EXPECT_EQ(dump.value("scene", ""), "Flashcards");
    EXPECT_EQ(text_at(dump, "Canvas/Header/Title"), "Vehicle");
}

TEST(AppQuiz, ZodiacAllWrongScoresNothingAndReplayStartsAgain) {
    e2e::Driver app(app_config());
    open_quiz(app, 6);
    for (std::size_t i = 0; i < zodiac.size(); ++i)
        EXPECT_EQ(answer(app, false), zodiac[i]);
    EXPECT_EQ(count_lines(app.log(), "wrong"), 12u);
    ok(app, "wait 0.5");
    json dump = ok(app, "dump");
    EXPECT_EQ(text_at(dump, "UIQuizGameEnd/Panel/TxtScore"), "0/12");

    ok(app, "tap UIQuizGameEnd/Panel/BtnRePlay");
    ok(app, "wait 0.5");
    dump = ok(app, "dump");
    EXPECT_EQ(root_named(dump, "UIQuizGameEnd"), nullptr);
    EXPECT_EQ(sprite_at(dump, "Canvas/Card/ImgQuiz"), "Flashcards/Zodiac/aquarius");
    EXPECT_EQ(text_at(dump, "Canvas/Status/Progress/TxtProgress"), "1 / 12");
    EXPECT_EQ(answer(app, true), "aquarius");
    EXPECT_EQ(text_at(ok(app, "dump"), "Canvas/Status/ScoreNow/TxtScoreNow"), "Score: 1");
}

TEST(AppQuiz, QuizScreenShareOpensTheSheetAndCopiesTheInvitation) {
    e2e::Driver app(app_config());
    open_quiz(app, 4);
    ok(app, "tap Canvas/Header/BtnShare");
    ok(app, "frames 2");
    json dump = ok(app, "dump");
    ASSERT_NE(root_named(dump, "ShareSheet"), nullptr) << app.log();
    EXPECT_EQ(text_at(dump, "ShareSheet/Panel/TxtShareSubject"), "Let's learn English vocabulary!");
    EXPECT_TRUE(text_at(dump, "ShareSheet/Panel/TxtShareText")
                    .starts_with("Let's learn English vocabulary!\n Android: "));
    EXPECT_TRUE(std::filesystem::exists(app.cache_dir() / "shared img.png"));
    ok(app, "tap ShareSheet/Panel/BtnCopyShare");
    EXPECT_EQ(text_at(ok(app, "dump"), "ShareSheet/Panel/BtnCopyShare/Label"), "Copied!");
    ok(app, "tap ShareSheet/Panel/BtnOpenShare");
    EXPECT_NE(app.log().find("/shared%20img.png"), std::string::npos) << app.log();
    ok(app, "tap ShareSheet/Panel/BtnCloseShare");
    ok(app, "frames 2");
    dump = ok(app, "dump");
    EXPECT_EQ(root_named(dump, "ShareSheet"), nullptr);
    // The quiz still takes its answers.
    EXPECT_EQ(answer(app, true), "american-football");
    EXPECT_EQ(text_at(ok(app, "dump"), "Canvas/Status/Progress/TxtProgress"), "2 / 20");
}

TEST(AppQuiz, ShareIntoACacheFolderThatCannotTakeTheFileSharesNothingAndGoesOn) {
    e2e::Driver app(app_config());
    // A file takes the cache folder's place.
    std::filesystem::remove_all(app.cache_dir());
    std::ofstream(app.cache_dir()) << "not a folder";
    open_quiz(app, 6);
    ok(app, "tap Canvas/Header/BtnShare");
    ok(app, "frames 3");
    json dump = ok(app, "dump");
    EXPECT_EQ(root_named(dump, "ShareSheet"), nullptr);
    EXPECT_NE(app.log().find("cannot write"), std::string::npos) << app.log();
    EXPECT_EQ(answer(app, true), "aquarius");
    dump = ok(app, "dump");
    EXPECT_EQ(text_at(dump, "Canvas/Status/Progress/TxtProgress"), "2 / 12");
    EXPECT_TRUE(app.running());
}

TEST(AppQuiz, ThePanelTitleFollowsTheScore) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    // Eight quizzes count more than enough answers for the rate-us prompt: it has been answered.
    ok(app, "set-pref KEY_ALREADY_RATE_US 1");
    open_quiz(app, 6);
    // Twelve zodiac questions: the first `right` answered rightly, each run replayed in place.
    const struct {
        int right;
        const char* title;
    } cases[] = {{12, "Excellent!"}, {11, "Excellent!"}, {10, "Well done!"},      {8, "Well done!"},
                 {7, "Good try!"},   {4, "Good try!"},   {3, "Keep practising!"}, {0, "Keep practising!"}};
    for (const auto& c : cases) {
        for (int i = 0; i < 12; ++i)
            answer(app, i < c.right);
        ok(app, "wait 0.5");
        const json dump = ok(app, "dump");
        EXPECT_EQ(text_at(dump, "UIQuizGameEnd/Panel/TxtScore"), std::to_string(c.right) + "/12");
        EXPECT_EQ(text_at(dump, "UIQuizGameEnd/Panel/Title"), c.title) << c.right << "/12";
        ok(app, "tap UIQuizGameEnd/Panel/BtnRePlay");
        ok(app, "wait 0.5");
    }
}

TEST(AppQuiz, ABadgeOverTheNextPictureSaysRightOrWrongAndFades) {
    e2e::Driver app(app_config());
    open_quiz(app, 6);
    const auto badge = [&](const json& dump) {
        const json* node = e2e::find_in_dump(dump, "Canvas/Card/Badge");
        return node ? node->value("active", false) : false;
    };
    EXPECT_FALSE(badge(ok(app, "dump"))) << "no badge before the first answer";

    // Right: a tick and "Right!" over the next card's picture, which is up at once.
    answer(app, true);
    json dump = ok(app, "dump");
    EXPECT_EQ(sprite_at(dump, "Canvas/Card/ImgQuiz"), "Flashcards/Zodiac/aries");
    EXPECT_TRUE(badge(dump));
    EXPECT_EQ(sprite_at(dump, "Canvas/Card/Badge/Mark"), "Pictures/Marks/tick");
    EXPECT_EQ(text_at(dump, "Canvas/Card/Badge/TxtBadge"), "Right!");
    EXPECT_FALSE(active_at(dump, "Canvas/Card/Badge/Picture")) << "a right answer shows no picture";
    ok(app, "wait 0.5");
    EXPECT_TRUE(badge(ok(app, "dump"))) << "still fading";
    ok(app, "wait 0.4");
    EXPECT_FALSE(badge(ok(app, "dump"))) << "gone after 0.8 s";

    // Wrong: a cross, and the card that was right, its picture beside its word, over the next
    // card's picture; a quick next answer starts the badge afresh.
    answer(app, false);
    dump = ok(app, "dump");
    EXPECT_TRUE(badge(dump));
    EXPECT_EQ(sprite_at(dump, "Canvas/Card/ImgQuiz"), "Flashcards/Zodiac/cancer");
    EXPECT_EQ(sprite_at(dump, "Canvas/Card/Badge/Mark"), "Pictures/Marks/cross");
    EXPECT_EQ(text_at(dump, "Canvas/Card/Badge/TxtBadge"), "It was:");
    EXPECT_TRUE(active_at(dump, "Canvas/Card/Badge/Picture"));
    EXPECT_EQ(sprite_at(dump, "Canvas/Card/Badge/Picture/ImgCard"), "Flashcards/Zodiac/aries");
    EXPECT_EQ(text_at(dump, "Canvas/Card/Badge/TxtWord"), "Aries");
    // The three parts side by side in the badge, in reading order, none over another.
    const auto rect = [&](const std::string& part) {
        return e2e::find_in_dump(dump, "Canvas/Card/Badge/" + part)->at("rect");
    };
    const json& ground = e2e::find_in_dump(dump, "Canvas/Card/Badge")->at("rect");
    double right_edge = ground[0].get<double>();
    for (const char* part : {"TxtBadge", "Picture", "TxtWord"}) {
        const json& r = rect(part);
        EXPECT_GE(r[0].get<double>(), right_edge - 0.5) << part;
        right_edge = r[0].get<double>() + r[2].get<double>();
        EXPECT_LE(right_edge, ground[0].get<double>() + ground[2].get<double>() + 0.5) << part;
    }
    ok(app, "wait 0.5");
    answer(app, true);
    ok(app, "wait 0.5");
    dump = ok(app, "dump");
    EXPECT_TRUE(badge(dump)) << "the second badge fades from its own answer";
    EXPECT_EQ(text_at(dump, "Canvas/Card/Badge/TxtBadge"), "Right!");
    EXPECT_FALSE(active_at(dump, "Canvas/Card/Badge/Picture"));
    EXPECT_FALSE(active_at(dump, "Canvas/Card/Badge/TxtWord"));
    ok(app, "wait 0.4");
    EXPECT_FALSE(badge(ok(app, "dump")));
}

#endif
