// Many pictures decoded at once: the same assets and pixels as loading each on its own, in the
// order asked for, whether the decoder's workers or the calling thread decode them.
#include "ui_test_support.h"

#include "engine/sprite.h"
#include "platform/picture_decoder.h"
#include "platform/sprite_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace engine::test {
namespace {

// SDL's own conversion of what SDL_image decodes: the pixels every picture had before.
std::vector<std::uint8_t> reference_argb(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded)
        return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    std::vector<std::uint8_t> out;
    for (int y = 0; argb && y < argb->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch;
        out.insert(out.end(), row, row + argb->w * 4);
    }
    SDL_FreeSurface(argb);
    return out;
}

std::vector<std::uint8_t> pixels_of(const SDL_Surface* s) {
    EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
    std::vector<std::uint8_t> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * 4);
    }
    return out;
}

void save_png(SDL_Surface* s, const std::filesystem::path& file) {
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

struct PictureDecoding : UiFixture {};

TEST_F(PictureDecoding, ABatchGivesWhatLoadingEachPathGives) {
    const auto held = resources.load<Sprite>("Pictures/wide");
    ASSERT_NE(held, nullptr);
    std::filesystem::create_directories(dir.path() / "Cards");
    for (const char* name : {"a", "b"})
        std::filesystem::copy_file(ui_fixture("wide.png"),
                                   dir.path() / "Cards" / (std::string(name) + ".png"));
    const std::vector<std::string> paths = {"Cards/a", "Pictures/broken", "Pictures/none", "Pictures/wide",
                                            "Cards/b", "Cards/a",         "../Cards/a"};
    log.clear();
    const auto sprites = resources.load_all<Sprite>(paths);
    ASSERT_EQ(sprites.size(), paths.size());
    EXPECT_NE(sprites[0], nullptr);
    EXPECT_EQ(sprites[0], sprites[5]) << "a path asked for twice is one asset";
    EXPECT_EQ(sprites[3], held) << "a picture in use is shared, not decoded again";
    EXPECT_NE(sprites[4], nullptr);
    EXPECT_NE(sprites[4], sprites[0]);
    for (std::size_t i : {1u, 2u, 6u})
        EXPECT_EQ(sprites[i], nullptr) << paths[i];
    EXPECT_EQ(sprites[4]->resource_path(), "Cards/b");
    EXPECT_EQ(sprites[4]->width(), held->width());
    EXPECT_EQ(resources.load<Sprite>("Cards/a"), sprites[0]) << "what a batch loaded stays shared";
    EXPECT_EQ(log.count({"sprite: cannot decode", "broken.png"}), 1u) << log.joined();
    EXPECT_EQ(log.count({"resources: missing", "none.png"}), 1u) << log.joined();
    EXPECT_EQ(log.count({"\"../Cards/a\" names nothing"}), 1u) << log.joined();
    EXPECT_EQ(log.lines().size(), 3u) << log.joined();

    // Asked for again, nothing new is said; the shorthand gives the same, and nulls for each path
    // with no engine running.
    log.clear();
    EXPECT_EQ(resources.load_all<Sprite>(paths), sprites);
    EXPECT_TRUE(log.lines().empty()) << log.joined();
    EXPECT_EQ(engine::load_all<Sprite>(paths), sprites);
    process_state().resources = nullptr;
    EXPECT_EQ(engine::load_all<Sprite>(paths), std::vector<std::shared_ptr<Sprite>>(paths.size()));
}

TEST_F(PictureDecoding, WorkersAndTheCallingThreadGiveSDLsOwnPixelsInOrder) {
    // The app's pictures (a palette with transparency), and PNGs of each other kind the decoder
    // may give: with alpha, without, grey, and one that does not decode.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(FLASHCARDS_RESOURCES_DIR) / "Flashcards/Food"))
        if (entry.path().extension() == ".png")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 20u);
    const auto folder = dir.path() / "Pictures";
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 9, 3, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_TRUE(rgba && rgb);
    for (SDL_Surface* s : {rgba, rgb}) {
        auto* p = static_cast<std::uint8_t*>(s->pixels);
        for (int i = 0; i < s->pitch * s->h; ++i)
            p[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    save_png(rgba, folder / "rgba.png");
    save_png(rgb, folder / "rgb.png");
    files.insert(files.begin() + 3, folder / "rgba.png");
    files.insert(files.begin() + 7, folder / "broken.png");
    files.push_back(folder / "rgb.png");
    files.push_back(folder / "wide.png");

    const auto workers = make_picture_decoder();
    const auto inline_decoder = make_inline_picture_decoder();
    // Twice, so the second batch goes to workers that finished one already.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto threaded = workers->decode(files);
        const auto single = inline_decoder->decode(files);
        ASSERT_EQ(threaded.size(), files.size());
        ASSERT_EQ(single.size(), files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(files[i].string());
            const auto expected = reference_argb(files[i]);
            if (expected.empty()) {
                EXPECT_EQ(threaded[i].pixels, nullptr);
                EXPECT_EQ(single[i].pixels, nullptr);
                EXPECT_NE(threaded[i].error.find("sprite: cannot decode " + files[i].string()),
                          std::string::npos)
                    << threaded[i].error;
                continue;
            }
            ASSERT_NE(threaded[i].pixels, nullptr) << threaded[i].error;
            ASSERT_NE(single[i].pixels, nullptr) << single[i].error;
            EXPECT_TRUE(pixels_of(threaded[i].pixels.get()) == expected);
            EXPECT_TRUE(pixels_of(single[i].pixels.get()) == expected);
        }
    }
}

TEST(PictureFromRgba, RowsOfAnyWidthAndPitchBecomeARGB) {
    // Widths on both sides of the four pixels swapped at a time, rows with padding after them.
    for (const int width : {1, 3, 4, 5, 13}) {
        SCOPED_TRACE(width);
        const int height = 3;
        const std::size_t pitch = static_cast<std::size_t>(width) * 4 + 8;
        std::vector<std::uint8_t> rgba(pitch * height, 0xee);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * 4; ++x)
                rgba[y * pitch + x] = static_cast<std::uint8_t>(x * 29 + y * 7 + 1);
        const DecodedPicture picture = picture_from_rgba(rgba.data(), width, height, pitch, "pattern");
        ASSERT_NE(picture.pixels, nullptr) << picture.error;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* q = &rgba[y * pitch + x * 4];
                std::uint32_t got;
                std::memcpy(&got,
                            static_cast<const std::uint8_t*>(picture.pixels->pixels) +
                                y * picture.pixels->pitch + x * 4,
                            4);
                EXPECT_EQ(got, std::uint32_t{q[3]} << 24 | std::uint32_t{q[0]} << 16 |
                                   std::uint32_t{q[1]} << 8 | q[2])
                    << x << "," << y;
            }
    }
    const DecodedPicture huge = picture_from_rgba(nullptr, 5000, 1, 20000, "huge.png");
    EXPECT_EQ(huge.pixels, nullptr);
    EXPECT_NE(huge.error.find("huge.png is 5000x1 pixels, larger than a picture may be"), std::string::npos)
        << huge.error;
}

} // namespace
} // namespace engine::test
