// Drawing a small scene headless: rounded tiles with shadows, sharp text, fitted pictures,
// letterbox bars, and no redraw when nothing changed.
#include "ui_test_support.h"

#include "engine/capture.h"
#include "engine/sprite.h"
#include "platform/linear_stretch.h"
#include "platform/sprite_backend.h"
#include "ui/ui_frame.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>

namespace engine::test {
namespace {

// Tiles of a grid over a warm background: each tile a rounded white card with a shadow, a
// picture fitted into its upper part and a word below it.
std::string tile(const std::string& word) {
    return R"({"name": "Tile", "components": [
                 {"type": "Image", "color": "#ffffff", "corner_radius": 28, "shadow": 10, "shadow_color": "#00000050"}],
               "children": [
                 {"name": "Picture", "rect": {"anchor_min": [0, 0.3], "anchor_max": [1, 1], "size": [-30, -30]},
                  "components": [{"type": "Image", "sprite": "Pictures/wide"}]},
                 {"name": "Label", "rect": {"anchor_min": [0, 0], "anchor_max": [1, 0.3], "size": [0, 0]},
                  "components": [{"type": "Text", "text": ")" +
           word + R"(", "font_size": 40, "color": "#202020"}]}]})";
}

std::string fixture_scene() {
    std::string tiles;
    for (const char* w : {"cat", "dog", "hippopotamus", "owl", "fox", "butterfly"}) {
        if (!tiles.empty())
            tiles += ',';
        tiles += tile(w);
    }
    return R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas", "background": "#f3e9d2"}],
       "children": [
         {"name": "Title", "rect": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1], "pos": [0, -30], "size": [0, 110]},
          "components": [{"type": "Text", "text": "Animals", "font_size": 72, "bold": true, "color": "#3b3b98"}]},
         {"name": "Grid", "rect": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1], "pos": [0, -170], "size": [0, 800]},
          "components": [{"type": "GridLayout", "cell_size": [200, 250], "spacing": [25, 30], "constraint_count": 3}],
          "children": [)" +
           tiles + R"(]},
         {"name": "Note", "rect": {"anchor_min": [0, 0], "anchor_max": [1, 0], "pivot": [0.5, 0], "pos": [0, 40], "size": [-80, 200]},
          "components": [{"type": "Image", "color": "#3b3b98", "corner_radius": 40},
                         {"type": "Text", "text": "Tap a card to hear the word, or take the quiz over the whole category when you are ready.",
                          "font_size": 44, "min_font_size": 20, "color": "#ffffff"}]}]}]})";
}

// A 700x600 scroll view over a cream canvas, its content 1200 high holding `children`.
std::string scrolled_list(const std::string& children) {
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "background": "#f3e9d2"}], "children": [
        {"name": "Scroll", "rect": {"size": [700, 600]},
         "components": [{"type": "ScrollRect", "content": "Canvas/Scroll/Viewport/Content", "viewport": "Canvas/Scroll/Viewport"}],
         "children": [{"name": "Viewport", "rect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0, 1], "size": [0, 0]},
                       "children": [{"name": "Content", "rect": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0, 1], "size": [0, 1200]},
                                     "children": [)" +
           children + "]}]}]}]}]}";
}

struct Pixels {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
    Color at(float x, float y) const {
        const int ix = std::clamp(static_cast<int>(x), 0, w - 1),
                  iy = std::clamp(static_cast<int>(y), 0, h - 1);
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(iy) * w + ix) * 3];
        return {p[0], p[1], p[2], 255};
    }
};

int brightness(Color c) {
    return c.r + c.g + c.b;
}

struct UiRender : UiFixture {
    // The frame as a user's screenshot gets it: read back, encoded, written and decoded again.
    Pixels screenshot(const std::string& name) {
        Texture2D texture(platform->width(), platform->height());
        texture.read_pixels(0, 0, platform->width(), platform->height(), 0, 0);
        const auto png = texture.encode_to_png();
        const auto file = dir.path() / (name + ".png");
        files::write_all_bytes(file, png);
        // Kept for a person to look at when asked for.
        if (const char* keep = std::getenv("ENGINE_TEST_SNAPSHOTS"))
            files::write_all_bytes(std::filesystem::path(keep) / (name + ".png"), png);
        return {texture.width(), texture.height(), texture.pixels()};
    }
};

TEST_F(UiRender, TilesShadowsTextAndPictures) {
    show_scene(fixture_scene());
    const Pixels px = screenshot("fixture_360x640");
    const Color background{0xf3, 0xe9, 0xd2, 255};
    EXPECT_EQ(px.at(2, 2), background);

    const Rect tile = ui->screen_rect(at("Canvas/Grid/Tile"));
    ASSERT_GT(tile.w, 50.0f);
    // Rounded corners: the very corner shows the background, the middle of the top edge is card.
    EXPECT_EQ(px.at(tile.x + 1, tile.y + 1), background);
    EXPECT_EQ(px.at(tile.x + tile.w / 2, tile.y + 2), (Color{255, 255, 255, 255}));
    // A soft shadow below the card, fading out further down.
    const Color under = px.at(tile.x + tile.w / 2, tile.y + tile.h + 2);
    const Color further = px.at(tile.x + tile.w / 2, tile.y + tile.h + 12);
    EXPECT_LT(brightness(under), brightness(background) - 20);
    EXPECT_LT(brightness(under), brightness(further));

    // The 2:1 picture is fitted into its box: the middle shows it, the box's top row does not.
    const Rect picture = ui->screen_rect(at("Canvas/Grid/Tile/Picture"));
    EXPECT_EQ(px.at(picture.x + picture.w * 0.75f, picture.y + picture.h / 2),
              (Color{0xf6, 0xb9, 0x3b, 255}));
    EXPECT_EQ(px.at(picture.x + picture.w * 0.75f, picture.y + 1), (Color{255, 255, 255, 255}));

    // The label is drawn at its real pixel size: its strokes reach the text colour itself.
    const Rect label = ui->screen_rect(at("Canvas/Grid/Tile/Label"));
    int darkest = 255 * 3;
    for (float y = label.y; y < label.y + label.h; ++y)
        for (float x = label.x; x < label.x + label.w; ++x)
            darkest = std::min(darkest, brightness(px.at(x, y)));
    EXPECT_LT(darkest, brightness(Color{0x20, 0x20, 0x20, 255}) + 60);
}

TEST_F(UiRender, LetterboxBarsTakeTheSceneCanvasColour) {
    open_screen(900, 600);
    show_scene(fixture_scene());
    const Pixels px = screenshot("fixture_900x600");
    // 720x1280 fits 600 pixels high: 337.5 pixels wide, centred, bars left and right.
    EXPECT_NEAR(ui->scale(), 600.0f / 1280.0f, 1e-5f);
    const Rect canvas = ui->screen_rect(at("Canvas"));
    EXPECT_NEAR(canvas.x, (900.0f - 337.5f) / 2, 0.5f);
    EXPECT_EQ(px.at(5, 300), (Color{0xf3, 0xe9, 0xd2, 255}));
    EXPECT_EQ(px.at(895, 300), (Color{0xf3, 0xe9, 0xd2, 255}));
}

TEST_F(UiRender, HeaderAndBackdropCarryOnIntoTheLetterboxBands) {
    // A header bar and a full-screen backdrop that reach the canvas's edges, and a card that
    // does not, on a wide screen (bands left and right) and a tall one (bands above and below).
    const std::string scene = R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas", "background": "#f3e9d2"}],
       "children": [
         {"name": "Header", "rect": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1], "pos": [0, 0], "size": [0, 120]},
          "components": [{"type": "Image", "color": "#ff8c42", "extend_to_screen": true}]},
         {"name": "Card", "rect": {"anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5], "pivot": [0.5, 0.5], "pos": [0, 0], "size": [400, 400]},
          "components": [{"type": "Image", "color": "#ffffff", "extend_to_screen": true}]}]},
      {"name": "Panel", "components": [{"type": "Canvas", "sort_order": 10}],
       "children": [
         {"name": "Backdrop", "rect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0], "size": [0, 0]},
          "components": [{"type": "Image", "color": "#00000080", "extend_to_screen": true}]}]}]})";
    const Color cream{0xf3, 0xe9, 0xd2, 255};
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        open_screen(w, h);
        show_scene(scene);
        const Pixels px = screenshot("bands_" + std::to_string(w) + "x" + std::to_string(h));
        const Rect header = ui->screen_rect(at("Canvas/Header"));
        const Rect card = ui->screen_rect(at("Canvas/Card"));
        // The header's colour (dimmed) runs to both sides and to the top of the screen.
        const Color left = px.at(2, header.y + header.h / 2), right = px.at(w - 3, header.y + header.h / 2);
        EXPECT_EQ(left, right);
        EXPECT_GT(left.r, left.b + 40) << "orange, not the cream background";
        EXPECT_EQ(px.at(w / 2.0f, 1), left) << "up to the top";
        // The backdrop dims the whole window: no pixel of the bands keeps the plain background.
        for (const auto& [x, y] :
             {std::pair{2.0f, h - 3.0f}, std::pair{w - 3.0f, h - 3.0f}, std::pair{2.0f, h / 2.0f}})
            EXPECT_LT(brightness(px.at(x, y)), brightness(cream) - 150) << x << "," << y;
        // The card, in the middle of the canvas, keeps its own size.
        EXPECT_LT(brightness(px.at(card.x - 3, card.y + card.h / 2)),
                  brightness(px.at(card.x + 3, card.y + card.h / 2)));
    }
}

TEST_F(UiRender, NothingIsRedrawnWhenNothingChanged) {
    show_scene(fixture_scene());
    const auto frames = platform->renderer().frames_drawn();
    EXPECT_FALSE(ui->draw());
    EXPECT_FALSE(ui_frame()); // nothing moves either
    EXPECT_EQ(platform->renderer().frames_drawn(), frames);

    // A change that looks the same is not drawn either; a real one is.
    world->mark_dirty();
    EXPECT_FALSE(ui->draw());
    at("Canvas/Title").get_component<Text>()->set_text("Birds");
    EXPECT_TRUE(ui->draw());
    EXPECT_EQ(platform->renderer().frames_drawn(), frames + 1);
    EXPECT_FALSE(ui->draw());
    EXPECT_TRUE(ui->draw(true));
}

TEST_F(UiRender, TileCutByAScrollViewportKeepsItsBodyWhiteUpToTheCut) {
    // Tiles straddling the bottom of a viewport, each showing a different share of itself.
    const float shown[] = {0.08f, 0.25f, 0.45f, 0.7f};
    std::string tiles;
    for (int i = 0; i < 4; ++i) {
        const float top = 600.0f - shown[i] * 200.0f;
        tiles +=
            std::string(i ? "," : "") +
            R"({"name": "Tile", "rect": {"anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1], "pos": [)" +
            std::to_string(20 + i * 170) + ", " + std::to_string(-top) + R"(], "size": [150, 200]},
                 "components": [{"type": "Image", "color": "#ffffff", "corner_radius": 28, "shadow": 10, "shadow_color": "#00000050"}]})";
    }
    show_scene(scrolled_list(tiles));
    const Pixels px = screenshot("tiles_cut_by_viewport");
    const Color white{255, 255, 255, 255}, background{0xf3, 0xe9, 0xd2, 255};
    const Rect viewport = ui->screen_rect(at("Canvas/Scroll/Viewport"));
    const int cut = static_cast<int>(std::lround(viewport.y + viewport.h));
    const float radius = 28.0f * ui->scale();
    for (int i = 0; i < 4; ++i) {
        const Rect t = ui->screen_rect(at("Canvas/Scroll/Viewport/Content/Tile[" + std::to_string(i) + "]"));
        ASSERT_LT(t.y, cut);
        ASSERT_GT(t.y + t.h, cut);
        int wrong = 0;
        for (int y = static_cast<int>(t.y) + 2; y < cut; ++y)
            for (int x = static_cast<int>(t.x) + 2; x < static_cast<int>(t.x + t.w) - 2; ++x) {
                // Away from the rounded corners, the card is white right down to the cut.
                const bool in_corner_band = y < t.y + radius + 1;
                const bool in_corner = in_corner_band && (x < t.x + radius + 1 || x > t.x + t.w - radius - 1);
                if (!in_corner && !(px.at(static_cast<float>(x), static_cast<float>(y)) == white))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "tile showing " << shown[i] * 100 << "% of itself";
        // Nothing of the tile or its shadow below the cut.
        EXPECT_EQ(px.at(t.x + t.w / 2, static_cast<float>(cut + 2)), background) << "tile " << i;
    }
}

// A text wholly out of sight in a whole frame (the captions of a grid's lower cards) is only
// laid out, not rasterised; scrolled into view, it is drawn like any other.
TEST_F(UiRender, TextScrolledOutOfSightIsRasterisedOnceItShows) {
    std::string labels;
    for (int i = 0; i < 8; ++i) {
        const int top = i < 4 ? 20 + i * 120 : 700 + (i - 4) * 120; // four in the viewport, four below
        labels +=
            std::string(i ? "," : "") +
            R"({"name": "Label", "rect": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1], "pos": [0, )" +
            std::to_string(-top) + R"(], "size": [0, 100]},
                   "components": [{"type": "Text", "text": "Word )" +
            std::to_string(i) + R"(", "font_size": 40, "color": "#202020"}]})";
    }
    show_scene(scrolled_list(labels));
    Renderer& r = platform->renderer();
    EXPECT_EQ(r.kept_texts(), 4u) << "only the texts in the viewport are rasterised";

    // Scrolled down by 600: the lower four show, drawn as texts are (dark lines on the cream).
    at("Canvas/Scroll/Viewport/Content").edit_rect_transform().anchored_position.y += 600.0f;
    world->mark_dirty();
    ui_frame();
    EXPECT_EQ(r.kept_texts(), 8u);
    const Pixels px = screenshot("texts_scrolled_in");
    const Rect label = ui->screen_rect(at("Canvas/Scroll/Viewport/Content/Label[5]"));
    const Rect view = ui->screen_rect(at("Canvas/Scroll/Viewport"));
    ASSERT_GE(label.y, view.y);
    ASSERT_LE(label.y + label.h, view.y + view.h);
    int dark = 0;
    for (float y = label.y; y < label.y + label.h; ++y)
        for (float x = label.x; x < label.x + label.w; ++x)
            dark += brightness(px.at(x, y)) < 200 ? 1 : 0;
    EXPECT_GT(dark, 50) << "the scrolled-in text is drawn";
}

TEST_F(UiRender, PressedButtonIsDarkerAndSmallerUntilReleased) {
    show_scene(
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "background": "#ffffff"}], "children": [
        {"name": "Btn", "rect": {"size": [400, 200]},
         "components": [{"type": "Image", "color": "#4a90d9", "corner_radius": 30}, {"type": "Button"}],
         "children": [{"name": "Label", "components": [{"type": "Text", "text": "Play", "font_size": 60, "color": "#ffffff"}],
                       "rect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "size": [0, 0]}}]}]}]})");
    const Rect r = ui->screen_rect(at("Canvas/Btn"));
    const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    const Pixels up = screenshot("button_up");
    send(platform::Event::Type::PointerDown, centre.x, centre.y);
    EXPECT_TRUE(ui->draw());
    const Pixels down = screenshot("button_down");
    // The tint darkens the face; the shrink uncovers the face's outer rim.
    EXPECT_EQ(up.at(r.x + 20, centre.y), (Color{0x4a, 0x90, 0xd9, 255}));
    EXPECT_LT(brightness(down.at(r.x + 20, centre.y)), brightness(up.at(r.x + 20, centre.y)));
    EXPECT_EQ(down.at(r.x + 2, centre.y), (Color{255, 255, 255, 255}));
    send(platform::Event::Type::PointerUp, centre.x, centre.y);
    EXPECT_TRUE(ui->draw());
    const Pixels again = screenshot("button_released");
    EXPECT_EQ(again.rgb, up.rgb);
}

TEST_F(UiRender, AnimatorAlphaFadesTheWholeSubtree) {
    show_scene(
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "background": "#000000"}], "children": [
        {"name": "Panel", "rect": {"size": [400, 400]},
         "components": [{"type": "Animator", "controller": {"entry": "Half", "clips": {"Half": {"length": 1, "alpha": [[0, 0.5], [1, 0.5]]}}}}],
         "children": [{"name": "Face", "rect": {"size": [200, 200]}, "components": [{"type": "Image", "color": "#ffffff"}]}]}]}]})");
    ui_frame();
    const Pixels px = screenshot("alpha");
    const Vec2 c = centre_of("Canvas/Panel/Face");
    EXPECT_NEAR(px.at(c.x, c.y).r, 128, 2);
}

TEST_F(UiRender, PictureDrawnMuchSmallerStaysSmooth) {
    // One-pixel white lines every four pixels, drawn at a quarter of the size: each drawn pixel
    // covers one line, a quarter white. Sampling the full-size picture would miss the lines.
    const auto lines = load_sprite_file(ui_fixture("lines.png"));
    ASSERT_NE(lines, nullptr);
    Renderer& r = platform->renderer();
    r.begin_frame({255, 0, 0, 255});
    r.sprite(*lines, {10, 10, 16, 16}, {});
    r.end_frame();
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(platform->read_pixels_rgb24(10, 10, 16, 16, rgb));
    for (std::size_t i = 0; i < rgb.size(); ++i)
        ASSERT_NEAR(rgb[i], 64, 16) << "byte " << i;
}

TEST(LinearStretch, GivesThePixelsOfSDLsOwnLinearStretch) {
    // Noise, so that every channel of every weight counts; rows wider than the picture on both
    // sides, as a texture's part and a picture's level have them.
    std::mt19937 random(13);
    const struct {
        int src_w, src_h, dst_w, dst_h;
    } sizes[] = {
        {256, 256, 176, 176}, {256, 256, 250, 250}, {256, 256, 256, 256}, {256, 256, 400, 371},
        {128, 64, 61, 97},    {2, 2, 9, 5},         {1, 1, 7, 3},         {1, 40, 13, 2},
        {40, 1, 1, 17},       {7, 5, 1, 1},         {300, 9, 3, 301},     {255, 257, 129, 127},
    };
    for (const auto& c : sizes) {
        SCOPED_TRACE(std::to_string(c.src_w) + "x" + std::to_string(c.src_h) + " to " +
                     std::to_string(c.dst_w) + "x" + std::to_string(c.dst_h));
        SDL_Surface* src =
            SDL_CreateRGBSurfaceWithFormat(0, c.src_w + 3, c.src_h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, c.dst_w, c.dst_h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* ours =
            SDL_CreateRGBSurfaceWithFormat(0, c.dst_w + 5, c.dst_h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(src && sdl && ours);
        auto* bytes = static_cast<std::uint8_t*>(src->pixels);
        for (int i = 0; i < src->pitch * src->h; ++i)
            bytes[i] = static_cast<std::uint8_t>(random());
        const SDL_Rect picture{0, 0, c.src_w, c.src_h};
        ASSERT_EQ(SDL_SoftStretchLinear(src, &picture, sdl, nullptr), 0) << SDL_GetError();
        ASSERT_TRUE(stretch_linear(static_cast<const std::uint32_t*>(src->pixels), c.src_w, c.src_h,
                                   src->pitch, static_cast<std::uint32_t*>(ours->pixels), c.dst_w, c.dst_h,
                                   ours->pitch));
        for (int y = 0; y < c.dst_h; ++y)
            ASSERT_EQ(std::memcmp(static_cast<std::uint8_t*>(sdl->pixels) + y * sdl->pitch,
                                  static_cast<std::uint8_t*>(ours->pixels) + y * ours->pitch,
                                  static_cast<std::size_t>(c.dst_w) * 4),
                      0)
                << "row " << y;
        SDL_FreeSurface(src);
        SDL_FreeSurface(sdl);
        SDL_FreeSurface(ours);
    }
    std::uint32_t pixel = 0;
    EXPECT_FALSE(stretch_linear(&pixel, 1, 1, 4, &pixel, 0, 1, 4));
}

TEST_F(UiRender, StretchedPictureHasThePixelsOfSDLsOwnStretchedCopy) {
    // A card's picture drawn at one size after another, as a grid, a press and a bounce draw it,
    // against SDL's software renderer copying the picture's texture stretched (what every
    // drawing used to be).
    const auto leo =
        load_sprite_file(std::filesystem::path(FLASHCARDS_RESOURCES_DIR) / "Flashcards/Zodiac/leo.png");
    ASSERT_NE(leo, nullptr);
    const Color cream{255, 244, 224, 255}, white{255, 255, 255, 255};
    const struct Case {
        const char* what;
        Rect dest;
        Color tint;
        std::optional<SDL_Rect> clip;
    } cases[] = {
        {"first drawn at a size", {30.6f, 40.2f, 176, 176}, white, {}},
        {"the same size again", {30.6f, 40.2f, 176, 176}, white, {}},
        {"the same size elsewhere, tinted", {100.2f, 300.9f, 176.4f, 176.7f}, {200, 180, 160, 255}, {}},
        {"smaller, pressed", {38.9f, 48.1f, 158.4f, 158.4f}, {230, 230, 230, 200}, {}},
        {"larger, bouncing", {20, 31.5f, 191.3f, 193.8f}, white, {}},
        {"squeezed", {0, 0, 300, 61}, white, {}},
        {"much smaller, from a smaller level", {5.5f, 500, 60, 60}, white, {}},
        {"past the frame's left edge", {-40.5f, 400, 176, 176}, white, {}},
        {"past the frame's bottom edge", {200, 560.5f, 176, 176}, white, {}},
        {"past the edge and clipped", {-40.5f, 400, 176, 176}, white, SDL_Rect{0, 450, 360, 100}},
        {"cut by a clip", {30, 100, 176, 176}, white, SDL_Rect{0, 150, 360, 400}},
        {"cut a little more, as in a drag",
         {30.4f, 93.7f, 176.3f, 176.6f},
         white,
         SDL_Rect{0, 150, 360, 400}},
        {"cut at the bottom, tinted",
         {100.8f, 420.3f, 176, 176},
         {190, 200, 210, 230},
         SDL_Rect{0, 120, 360, 400}},
        {"cut on every side", {-0.5f, 10.25f, 300.5f, 290.75f}, white, SDL_Rect{40, 60, 200, 150}},
        {"cut on the left, squeezed", {10.6f, 200, 320, 90.5f}, white, SDL_Rect{150, 0, 210, 640}},
        {"cut to a sliver", {50, 300, 176, 176}, white, SDL_Rect{0, 475, 360, 100}},
        {"inside its clip", {30, 100, 176, 176}, white, SDL_Rect{30, 100, 176, 176}},
    };
    Renderer& r = platform->renderer();
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
    ASSERT_NE(sdl, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r.begin_frame(cream);
        if (c.clip)
            r.push_clip({static_cast<float>(c.clip->x), static_cast<float>(c.clip->y),
                         static_cast<float>(c.clip->w), static_cast<float>(c.clip->h)});
        r.sprite(*leo, c.dest, c.tint);
        if (c.clip)
            r.pop_clip();
        r.end_frame();
        std::vector<std::uint8_t> drawn;
        ASSERT_TRUE(platform->read_pixels_rgb24(0, 0, 360, 640, drawn));

        std::size_t level = 0;
        SDL_Surface* picture = leo->backend()->level_for(c.dest.w, c.dest.h, level);
        ASSERT_NE(picture, nullptr);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, picture);
        ASSERT_NE(texture, nullptr);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(texture, c.tint.a);
        SDL_SetRenderDrawColor(sdl, cream.r, cream.g, cream.b, 255);
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_RenderClear(sdl);
        SDL_RenderSetClipRect(sdl, c.clip ? &*c.clip : nullptr);
        const SDL_FRect d{c.dest.x, c.dest.y, c.dest.w, c.dest.h};
        SDL_RenderCopyF(sdl, texture, nullptr, &d);
        std::vector<std::uint8_t> expected(static_cast<std::size_t>(360) * 640 * 3);
        ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGB24, expected.data(), 360 * 3), 0);
        SDL_DestroyTexture(texture);
        EXPECT_TRUE(drawn == expected);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(screen);
}

TEST_F(UiRender, BoxOverItsShadowFromItsTextureHasTheSamePixelsAsDrawingIt) {
    // A card's box and shadow drawn one after the other, and drawn together: a look asked for
    // again is copied from a texture made once, where what lies under it is one plain colour.
    const auto wide = load_sprite_file(ui_fixture("wide.png"));
    ASSERT_NE(wide, nullptr);
    const Color cream{0xf3, 0xe9, 0xd2, 255}, white{255, 255, 255, 255}, soft{0, 0, 0, 60};
    enum class Under { Clear, OpaqueFill, SeeThroughFill, Picture };
    struct Case {
        const char* what;
        Rect box;
        float radius, blur;
        Color shadow;
        std::optional<Rect> clip;
        Under under;
        bool from_texture;
    };
    const Case cases[] = {
        {"on the clear colour, at fractional pixels",
         {40.3f, 60.7f, 150, 180},
         20,
         6,
         soft,
         {},
         Under::Clear,
         true},
        {"cut by a viewport across its top",
         {40.5f, 60.2f, 151, 180},
         20,
         6,
         soft,
         Rect{0, 100, 360, 400},
         Under::Clear,
         true},
        {"cut through a corner",
         {40.5f, 60.5f, 152, 181},
         20,
         6,
         soft,
         Rect{0, 0, 62, 75},
         Under::Clear,
         true},
        {"cut away whole", {40, 60, 153, 180}, 20, 6, soft, Rect{300, 500, 50, 50}, Under::Clear, false},
        {"on an opaque fill", {40.2f, 60.4f, 154, 180}, 20, 6, soft, {}, Under::OpaqueFill, true},
        {"on a see-through fill", {40, 60, 155, 180}, 20, 6, soft, {}, Under::SeeThroughFill, false},
        {"on a picture", {40, 60, 156, 180}, 20, 6, soft, {}, Under::Picture, false},
        {"past the frame's edge", {-4.5f, 60, 157, 180}, 20, 6, soft, {}, Under::Clear, false},
        {"rounder than it is wide", {100.6f, 300.1f, 30, 34}, 40, 5, soft, {}, Under::Clear, true},
        {"a dark, wide shadow",
         {60.25f, 200.75f, 120, 90},
         12,
         14,
         Color{20, 10, 40, 200},
         {},
         Under::Clear,
         true},
    };
    Renderer& r = platform->renderer();
    const auto frame = [&](const Case& c, bool together) {
        r.begin_frame(cream);
        const Rect area{0, 0, 360, 640};
        if (c.under == Under::OpaqueFill)
            r.fill(area, {255, 140, 66, 255});
        else if (c.under == Under::SeeThroughFill)
            r.fill(area, {0, 0, 0, 128});
        else if (c.under == Under::Picture)
            r.sprite(*wide, area, {});
        if (c.clip)
            r.push_clip(*c.clip);
        const Rect shadow{c.box.x, c.box.y + c.blur, c.box.w, c.box.h};
        if (together) {
            r.shadowed_box(shadow, c.radius, c.blur, c.shadow, c.box, white);
        } else {
            r.shadow(shadow, c.radius, c.blur, c.shadow, &c.box);
            r.fill_rounded(c.box, c.radius, white);
        }
        if (c.clip)
            r.pop_clip();
        r.end_frame();
        std::vector<std::uint8_t> rgb;
        EXPECT_TRUE(platform->read_pixels_rgb24(0, 0, 360, 640, rgb));
        return rgb;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto drawn = frame(c, false);
        const std::size_t before = r.baked_boxes();
        EXPECT_EQ(frame(c, true), drawn) << "first frame of the look";
        EXPECT_EQ(r.baked_boxes(), before);
        EXPECT_EQ(frame(c, true), drawn) << "from then on";
        EXPECT_EQ(r.baked_boxes(), before + (c.from_texture ? 1 : 0));
    }

    // A grid's cards of one size: the first drawn as it is, the second on makes the texture
    // already in the first frame; told of them all beforehand, the first card makes it.
    Rect boxes[] = {{20.5f, 30, 100, 120}, {140.5f, 30, 100, 120}, {260.5f, 30, 100, 120}};
    const auto grid = [&](bool together, bool expected = false) {
        r.begin_frame(cream);
        if (expected)
            for (const Rect& b : boxes)
                r.expect_shadowed_box({b.x, b.y + 4, b.w, b.h}, 16, 4, soft, b, white);
        for (const Rect& b : boxes) {
            const Rect shadow{b.x, b.y + 4, b.w, b.h};
            if (together) {
                r.shadowed_box(shadow, 16, 4, soft, b, white);
            } else {
                r.shadow(shadow, 16, 4, soft, &b);
                r.fill_rounded(b, 16, white);
            }
        }
        r.end_frame();
        std::vector<std::uint8_t> rgb;
        EXPECT_TRUE(platform->read_pixels_rgb24(0, 0, 360, 640, rgb));
        return rgb;
    };
    const auto drawn = grid(false);
    const std::size_t before = r.baked_boxes();
    EXPECT_EQ(grid(true), drawn);
    EXPECT_EQ(r.baked_boxes(), before + 1);

    // The same look one pixel taller: expected in one frame, baked by the first card's drawing.
    for (Rect& b : boxes)
        b.h += 1;
    const auto taller = grid(false);
    const std::size_t now = r.baked_boxes();
    r.begin_frame(cream);
    r.expect_shadowed_box({boxes[0].x, boxes[0].y + 4, boxes[0].w, boxes[0].h}, 16, 4, soft, boxes[0], white);
    r.expect_shadowed_box({boxes[1].x, boxes[1].y + 4, boxes[1].w, boxes[1].h}, 16, 4, soft, boxes[1], white);
    r.shadowed_box({boxes[0].x, boxes[0].y + 4, boxes[0].w, boxes[0].h}, 16, 4, soft, boxes[0], white);
    EXPECT_EQ(r.baked_boxes(), now + 1) << "baked at the first of two";
    r.end_frame();
    EXPECT_EQ(grid(true, true), taller);
    // Expected once only, a look is drawn as it is (an animation's boxes are not kept).
    for (Rect& b : boxes)
        b.w += 1;
    const std::size_t later = r.baked_boxes();
    r.begin_frame(cream);
    r.expect_shadowed_box({boxes[0].x, boxes[0].y + 4, boxes[0].w, boxes[0].h}, 16, 4, soft, boxes[0], white);
    r.shadowed_box({boxes[0].x, boxes[0].y + 4, boxes[0].w, boxes[0].h}, 16, 4, soft, boxes[0], white);
    r.end_frame();
    EXPECT_EQ(r.baked_boxes(), later);
}

TEST_F(UiRender, PictureThatDoesNotDecodeIsNoSprite) {
    EXPECT_EQ(resources.load<Sprite>("Pictures/broken"), nullptr);
    EXPECT_EQ(log.count({"cannot decode", "broken.png"}), 1u);
    const auto sprite = resources.load<Sprite>("Pictures/wide");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width(), 120);
    EXPECT_EQ(sprite->height(), 60);
    // Decoded at load, its texture made only when first drawn.
    EXPECT_FALSE(sprite->backend()->has_texture());
}

TEST_F(UiRender, WhatChangedIsDrawnAgainAloneWithTheSamePixelsAsAWholeFrame) {
    // The fixture's tiles as buttons, with a picture behind the title that a change of the title
    // reaches into: a stretched picture is never drawn cut.
    std::string scene = fixture_scene();
    const std::string card = R"("shadow_color": "#00000050"})";
    for (std::size_t i = scene.find(card); i != std::string::npos; i = scene.find(card, i + 1))
        scene.insert(i + card.size(), R"(, {"type": "Button"})");
    const std::string title = R"({"name": "Title",)";
    scene.insert(
        scene.find(title),
        R"({"name": "Backdrop", "rect": {"anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1], "pos": [40, -20], "size": [300, 150]},
          "components": [{"type": "Image", "sprite": "Pictures/wide"}]},)");
    show_scene(scene);
    ASSERT_NE(at("Canvas/Grid/Tile[4]").get_component<Button>(), nullptr);
    const Rect screen{0, 0, static_cast<float>(platform->width()), static_cast<float>(platform->height())};
    const Rect tile = ui->screen_rect(at("Canvas/Grid/Tile[4]"));
    const Rect backdrop = ui->screen_rect(at("Canvas/Backdrop"));
    const Vec2 press{tile.x + tile.w / 2, tile.y + tile.h / 2};
    const struct {
        const char* what;
        std::function<void()> change;
        Rect must_cover; // what the area drawn again holds whole
    } cases[] = {
        {"a tile pressed", [&] { send(platform::Event::Type::PointerDown, press.x, press.y); }, tile},
        {"the tile let go, bouncing",
         [&] {
             send(platform::Event::Type::PointerUp, press.x, press.y);
             ui->deliver_clicks();
             at("Canvas/Grid/Tile[4]").get_component<Button>()->advance(Button::bounce_seconds / 3);
         },
         tile},
        {"a title over a picture",
         [&] { at("Canvas/Title").get_component<Text>()->set_text("Mammals and birds"); }, backdrop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui_detail::layout(*world);
        const ui_detail::UiFrame before =
            ui_detail::build_frame(*world, platform->width(), platform->height(), true);
        c.change();
        ui_detail::layout(*world);
        const ui_detail::UiFrame now =
            ui_detail::build_frame(*world, platform->width(), platform->height(), true);
        const auto area = ui_detail::changed_area(before, now, platform->renderer());
        ASSERT_TRUE(area.has_value());
        EXPECT_LT(area->w * area->h, screen.w * screen.h / 2) << "a small part of the screen";
        EXPECT_TRUE(area->x <= c.must_cover.x && area->y <= c.must_cover.y &&
                    area->x + area->w >= c.must_cover.x + c.must_cover.w &&
                    area->y + area->h >= c.must_cover.y + c.must_cover.h)
            << area->x << "," << area->y << " " << area->w << "x" << area->h;

        ASSERT_TRUE(ui->draw());
        const Pixels part = screenshot("redrawn_in_part");
        ASSERT_TRUE(ui->draw(true));
        const Pixels whole = screenshot("redrawn_whole");
        EXPECT_TRUE(part.rgb == whole.rgb);
    }
    // Drawn the same as before: nothing to draw again.
    ui_detail::layout(*world);
    const ui_detail::UiFrame frame =
        ui_detail::build_frame(*world, platform->width(), platform->height(), true);
    const auto none = ui_detail::changed_area(frame, frame, platform->renderer());
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->w > 0 && none->h > 0);
}

TEST_F(UiRender, DrawnLooksNameTheColoursThatAreDrawnBehindEachText) {
    // A label on a rounded box, one over a picture, one in a list scrolled out of sight, and a
    // panel whose translucent backdrop covers the first two.
    const std::string scene = R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas", "background": "#f3e9d2"}],
       "children": [
         {"name": "Box", "rect": {"pos": [0, 400], "size": [500, 160]},
          "components": [{"type": "Image", "color": "#2ec4b6", "corner_radius": 30}],
          "children": [{"name": "Label", "rect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "size": [0, 0]},
                        "components": [{"type": "Text", "text": "Play", "font_size": 60, "bold": true, "color": "#3a3350"}]}]},
         {"name": "Picture", "rect": {"pos": [0, 100], "size": [480, 240]},
          "components": [{"type": "Image", "sprite": "Pictures/wide", "preserve_aspect": false}],
          "children": [{"name": "Label", "rect": {"anchor_min": [0.5, 0], "anchor_max": [1, 1], "size": [0, 0]},
                        "components": [{"type": "Text", "text": "Sun", "font_size": 50, "color": "#ffffffcc"}]}]},
         {"name": "Scroll", "rect": {"pos": [0, -300], "size": [400, 200]},
          "components": [{"type": "ScrollRect", "content": "Canvas/Scroll/Viewport/Content", "viewport": "Canvas/Scroll/Viewport"}],
          "children": [{"name": "Viewport", "rect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0, 1], "size": [0, 0]},
                        "children": [{"name": "Content", "rect": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0, 1], "size": [0, 600]},
                                      "children": [{"name": "Far", "rect": {"anchor_min": [0, 1], "anchor_max": [1, 1], "pivot": [0.5, 1], "pos": [0, -450], "size": [0, 100]},
                                                    "components": [{"type": "Text", "text": "Far away", "font_size": 40}]}]}]}]}]},
      {"name": "Panel", "active": false, "components": [{"type": "Canvas", "sort_order": 10}],
       "children": [{"name": "Backdrop", "rect": {"anchor_min": [0, 0], "anchor_max": [1, 1], "size": [0, 0]},
                     "components": [{"type": "Image", "color": "#3a3350b3"}]},
                    {"name": "Note", "rect": {"pos": [0, -500], "size": [600, 100]},
                     "components": [{"type": "Text", "text": "Hello", "font_size": 40, "color": "#ffffff"}]}]}]})";
    show_scene(scene);
    auto looks = ui->drawn_looks();
    const Pixels px = screenshot("looks");

    const auto& play = looks.at(&at("Canvas/Box/Label"));
    ASSERT_TRUE(play.text);
    EXPECT_EQ(play.text->color, (Color{0x3a, 0x33, 0x50, 255}));
    EXPECT_EQ(play.background, (Color{0x2e, 0xc4, 0xb6, 255}));
    EXPECT_NEAR(play.text->size_px, 30.0f, 0.5f) << "60 units at half scale";
    EXPECT_TRUE(play.text->bold);
    EXPECT_FALSE(play.text->covered);
    EXPECT_EQ(looks.at(&at("Canvas/Box")).fill, (Color{0x2e, 0xc4, 0xb6, 255}));
    EXPECT_EQ(looks.at(&at("Canvas/Box")).background, (Color{0xf3, 0xe9, 0xd2, 255}));

    // Over a picture the background is the picture's own pixels, as the screenshot shows them
    // where the text's lines are; the text's colour keeps its alpha.
    const auto& sun = looks.at(&at("Canvas/Picture/Label"));
    ASSERT_TRUE(sun.text);
    EXPECT_EQ(sun.text->color.a, 0xcc);
    const Rect r = sun.text->rect;
    bool found = false;
    for (float y = r.y; y < r.y + r.h && !found; ++y)
        for (float x = r.x; x < r.x + r.w && !found; ++x)
            found = px.at(x, y) == sun.background;
    EXPECT_TRUE(found) << "the picture's colour " << int(sun.background.r) << "," << int(sun.background.g)
                       << "," << int(sun.background.b) << " is seen behind the text";

    // Nothing of a text scrolled out of its list is seen.
    ASSERT_TRUE(looks.count(&at("Canvas/Scroll/Viewport/Content/Far")));
    EXPECT_FALSE(looks.at(&at("Canvas/Scroll/Viewport/Content/Far")).text);

    // With the panel open, what lies under its backdrop is covered; the panel's own text is not,
    // and the backdrop drawn over the cream is what it is seen on.
    at("Panel").set_active(true);
    world->mark_dirty();
    ui_frame();
    looks = ui->drawn_looks();
    EXPECT_TRUE(looks.at(&at("Canvas/Box/Label")).text->covered);
    const auto& note = looks.at(&at("Panel/Note"));
    ASSERT_TRUE(note.text);
    EXPECT_FALSE(note.text->covered);
    EXPECT_EQ(note.background, ui_detail::over(Color{0x3a, 0x33, 0x50, 0xb3}, Color{0xf3, 0xe9, 0xd2, 255}));
    const Pixels dimmed = screenshot("looks_panel");
    const Color seen = dimmed.at(note.text->rect.x + 1, note.text->rect.y + 1);
    // (SDL's blending rounds a little differently.)
    EXPECT_NEAR(seen.r, note.background.r, 1);
    EXPECT_NEAR(seen.g, note.background.g, 1);
    EXPECT_NEAR(seen.b, note.background.b, 1);
}

} // namespace
} // namespace engine::test
