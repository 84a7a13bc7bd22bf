// Screenshot sharing from the quiz screen and the result panel: the PNG written to the cache
// folder, the texts handed to the share sheet, a file that cannot be written, a task whose
// panel went away, and the desktop sheet's own buttons.
#include "quiz_test_support.h"

#include "screens/ScreenshotShare.h"

#include <engine/app.h>
#include <engine/services/share.h>

// The headless platform keeps the clipboard in memory; the test reads it back through the
// engine's platform seam, which is not part of the public headers.
#include "../../engine/src/platform/platform.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>

using apptest::LogCapture;
using apptest::QuizFixture;

namespace {

struct PngHeader {
    bool png = false;
    std::uint32_t width = 0, height = 0;
    int bit_depth = 0, colour_type = -1; // colour type 2: RGB, no alpha
};

PngHeader read_png_header(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 26> b{};
    in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
    PngHeader h;
    static constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!in || !std::equal(signature.begin(), signature.end(), b.begin()) || b[12] != 'I' || b[13] != 'H' ||
        b[14] != 'D' || b[15] != 'R')
        return h;
    const auto be32 = [&b](std::size_t at) {
        return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
               (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
    };
    h.png = true;
    h.width = be32(16);
    h.height = be32(20);
    h.bit_depth = b[24];
    h.colour_type = b[25];
    return h;
}

class ShareTest : public QuizFixture {
  protected:
    std::filesystem::path shared_file() const { return data.path() / "cache" / "shared img.png"; }

    // The open sheet (null when there is none).
    engine::Object* sheet() {
        const auto roots = app->roots_named("ShareSheet");
        EXPECT_LE(roots.size(), 1u);
        return roots.empty() ? nullptr : roots.front();
    }
    std::string sheet_text(const char* name) {
        engine::Object* object = sheet() ? app->world().find(name) : nullptr;
        return object ? object->get_component<engine::Text>()->text() : std::string("<no ") + name + ">";
    }
    void tap_sheet(const char* name) { app->world().find(name)->get_component<engine::Button>()->click(); }
    void share_from_quiz() {
        app->world().find("Canvas")->find_path("Header/BtnShare")->get_component<engine::Button>()->click();
    }
};

} // namespace

TEST_F(ShareTest, QuizScreenShareSavesTheScreenAfterTheFrameAndSendsTheInvitation) {
    enter(DBFlashcards::ZODIAC);
    const std::size_t playing = effects().size();
    share_from_quiz();
    EXPECT_EQ(effects().size(), playing + 1) << "a click first";
    // Nothing happens before the frame has been drawn.
    EXPECT_FALSE(std::filesystem::exists(shared_file()));
    EXPECT_EQ(sheet(), nullptr);

    app->frames(1);
    ASSERT_TRUE(std::filesystem::exists(shared_file()));
    const PngHeader png = read_png_header(shared_file());
    EXPECT_TRUE(png.png);
    EXPECT_EQ(png.width, static_cast<std::uint32_t>(engine::app::screen_width()));
    EXPECT_EQ(png.height, static_cast<std::uint32_t>(engine::app::screen_height()));
    EXPECT_EQ(png.width, 720u);
    EXPECT_EQ(png.height, 1280u);
    EXPECT_EQ(png.bit_depth, 8);
    EXPECT_EQ(png.colour_type, 2);

    ASSERT_NE(sheet(), nullptr);
    EXPECT_TRUE(sheet()->persistent());
    EXPECT_EQ(sheet_text("TxtShareSubject"), "Let's learn English vocabulary!");
    EXPECT_EQ(sheet_text("TxtShareText"), Const::SHARE_TEXT);
    // The preview is the file just written, decoded from its path.
    const auto& preview = app->world().find("ImgSharePreview")->get_component<engine::Image>()->sprite();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->width(), 720);
    EXPECT_EQ(preview->height(), 1280);
    // The quiz goes on under the sheet.
    EXPECT_EQ(app->world().scene_name(), Const::SCENE_QUIZ);
}

TEST_F(ShareTest, ResultPanelShareSendsTheCategoryAndTheScoreAsTheyAreWhenItRuns) {
    enter(DBFlashcards::HUMAN_BODY);
    play(40);
    ASSERT_NE(panel(), nullptr);
    ASSERT_EQ(panel()->txtScore->text(), "40/48");
    panel_button("BtnShare").click();
    app->frames(1);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet_text("TxtShareSubject"), "I've finished English vocabulary quiz. Beat me!");
    EXPECT_EQ(sheet_text("TxtShareText"),
              "I've finished English quiz in category : Human body. My score is: 40/48. Beat me!");
    EXPECT_NE(panel(), nullptr) << "the panel stays open";
    tap_sheet("BtnCloseShare");
    app->frames(1);
    EXPECT_EQ(sheet(), nullptr);

    // Caption and score are read when the task runs, not when the button was pressed.
    panel_button("BtnShare").click();
    quiz->Score = 41;
    Game::instance->FlashcardsMenuIndex = DBFlashcards::FRUIT_VEGETABLE;
    app->frames(1);
    EXPECT_EQ(sheet_text("TxtShareText"),
              "I've finished English quiz in category : Fruit & Vegetable. My score is: 41/48. Beat me!");
}

TEST_F(ShareTest, TwoSharesInOneFrameEachWriteTheFileAndLeaveOneSheet) {
    enter(DBFlashcards::SPORT);
    share_from_quiz();
    share_from_quiz();
    app->frames(1);
    EXPECT_EQ(app->roots_named("ShareSheet").size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(shared_file()));
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared_file().parent_path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(ShareTest, ATaskWhosePanelGoesBeforeItRunsDoesNothing) {
    enter(DBFlashcards::ZODIAC);
    play(12);
    ASSERT_NE(panel(), nullptr);
    panel_button("BtnShare").click();
    engine::destroy(panel()->object());
    app->frames(2);
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(shared_file()));
}

TEST_F(ShareTest, SheetCopiesTheTextOpensThePictureAndCloses) {
    enter(DBFlashcards::ZODIAC);
    share_from_quiz();
    app->frames(1);
    ASSERT_NE(sheet(), nullptr);

    tap_sheet("BtnCopyShare");
    ASSERT_NE(engine::platform::Platform::current(), nullptr);
    EXPECT_EQ(engine::platform::Platform::current()->clipboard(),
              Const::SHARE_SUBJECT + "\n\n" + Const::SHARE_TEXT);
    EXPECT_EQ(app->world().find("BtnCopyShare")->get_component_in_children<engine::Text>()->text(),
              "Copied!");

    LogCapture log;
    tap_sheet("BtnOpenShare");
    // Headless nothing is launched; the platform logs the link it was handed.
    const std::string url = engine::share::file_url(shared_file());
    EXPECT_TRUE(url.ends_with("/cache/shared%20img.png")) << url;
    EXPECT_TRUE(log.contains(url)) << url;

    tap_sheet("BtnCloseShare");
    app->frames(1);
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(shared_file())) << "the file stays for the next share to replace";
}

TEST(ShareRequest, KeepsOnlyFilesThatExistAndEncodesLinks) {
    apptest::TempDir dir;
    const std::filesystem::path there = dir.write("shared img.png", "x");
    engine::share::NativeShare request;
    request.add_file(dir.path() / "missing.png").add_file(dir.path()).add_file(there);
    EXPECT_EQ(request.files(), (std::vector<std::filesystem::path>{there}));

    struct Case {
        const char* path;
        const char* url;
    };
    for (const Case& c : {Case{"/tmp/shared img.png", "file:///tmp/shared%20img.png"},
                          Case{"/home/a b/100%/x#y?.png", "file:///home/a%20b/100%25/x%23y%3F.png"},
                          Case{"/caf\xC3\xA9/Shot_1-2~.png", "file:///caf%C3%A9/Shot_1-2~.png"}})
        EXPECT_EQ(engine::share::file_url(c.path), c.url);

    EXPECT_EQ(engine::share::clipboard_text("S", "T"), "S\n\nT");
    EXPECT_EQ(engine::share::clipboard_text("", "T"), "T");
    EXPECT_EQ(engine::share::clipboard_text("S", ""), "S");
}

TEST_F(ShareTest, ASheetWithoutAFileShowsNoPreviewAndNoOpenButton) {
    engine::share::NativeShare request;
    request.add_file(data.path() / "nothing here.png").set_subject("Subject").set_text("Text");
    request.share();
    app->frames(1);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(app->world().find("ImgSharePreview"), nullptr) << "hidden";
    EXPECT_EQ(app->world().find("BtnOpenShare"), nullptr) << "hidden";
    EXPECT_EQ(sheet_text("TxtShareSubject"), "Subject");
    // A second request takes the place of the open sheet.
    engine::share::NativeShare().set_subject("Second").share();
    app->frames(1);
    EXPECT_EQ(sheet_text("TxtShareSubject"), "Second");
}

namespace {

// The cache folder's place is taken by a file, so the screenshot cannot be written there.
class ShareIntoBrokenCacheTest : public ShareTest {
  protected:
    void SetUp() override {
        data.write("cache", "a file where the cache folder should be");
        start_app();
    }
};

} // namespace

TEST_F(ShareIntoBrokenCacheTest, FailedWriteIsLoggedNothingIsSharedAndTheQuizGoesOn) {
    enter(DBFlashcards::ZODIAC);
    LogCapture log;
    share_from_quiz();
    app->frames(2);
    EXPECT_TRUE(log.contains("cannot write")) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(log.contains("shared img.png"));
    EXPECT_EQ(sheet(), nullptr);
    press(right_button());
    EXPECT_EQ(quiz->Index, 1);
    EXPECT_EQ(quiz->Score, 1);
    app->frames(1);
    EXPECT_EQ(app->world().scene_name(), Const::SCENE_QUIZ);
}
