// Content that is missing, damaged or too large: each path is logged once per run with its
// reason, the load gives nothing (or what decodes), and the screen goes on.
#include "ui_test_support.h"

#include "audio/ogg_length.h"
#include "engine/audio.h"
#include "engine/sprite.h"
#include "platform/loaders.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iterator>

namespace engine::test {
namespace {

// Reads the whole file as raw bytes. If the file cannot be opened, both iterators are at the end
// at once and the result is an empty vector, not an exception.
std::vector<unsigned char> bytes_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement, and the
// bytes are on disk before a test loads the file.
void write_bytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Gives these tests a suite name of their own; the set-up all comes from UiFixture.
struct MissingContent : UiFixture {};

TEST_F(MissingContent, EachMissingOrUndecodablePathIsLoggedOnceWithItsReason) {
    const auto tone = bytes_of(ui_fixture("tone.ogg"));
    // Keeps the first two thirds of a good recording, so its start is valid Ogg and only the end
    // is lost.
    write_bytes(dir.path() / "Pictures" / "cut.ogg", {tone.begin(), tone.begin() + tone.size() * 2 / 3});
    // The same undecodable bytes under the sound's extension, so that one resource path,
    // Pictures/broken, fails both as a Sprite and as an AudioClip.
    std::filesystem::copy_file(dir.path() / "Pictures" / "broken.png",
                               dir.path() / "Pictures" / "broken.ogg");
    struct Case {
        const char* what;
        std::function<bool()> load; // whether an asset came
        // nullopt accepts either outcome, and then only the log line is checked.
        std::optional<bool> gives_asset;
        // Each piece has to occur somewhere in the one logged line; the text between them is free.
        std::vector<std::string> pieces;
    };
    const std::string pictures = (dir.path() / "Pictures").string();
    const Case cases[] = {
        {"a missing picture",
         [&] { return resources.load<Sprite>("Pictures/none") != nullptr; },
         false,
         {"resources: missing", pictures + "/none.png", "no such file"}},
        {"a missing recording",
         [&] { return resources.load<AudioClip>("Sounds/Animal/none") != nullptr; },
         false,
         {"resources: missing", (dir.path() / "Sounds/Animal/none.ogg").string()}},
        {"a path outside the resources",
         [&] { return resources.load<Sprite>("../Pictures/wide") != nullptr; },
         false,
         {"\"../Pictures/wide\" names nothing"}},
        {"a picture that does not decode",
         [&] { return resources.load<Sprite>("Pictures/broken") != nullptr; },
         false,
         {"sprite: cannot decode", pictures + "/broken.png"}},
        {"a sound that does not decode",
         [&] { return resources.load<AudioClip>("Pictures/broken") != nullptr; },
         false,
         {"audio: cannot decode", pictures + "/broken.ogg"}},
        // Whether what is left decodes is the decoder's business; the log names the damage either way.
        {"a sound cut short",
         [&] { return resources.load<AudioClip>("Pictures/cut") != nullptr; },
         std::nullopt,
         {pictures + "/cut.ogg", "damaged", "cut short"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // Asked for again and again (each asset let go in between), as screens do.
        for (int i = 0; i < 3; ++i) {
            // The lambda reduces the asset to a bool, so its shared pointer is gone before the
            // next round and no live asset can answer the later loads.
            const bool loaded = c.load();
            if (c.gives_asset) {
                EXPECT_EQ(loaded, *c.gives_asset);
            }
        }
        // Three loads, one line. This has to be an ASSERT, because the loop below reads
        // lines()[0].
        ASSERT_EQ(log.lines().size(), 1u) << log.joined();
        for (const std::string& piece : c.pieces)
            EXPECT_NE(log.lines()[0].find(piece), std::string::npos) << piece << " in " << log.lines()[0];
    }
    // A whole sound says nothing.
    log.clear();
    // The recording that cut.ogg was made from loads without a word, so the damage reported above
    // comes from the cut and not from the recording.
    EXPECT_NE(resources.load<AudioClip>("Pictures/tone"), nullptr);
    EXPECT_TRUE(log.lines().empty()) << log.joined();
}

TEST_F(MissingContent, SceneWithMissingPicturesAndSoundsStillShows) {
    // Two images name the same missing sprite, so the single log line expected below shows that
    // reports go by path and not by component.
    show_scene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Pic", "components": [{"type": "Image", "sprite": "Pictures/gone"}]},
        {"name": "Pic2", "components": [{"type": "Image", "sprite": "Pictures/gone"}]}]}]})");
    EXPECT_EQ(world->scene_name(), "Fixture");
    // Pic2 comes after the first failed picture, so finding it shows that building the scene went
    // on past the failure.
    EXPECT_NE(world->find_path("Canvas/Pic2"), nullptr);
    EXPECT_EQ(log.count({"resources: missing", "Pictures/gone.png"}), 1u) << log.joined();
}

TEST(OggDamage, NamesWhatIsWrongWithAStreamThatIsNotWhole) {
    const auto tone = bytes_of(ui_fixture("tone.ogg"));
    const auto long_tone = bytes_of(ui_fixture("long_tone.ogg"));
    // Takes the vector by value, so shortening it leaves tone whole for the other cases.
    auto cut = [](std::vector<unsigned char> b, std::size_t keep) {
        b.resize(keep);
        return b;
    };
    // Changes one bit of the tenth byte from the end. The length stays the same, so no page looks
    // short and it is the checksum that gives the damage away.
    auto flipped_near_end = [](std::vector<unsigned char> b) {
        b[b.size() - 10] ^= 0x40;
        return b;
    };
    // Ogg lets one stream follow another in a file, so data after a page that ends a stream is not
    // damage as long as it starts a new page.
    std::vector<unsigned char> chained = tone;
    chained.insert(chained.end(), long_tone.begin(), long_tone.end());
    // Five bytes that do not begin with the OggS mark of a page, so they cannot pass for a chained
    // stream.
    std::vector<unsigned char> junk_after = tone;
    junk_after.insert(junk_after.end(), {'j', 'u', 'n', 'k', '!'});
    // A null damage means there is nothing to report, which also holds for a PNG and for empty
    // input: only data that starts as Ogg can be damaged Ogg. The cut at 58 bytes falls between
    // two pages, so what is kept is intact and only the missing end page tells of the loss.
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        std::optional<std::string> damage;
    } cases[] = {
        {"a whole clip", tone, std::nullopt},
        {"two whole streams one after the other", chained, std::nullopt},
        {"another format", bytes_of(ui_fixture("wide.png")), std::nullopt},
        {"nothing", {}, std::nullopt},
        {"cut inside a page", cut(tone, tone.size() - 100), "cut short"},
        {"cut after the first page", cut(tone, 58), "cut short: no page ends the stream"},
        {"a damaged last page", flipped_near_end(tone), "a page's checksum is wrong"},
        {"junk after the stream", junk_after, "not a page where one should start"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(audio::ogg_damage(c.bytes.data(), c.bytes.size()), c.damage) << c.what;
}

// A PNG whose header claims the size, with nothing after it: refused from the header alone, so
// a huge picture is never decoded.
std::vector<unsigned char> png_header_only(std::uint32_t w, std::uint32_t h) {
    // The PNG signature, then the IHDR chunk's length, 13, and its name. The 13 bytes are the two
    // sizes of four bytes each and the first five bytes added at the end.
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                    0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // PNG stores numbers with the high byte first: 16000 is 0x3e80 and goes out as 0, 0, 0x3e,
    // 0x80.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(static_cast<unsigned char>(v >> shift));
    b.insert(b.end(), {8, 2, 0, 0, 0, 0, 0, 0, 0}); // depth, colour type, methods, a CRC
    return b;
}

TEST_F(MissingContent, PicturesLargerThanTheCapAreRefusedWithOneLine) {
    const auto folder = dir.path() / "Pictures";
    // Writes a picture that really decodes. An ASSERT returns from the lambda alone, which is why
    // the lambda returns nothing.
    auto real_png = [&](const char* name, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 10, 200, 30));
        ASSERT_EQ(IMG_SavePNG(s, (folder / name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    };
    // The cap is inclusive: 4096 passes, while 4097 is refused on either side. The other side is
    // one or two pixels, which keeps the files small.
    real_png("wide_ok.png", 4096, 2);
    real_png("too_wide.png", 4097, 1);
    real_png("too_tall.png", 1, 4097);
    // Decoded at four bytes a pixel, this picture would take 1,024,000,000 bytes.
    write_bytes(folder / "huge.png", png_header_only(16000, 16000));
    const struct {
        const char* name;
        const char* size; // as logged, or null when it loads
    } cases[] = {
        {"wide_ok", nullptr},
        {"too_wide", "4097x1"},
        {"too_tall", "1x4097"},
        {"huge", "16000x16000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const auto sprite = resources.load<Sprite>(std::string("Pictures/") + c.name);
        if (!c.size) {
            ASSERT_NE(sprite, nullptr);
            // Only wide_ok has a null size, so its width can be written out here.
            EXPECT_EQ(sprite->width(), 4096);
            EXPECT_TRUE(log.lines().empty()) << log.joined();
            continue;
        }
        EXPECT_EQ(sprite, nullptr);
        // A second load of a refused picture is refused again but must not add a second line,
        // which the count below checks.
        EXPECT_EQ(resources.load<Sprite>(std::string("Pictures/") + c.name), nullptr);
        ASSERT_EQ(log.lines().size(), 1u) << log.joined();
        EXPECT_NE(log.lines()[0].find(std::string(c.name) + ".png is " + c.size +
                                      " pixels, larger than a picture may be (4096x4096)"),
                  std::string::npos)
            << log.lines()[0];
    }
}

// A file named .png is decoded only when it is a PNG: whatever else the decoders know (a picture
// of another kind, a small file claiming a huge one) is refused from its first bytes, with one
// line naming what it holds.
TEST_F(MissingContent, PicturesOfOtherFormatsAreRefusedBeforeTheyAreDecoded) {
    const auto folder = dir.path() / "Pictures";
    auto le32 = [](std::vector<unsigned char>& b, std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            b.push_back(static_cast<unsigned char>(v >> shift));
    };
    auto be32 = [](std::vector<unsigned char>& b, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(static_cast<unsigned char>(v >> shift));
    };
    // A whole 1x1 GIF, and a whole BMP that SDL writes: both would decode.
    const std::vector<unsigned char> gif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 1,    0, 1,    0,    0x80,
                                            0,    0,    0xff, 0xff, 0xff, 0,    0,    0, 0x21, 0xf9, 4,
                                            1,    0,    0,    0,    0,    0x2c, 0,    0, 0,    0,    1,
                                            0,    1,    0,    0,    2,    2,    0x44, 1, 0,    0x3b};
    write_bytes(folder / "gif.png", gif);
    SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(square, nullptr);
    ASSERT_EQ(SDL_SaveBMP(square, (folder / "bmp.png").c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(square);
    // An XCF header of 5000x5000 and an SVG of 5000x5000: a few dozen bytes each.
    std::vector<unsigned char> xcf = {'g', 'i', 'm', 'p', ' ', 'x', 'c', 'f', ' ', 'f', 'i', 'l', 'e', 0};
    be32(xcf, 5000);
    be32(xcf, 5000);
    be32(xcf, 0);
    write_bytes(folder / "xcf.png", xcf);
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="5000" height="5000"><rect width="5000" height="5000"/></svg>)";
    write_bytes(folder / "svg.png", {svg.begin(), svg.end()});
    // A PNG whose first chunk is not its header.
    std::vector<unsigned char> headless = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    be32(headless, 0);
    headless.insert(headless.end(), {'I', 'E', 'N', 'D'});
    le32(headless, 0);
    write_bytes(folder / "headless.png", headless);
    const struct {
        const char* name;
        const char* kind;
    } cases[] = {
        {"gif", "a GIF"},
        {"bmp", "a BMP"},
        {"xcf", "an XCF image"},
        {"svg", "an SVG or other XML"},
        {"headless", "a damaged PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        EXPECT_EQ(resources.load<Sprite>(std::string("Pictures/") + c.name), nullptr);
        ASSERT_EQ(log.lines().size(), 1u) << log.joined();
        EXPECT_NE(log.lines()[0].find("sprite: cannot decode " + (folder / c.name).string() +
                                      ".png (not a PNG picture: it holds " + c.kind + ")"),
                  std::string::npos)
            << log.lines()[0];
    }
    EXPECT_NE(resources.load<Sprite>("Pictures/wide"), nullptr) << "a PNG still loads";
}

} // namespace
} // namespace engine::test
