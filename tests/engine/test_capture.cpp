// Screen capture: pixels read back from the drawn frame, PNG encoding, and file writing that
// either replaces the file whole or throws naming it.
#include "ui_test_support.h"

#include "engine/capture.h"
#include "engine/sprite.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace engine::test {
namespace {

const Color background{0x10, 0x20, 0x30, 255};
const Color square{0xc0, 0xff, 0xee, 255};

std::vector<std::uint8_t> read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

Color pixel(const Texture2D& t, int x, int y) {
    const std::uint8_t* p = &t.pixels()[(static_cast<std::size_t>(y) * t.width() + x) * 3];
    return {p[0], p[1], p[2], 255};
}

struct CaptureTest : UiFixture {
    CaptureTest() {
        // A 720x1280 canvas on a 360x640 screen: the square covers screen pixels (0,0)-(50,50).
        show_scene(
            R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "background": "#102030"}], "children": [
            {"name": "Square", "rect": {"anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1], "pos": [0, 0], "size": [100, 100]},
             "components": [{"type": "Image", "color": "#c0ffee"}]}]}]})");
    }
};

TEST_F(CaptureTest, PngWrittenAndReadBack) {
    auto texture = std::make_unique<Texture2D>(platform->width(), platform->height());
    texture->read_pixels(0, 0, platform->width(), platform->height(), 0, 0);
    texture->apply();
    EXPECT_EQ(pixel(*texture, 10, 10), square);
    EXPECT_EQ(pixel(*texture, 200, 300), background);

    const auto png = texture->encode_to_png();
    const auto file = dir.path() / "shared img.png";
    files::write_all_bytes(file, png);
    const auto bytes = read_file(file);
    ASSERT_EQ(bytes, png);
    // An RGB picture of the screen's size, 8 bits a channel.
    ASSERT_GT(bytes.size(), 33u);
    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), bytes.begin()));
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    EXPECT_EQ(be32(bytes, 16), 360u);
    EXPECT_EQ(be32(bytes, 20), 640u);
    EXPECT_EQ(bytes[24], 8);
    EXPECT_EQ(bytes[25], 2); // colour type RGB, no alpha

    // It decodes to the same pixels: drawn 1:1 on a fresh screen and read again.
    const auto decoded = load_sprite_file(file);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 360);
    EXPECT_EQ(decoded->height(), 640);
    Renderer& r = platform->renderer();
    r.begin_frame({0, 0, 0, 255});
    r.sprite(*decoded, {0, 0, 360, 640}, {});
    r.end_frame();
    Texture2D again(360, 640);
    again.read_pixels(0, 0, 360, 640, 0, 0);
    EXPECT_EQ(again.pixels(), texture->pixels());

    destroy(texture);
    EXPECT_EQ(texture, nullptr);
}

TEST_F(CaptureTest, ReadPixelsSkipsWhatLiesOutsideTheScreenOrTexture) {
    Texture2D t(40, 40);
    // From 10 pixels above and left of the screen, into the texture at (5, 5).
    t.read_pixels(-10, -10, 50, 50, 5, 5);
    EXPECT_EQ(pixel(t, 14, 14), (Color{0, 0, 0, 255})); // off the screen: left black
    EXPECT_EQ(pixel(t, 15, 15), square);                // screen pixel (0, 0)
    EXPECT_EQ(pixel(t, 39, 39), square);                // screen pixel (24, 24)
    t.read_pixels(300, 600, 100, 100, 0, 0);            // partly below and right of the screen
    EXPECT_EQ(pixel(t, 39, 39), background);
}

TEST_F(CaptureTest, WriteReplacesTheFileWholeAndLeavesNothingBehind) {
    const auto file = dir.path() / "out.bin";
    files::write_all_bytes(file, {1, 2, 3, 4, 5, 6});
    files::write_all_bytes(file, {9, 8});
    EXPECT_EQ(read_file(file), (std::vector<std::uint8_t>{9, 8}));
    std::size_t entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 3u); // Pictures/, Scenes/, out.bin
}

TEST_F(CaptureTest, WriteThatCannotBeDoneThrowsNamingThePath) {
    const auto blocker = dir.write("not-a-folder", "a file");
    const auto folder = dir.path() / "a-folder";
    std::filesystem::create_directories(folder);
    for (const auto& target : {blocker / "shot.png", dir.path() / "missing" / "shot.png", folder}) {
        SCOPED_TRACE(target.string());
        try {
            files::write_all_bytes(target, {1, 2, 3});
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
        }
    }
    // The folder that was in the way is untouched and no temporary file is left in it.
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(read_file(blocker), (std::vector<std::uint8_t>{'a', ' ', 'f', 'i', 'l', 'e'}));
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

// A FIFO or a device node at the path is never renamed over (nor written into): the write is
// refused naming what is there, and it stays.
TEST_F(CaptureTest, OnlyARegularFileIsReplaced) {
    const auto fifo = dir.path() / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const auto device = dir.path() / "device.png";
    std::filesystem::create_symlink("/dev/null", device);
    for (const auto& [target, kind] : {std::pair{fifo, "a FIFO"}, std::pair{device, "a device"}}) {
        SCOPED_TRACE(target.string());
        const auto type_before = std::filesystem::symlink_status(target).type();
        try {
            files::write_all_bytes(target, {1, 2, 3});
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(target.string() + ": it is " + kind), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(std::filesystem::symlink_status(target).type(), type_before);
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

// In a cache folder that several users share (sticky, as /tmp is), another user's file of the
// screenshot's name can be neither replaced nor written into: the picture goes to a name of this
// user's own, and theirs is left as it was.
TEST_F(CaptureTest, AnotherUsersFileIsLeftAloneAndOneOfThisUsersOwnIsWritten) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a file of another user takes root";
    const auto file = dir.path() / "shared img.png";
    EXPECT_EQ(files::write_own_file(file, {1}), file) << "the name is free";
    EXPECT_EQ(files::write_own_file(file, {2}), file) << "this user's own file is replaced";
    EXPECT_EQ(read_file(file), (std::vector<std::uint8_t>{2}));

    const uid_t other = 65534;
    ASSERT_EQ(::chown(file.c_str(), other, other), 0);
    const auto own = dir.path() / ("shared img-" + std::to_string(::geteuid()) + ".png");
    for (const std::uint8_t shot : {3, 4}) {
        EXPECT_EQ(files::write_own_file(file, {shot}), own);
        EXPECT_EQ(read_file(own), (std::vector<std::uint8_t>{shot}));
    }
    // The name of this user's own is another user's too: a fresh name.
    ASSERT_EQ(::chown(own.c_str(), other, other), 0);
    const auto fresh = files::write_own_file(file, {5});
    EXPECT_NE(fresh, file);
    EXPECT_NE(fresh, own);
    EXPECT_EQ(fresh.parent_path(), dir.path());
    EXPECT_EQ(fresh.extension(), ".png");
    EXPECT_EQ(read_file(fresh), (std::vector<std::uint8_t>{5}));
    EXPECT_EQ(read_file(file), (std::vector<std::uint8_t>{2})) << "the other user's file is untouched";
    EXPECT_EQ(read_file(own), (std::vector<std::uint8_t>{4}));
}

} // namespace
} // namespace engine::test
