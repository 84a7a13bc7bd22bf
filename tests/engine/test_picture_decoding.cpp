// Many pictures decoded at once: the same assets and pixels as loading each on its own, in the
// order asked for, whether the decoder's workers or the calling thread decode them.
#include "ui_test_support.h"

#include "engine/sprite.h"
#include "platform/picture_decoder.h"
#include "platform/sprite_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace engine::test {
namespace {

// SDL's own conversion of what SDL_image decodes: the pixels every picture had before.
std::vector<std::uint8_t> reference_argb(const std::filesystem::path& file) {
    // The caller takes an empty result to mean that SDL_image cannot decode the file, so a failed
    // load must return no bytes at all.
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded)
        return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    std::vector<std::uint8_t> out;
    // A failed conversion leaves argb null, and the loop condition then stops before argb->h is
    // read. The result is empty, the same as for a failed load, and SDL_FreeSurface accepts the
    // null below.
    for (int y = 0; argb && y < argb->h; ++y) {
        // Rows are found by pitch, since SDL may pad them, but only w * 4 bytes of each are
        // copied. Padding has no defined content and would make equal pictures compare unequal.
        const auto* row = static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch;
        out.insert(out.end(), row, row + argb->w * 4);
    }
    SDL_FreeSurface(argb);
    return out;
}

// Packs the rows as reference_argb() does, without padding, so that the two vectors can be
// compared directly. The format check comes first because four bytes per pixel in another channel
// order would give a misleading comparison.
std::vector<std::uint8_t> pixels_of(const SDL_Surface* s) {
    EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
    std::vector<std::uint8_t> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * 4);
    }
    return out;
}

// Takes over the surface and frees it once it is saved, so the caller must not use it afterwards.
// The return type is void because the ASSERT macros return from the function they stand in.
void save_png(SDL_Surface* s, const std::filesystem::path& file) {
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// A PNG of any kind, written with libpng: `pixels` are the rows as the kind stores them.
struct PngKind {
    const char* name;
    // The colour is a PNG_COLOR_TYPE_ value. The depth is in bits per sample, which for a palette
    // picture means bits per index.
    int colour, depth, width, height;
    bool interlaced = false;
    // Left empty, no PLTE chunk is written. At a depth below 8 the palette needs an entry for
    // every value an index can take, because write_png() brings only 8-bit indices into range.
    std::vector<png_color> palette = {};
    // May be shorter than the palette: PNG treats the entries it does not reach as opaque. With
    // {0, 128, 255, 20} and 16 colours, indices 4 to 15 are opaque.
    std::vector<png_byte> alpha = {}; // the palette's tRNS entries
    // The one colour that counts as transparent, for kinds without a palette or an alpha channel.
    std::optional<png_color_16> key = {};
};

// Fills the picture with bytes derived from the seed alone, so the same kind and seed give the
// same pixels in every run.
void write_png(const std::filesystem::path& file, const PngKind& kind, std::uint32_t seed) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_IHDR(png, info, kind.width, kind.height, kind.depth, kind.colour,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette and transparency must be set before png_write_info(), which writes the chunks
    // that stand ahead of the image data.
    if (!kind.palette.empty())
        png_set_PLTE(png, info, kind.palette.data(), static_cast<int>(kind.palette.size()));
    if (!kind.alpha.empty())
        png_set_tRNS(png, info, kind.alpha.data(), static_cast<int>(kind.alpha.size()), nullptr);
    // The other form of tRNS: no list of alphas, hence the null and the 0, but a single colour.
    if (kind.key) {
        png_color_16 key = *kind.key;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    // Samples per pixel. Grey and palette pictures both fall through to 1, a palette pixel being a
    // single index.
    const int channels = kind.colour == PNG_COLOR_TYPE_RGB_ALPHA    ? 4
                         : kind.colour == PNG_COLOR_TYPE_RGB        ? 3
                         : kind.colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                    : 1;
    // Counts bits and rounds up to whole bytes, since pixels below 8 bits share bytes. A row of 11
    // pixels at 4 bits has 44 bits and takes 6 bytes; 7 grey pixels at 2 bits have 14 bits and
    // take 2.
    const std::size_t row_bytes = (static_cast<std::size_t>(kind.width) * channels * kind.depth + 7) / 8;
    std::vector<png_byte> rows(row_bytes * kind.height);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A linear congruential step. The arithmetic is unsigned, so overflow wraps in a defined
        // way, and the byte is taken from bits 16 to 23 because the low bits of such a generator
        // repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        rows[i] = static_cast<png_byte>(seed >> 16);
    }
    // Only at 8 bits is a byte exactly one index: with 16 colours, 200 becomes 200 % 16 = 8. The
    // smaller depths used here have full palettes of 2, 4 or 16 colours, so any bit pattern is a
    // valid index.
    if (!kind.palette.empty() && kind.depth == 8) // indices inside the palette
        for (png_byte& b : rows)
            b = static_cast<png_byte>(b % kind.palette.size());
    std::vector<png_bytep> pointers(kind.height);
    for (int y = 0; y < kind.height; ++y)
        pointers[y] = rows.data() + y * row_bytes;
    // Takes the whole picture through row pointers, which lets libpng go over the rows once per
    // pass when the picture is interlaced.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

struct PictureDecoding : UiFixture {};

TEST_F(PictureDecoding, ABatchGivesWhatLoadingEachPathGives) {
    // Held for the whole test, so that the batch meets a picture that is already in use.
    const auto held = resources.load<Sprite>("Pictures/wide");
    ASSERT_NE(held, nullptr);
    std::filesystem::create_directories(dir.path() / "Cards");
    for (const char* name : {"a", "b"})
        std::filesystem::copy_file(ui_fixture("wide.png"),
                                   dir.path() / "Cards" / (std::string(name) + ".png"));
    // One batch mixes the cases: "Cards/a" twice, a file that does not decode, a file that is
    // missing, the picture already held, a second copy with the same content under another name,
    // and a path that climbs out with "..".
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
    // A path that fails keeps its place as a null, so the results still line up with the paths.
    for (std::size_t i : {1u, 2u, 6u})
        EXPECT_EQ(sprites[i], nullptr) << paths[i];
    EXPECT_EQ(sprites[4]->resource_path(), "Cards/b");
    EXPECT_EQ(sprites[4]->width(), held->width());
    EXPECT_EQ(resources.load<Sprite>("Cards/a"), sprites[0]) << "what a batch loaded stays shared";
    EXPECT_EQ(log.count({"sprite: cannot decode", "broken.png"}), 1u) << log.joined();
    EXPECT_EQ(log.count({"resources: missing", "none.png"}), 1u) << log.joined();
    EXPECT_EQ(log.count({"\"../Cards/a\" names nothing"}), 1u) << log.joined();
    // Three failing paths give one line each, and the four that succeed, the repeated one
    // included, give none.
    EXPECT_EQ(log.lines().size(), 3u) << log.joined();

    // Asked for again, nothing new is said; the shorthand gives the same, and nulls for each path
    // with no engine running.
    log.clear();
    // The vectors compare by pointer, so this asks for the very same assets and not merely equal
    // ones. They are still alive because `sprites` holds them.
    EXPECT_EQ(resources.load_all<Sprite>(paths), sprites);
    EXPECT_TRUE(log.lines().empty()) << log.joined();
    EXPECT_EQ(engine::load_all<Sprite>(paths), sprites);
    // The shorthand finds the resources through the process state, so clearing the pointer stands
    // for an engine that is not running. This comes last because the shorthand can load nothing
    // afterwards.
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
    // A directory is listed in no particular order. Sorting makes the batch, and what the inserted
    // files land between, the same from run to run.
    std::sort(files.begin(), files.end());
    // Besides catching a wrong folder, this makes sure that the insertions at fixed positions
    // below stay inside the vector.
    ASSERT_GT(files.size(), 20u);
    const auto folder = dir.path() / "Pictures";
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 9, 3, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_TRUE(rgba && rgb);
    for (SDL_Surface* s : {rgba, rgb}) {
        auto* p = static_cast<std::uint8_t*>(s->pixels);
        // Runs over pitch * h bytes, so any row padding is filled too. The cast keeps the low
        // byte: i = 7 gives 270, stored as 14. In the RGBA picture the alpha bytes vary in the
        // same way, so partly transparent pixels are covered.
        for (int i = 0; i < s->pitch * s->h; ++i)
            p[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    save_png(rgba, folder / "rgba.png");
    save_png(rgb, folder / "rgb.png");
    // The extra files go among the app's pictures and not only after them, so a result put in the
    // wrong slot meets different expected pixels. The broken file has decodable ones on both
    // sides.
    files.insert(files.begin() + 3, folder / "rgba.png");
    files.insert(files.begin() + 7, folder / "broken.png");
    files.push_back(folder / "rgb.png");
    files.push_back(folder / "wide.png");
    // Every kind of PNG, those decoded by libpng and those left to SDL_image alike.
    std::vector<png_color> colours;
    // Sixteen distinct colours, enough for every 4-bit index. Entry 3, for example, is (48, 228,
    // 18).
    for (int i = 0; i < 16; ++i)
        colours.push_back({static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9),
                           static_cast<png_byte>(i * 5 + 3)});
    // The fields follow the order of PngKind, and those left out keep their defaults. The palette
    // kinds differ mainly in transparency: none, graded alphas, one fully clear index, and a tRNS
    // chunk whose entries are all opaque.
    const PngKind kinds[] = {
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, 9, 4},
        {"rgb_interlaced", PNG_COLOR_TYPE_RGB, 8, 13, 11, true},
        {"rgb_keyed", PNG_COLOR_TYPE_RGB, 8, 6, 3, false, {}, {}, png_color_16{0, 0x40, 0x80, 0xc0, 0}},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, 7, 3},
        {"grey2", PNG_COLOR_TYPE_GRAY, 2, 7, 3},
        {"grey_alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 5, 5},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, 11, 3, false, colours},
        {"palette4", PNG_COLOR_TYPE_PALETTE, 4, 11, 3, false, colours},
        {"palette_alpha", PNG_COLOR_TYPE_PALETTE, 8, 11, 3, false, colours, {0, 128, 255, 20}},
        {"palette_key", PNG_COLOR_TYPE_PALETTE, 8, 11, 3, false, colours, {255, 0, 255}},
        {"palette_opaque_trns", PNG_COLOR_TYPE_PALETTE, 8, 11, 3, false, colours, {255, 255}},
        {"palette_interlaced", PNG_COLOR_TYPE_PALETTE, 8, 19, 13, true, colours, {0, 90, 255, 200, 7}},
        {"palette1", PNG_COLOR_TYPE_PALETTE, 1, 13, 5, false, {colours[3], colours[9]}, {40}},
        {"palette2_interlaced", PNG_COLOR_TYPE_PALETTE, 2, 9, 9, true,
         std::vector(colours.begin(), colours.begin() + 4)},
    };
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        const auto file = folder / (std::string(kinds[k].name) + ".png");
        write_png(file, kinds[k], static_cast<std::uint32_t>(k + 1));
        // Kind k goes to index 2 * k, and later insertions lie further on, so it stays there. The
        // 14 kinds end up at the even indices 0 to 26 with other files between them.
        files.insert(files.begin() + static_cast<std::ptrdiff_t>(2 * k), file);
    }

    const auto workers = make_picture_decoder();
    const auto inline_decoder = make_inline_picture_decoder();
    // Twice, so the second batch goes to workers that finished one already.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto threaded = workers->decode(files);
        const auto single = inline_decoder->decode(files);
        // The loop below indexes both results by the position of the file, so a short batch has to
        // stop the test here.
        ASSERT_EQ(threaded.size(), files.size());
        ASSERT_EQ(single.size(), files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(files[i].string());
            const auto expected = reference_argb(files[i]);
            // The reference decides which files should fail, and broken.png comes this way. Both
            // decoders must then give no pixels, and the loop moves on before any surface is
            // dereferenced.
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

TEST_F(PictureDecoding, EveryPictureOfTheAppKeepsItsPixels) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(FLASHCARDS_RESOURCES_DIR)))
        if (entry.path().extension() == ".png")
            files.push_back(entry.path());
    // Without a lower bound, an empty or wrong folder would pass with nothing compared. The order
    // of the files does not matter here, since each result is matched to its file by index.
    ASSERT_GT(files.size(), 379u);
    // The decoder is a temporary that is gone after this statement, so the pictures must remain
    // valid without it.
    const auto decoded = make_picture_decoder()->decode(files);
    int differ = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto expected = reference_argb(files[i]);
        // The null check has to come first, as pixels_of() dereferences its argument. A file that
        // the reference cannot decode counts as differing as well, so every picture listed must
        // decode.
        if (!decoded[i].pixels || pixels_of(decoded[i].pixels.get()) != expected) {
            ++differ;
            // Records the failure without leaving the loop, so one run names every picture that
            // differs.
            ADD_FAILURE() << files[i].string() << " " << decoded[i].error;
        }
    }
    EXPECT_EQ(differ, 0);
}

TEST(PictureFromRgba, RowsOfAnyWidthAndPitchBecomeARGB) {
    // Widths on both sides of the four pixels swapped at a time, rows with padding after them.
    for (const int width : {1, 3, 4, 5, 13}) {
        SCOPED_TRACE(width);
        const int height = 3;
        // Eight bytes of padding follow each row: a width of 5 has 20 bytes of pixels and a pitch
        // of 28. Code that took the rows as packed would read the next one from the wrong place.
        const std::size_t pitch = static_cast<std::size_t>(width) * 4 + 8;
        // The padding keeps this value, while the pixel bytes are overwritten below with a pattern
        // that depends on both column and row.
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
                // Copied into an integer because ARGB8888 is defined as a 32-bit value, not as an
                // order of bytes. The shifts below therefore hold on either endianness, and memcpy
                // avoids an aliased read.
                std::memcpy(&got,
                            static_cast<const std::uint8_t*>(picture.pixels->pixels) +
                                y * picture.pixels->pitch + x * 4,
                            4);
                // The first pixel of row 0 has the source bytes 1, 30, 59, 88 for red, green, blue
                // and alpha, so 0x58011e3b is expected.
                EXPECT_EQ(got, std::uint32_t{q[3]} << 24 | std::uint32_t{q[0]} << 16 |
                                   std::uint32_t{q[1]} << 8 | q[2])
                    << x << "," << y;
            }
    }
    // The null source shows that the size is refused before any row is read. The pitch matches the
    // width, 5000 * 4 = 20000, so the size is the only thing to object to.
    const DecodedPicture huge = picture_from_rgba(nullptr, 5000, 1, 20000, "huge.png");
    EXPECT_EQ(huge.pixels, nullptr);
    EXPECT_NE(huge.error.find("huge.png is 5000x1 pixels, larger than a picture may be"), std::string::npos)
        << huge.error;
}

// A list of 40 pictures, 200 units apart, in a scroll view 550 units high (half size on the
// 360x640 screen). The pictures are given out undecoded; a frame decodes the ones it shows, a
// frame that decodes nothing else decodes a few of those just out of sight, and those two
// viewports away let their pixels go. Scrolled back, the screen is the same to the pixel.
TEST_F(PictureDecoding, AListDecodesWhatComesIntoViewAndLetsGoOfWhatScrolledFarAway) {
    constexpr int count = 40;
    std::filesystem::create_directories(dir.path() / "Cards");
    std::vector<std::string> paths;
    std::string items;
    for (int i = 0; i < count; ++i) {
        const std::string name = "c" + std::to_string(i);
        // Each item gets its own copy under its own path. One shared path would give one shared
        // asset, and it would be impossible to tell which items were decoded.
        std::filesystem::copy_file(ui_fixture("wide.png"), dir.path() / "Cards" / (name + ".png"));
        paths.push_back("Cards/" + name);
        // Positions run downwards from the top of the content, so item 3 sits at -600. The content
        // is 8000 units high, which is 40 items of 200.
        items += std::string(i ? "," : "") + R"({"name": ")" + name +
                 R"(", "rect": {"anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1], "pos": [50, )" +
                 std::to_string(-200 * i) + R"(], "size": [300, 150]},
                 "components": [{"type": "Image", "sprite": "Cards/)" +
                 name + R"(", "preserve_aspect": false}]})";
    }
    const auto sprites = resources.load_all<Sprite>(paths, Decode::WhenUsed);
    const auto wide = load_sprite_file(ui_fixture("wide.png"));
    ASSERT_NE(wide, nullptr);
    for (const auto& s : sprites) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->width(), wide->width()) << "the size comes from the file's header";
        EXPECT_EQ(s->height(), wide->height());
        EXPECT_FALSE(s->backend()->has_pixels()) << s->resource_path();
    }
    // Asks the sprites anew at each call, so it gives the indices that hold pixels at that moment,
    // in ascending order.
    const auto decoded = [&] {
        std::vector<int> out;
        for (int i = 0; i < count; ++i)
            if (sprites[i]->backend()->has_pixels())
                out.push_back(i);
        return out;
    };
    show_scene(
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "background": "#f3e9d2"}], "children": [
        {"name": "Scroll", "rect": {"size": [700, 550]},
         "components": [{"type": "ScrollRect", "content": "Canvas/Scroll/Viewport/Content", "viewport": "Canvas/Scroll/Viewport"}],
         "children": [{"name": "Viewport", "rect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0, 1], "size": [0, 0]},
                       "children": [{"name": "Content", "rect": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0, 1], "size": [0, 8000]},
                                     "children": [)" +
        items + "]}]}]}]}]}");
    // Pictures 0 to 2 lie in the viewport (0, 200 and 400 units down, 150 high; it is 550 high).
    EXPECT_EQ(decoded(), (std::vector<int>{0, 1, 2}));
    std::vector<std::uint8_t> first;
    ASSERT_TRUE(platform->renderer().read_pixels_rgb24(0, 0, platform->width(), platform->height(), first));

    // A positive y moves the content up and so shows what lies further down. Each call runs
    // ui_frame() once; the expectations below depend on that, because what a frame decodes ahead
    // depends on what else it decoded.
    auto scroll_to = [&](float y) {
        at("Canvas/Scroll/Viewport/Content").edit_rect_transform().anchored_position.y = y;
        world->mark_dirty();
        ui_frame();
    };
    // Moved a little, nothing new comes into view: the frame decodes the next two, which lie
    // within half a viewport below it.
    scroll_to(10);
    // The view now covers 10 to 560. Items 3 and 4 start 590 and 790 units below its top, inside
    // the limit of 550 + 275 = 825, while item 5 starts at 990.
    EXPECT_EQ(decoded(), (std::vector<int>{0, 1, 2, 3, 4}));
    // Far down the list: what it shows is decoded (nothing more in a frame that decoded), and
    // the first pictures, more than two viewports above it, let go.
    scroll_to(4000);
    // The view covers 4000 to 4550 and items 20 to 22 start at 4000, 4200 and 4400. Item 4 ended
    // at 950, which is 3050 units above the view and well past two viewports, or 1100 units.
    EXPECT_EQ(decoded(), (std::vector<int>{20, 21, 22}));
    // And back: decoded again, drawn the same.
    scroll_to(0);
    EXPECT_EQ(decoded().front(), 0);
    std::vector<std::uint8_t> again;
    ASSERT_TRUE(platform->renderer().read_pixels_rgb24(0, 0, platform->width(), platform->height(), again));
    EXPECT_TRUE(first == again) << "the screen scrolled back is the screen it was";
    EXPECT_TRUE(log.lines().empty()) << log.joined();
}

TEST_F(PictureDecoding, APictureGivenOutUndecodedThatDoesNotDecodeShowsNothingAndIsLoggedOnce) {
    // A PNG's header before damaged data: given out at the header's size, it fails when drawn.
    // A file that is no PNG at all is decoded at once, and gives nothing, as load() gives.
    std::vector<char> bytes(std::filesystem::file_size(ui_fixture("wide.png")));
    std::ifstream(ui_fixture("wide.png"), std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes in all. Keeping 40
    // leaves the size readable and spoils what follows.
    std::fill(bytes.begin() + 40, bytes.end(), '\x5a');
    std::ofstream(dir.path() / "Pictures" / "damaged.png", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const auto sprites = resources.load_all<Sprite>({"Pictures/damaged", "Pictures/broken", "Pictures/none"},
                                                    Decode::WhenUsed);
    ASSERT_NE(sprites[0], nullptr);
    // The width is compared with that of the undamaged file, as the header is all the two still
    // share in full.
    EXPECT_EQ(sprites[0]->width(), load_sprite_file(ui_fixture("wide.png"))->width());
    EXPECT_EQ(sprites[1], nullptr);
    EXPECT_EQ(sprites[2], nullptr);
    EXPECT_EQ(log.count({"sprite: cannot decode", "broken.png"}), 1u) << log.joined();
    EXPECT_EQ(log.count({"damaged.png"}), 0u) << "not decoded yet";

    show_scene(
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "background": "#f3e9d2"}], "children": [
        {"name": "Picture", "rect": {"size": [400, 200]}, "components": [{"type": "Image", "sprite": "Pictures/damaged", "preserve_aspect": false}]}]}]})");
    // Several frames are drawn, each marked dirty, because a failed decode that was tried and
    // logged again on each draw would show up only after the first one.
    for (int i = 0; i < 3; ++i) {
        world->mark_dirty();
        ui_frame();
    }
    std::vector<std::uint8_t> px;
    // Reads the single pixel in the middle of the screen, where the picture would be. The expected
    // bytes are the canvas background #f3e9d2.
    ASSERT_TRUE(
        platform->renderer().read_pixels_rgb24(platform->width() / 2, platform->height() / 2, 1, 1, px));
    EXPECT_EQ(px, (std::vector<std::uint8_t>{0xf3, 0xe9, 0xd2})) << "the canvas shows where it would be";
    EXPECT_EQ(log.count({"sprite: cannot decode", "damaged.png"}), 1u) << log.joined();
    EXPECT_FALSE(sprites[0]->backend()->has_pixels());
}

} // namespace
} // namespace engine::test
