// The yardstick of the benchmark: the least a program must do to show what the app shows.
//
//   bare_sdl RESOURCES [--window] [--drag FRAMES STEP] [--save FILE.bmp] [LIST ...]
//
// Each LIST is a screen as bench/draw_list.py writes it from the app's own dump: the boxes, the
// pictures at their sizes and the texts the app draws there. Each is drawn in turn as one whole
// frame, on a renderer over an in-memory surface (as the app headless), or with --window in a
// real window by SDL's default renderer. Only what can be seen is decoded: a picture when it
// first lies on the screen (inside the scroller, for the grid's), with libpng straight into
// the renderer's byte order in one buffer kept for every picture, and scaled once to the size it
// is drawn at. With --drag the last screen's grid then scrolls FRAMES frames by STEP pixels each,
// and each frame redraws the scroller alone, the pictures that come into view decoded as they do.
// With no LIST it makes the renderer and nothing else (what the others are measured from).
// --save writes the last frame drawn in memory to a BMP file, to look at beside the app's.
//
// The boxes are plain rectangles (the app rounds their corners and shades them from pieces it
// bakes once); a picture keeps its proportions inside its box, as the app's do.
#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 720, kHeight = 1280;

struct Item {
    enum class Kind { Fill, Picture, Text } kind = Kind::Fill;
    bool grid = false; // lies in the scroller
    SDL_Rect box{};
    SDL_Color colour{};
    float px = 0;
    bool bold = false;
    std::string what; // the picture's resource path, or the text
};

struct Screen {
    SDL_Color clear{255, 255, 255, 255};
    SDL_Rect scroller{0, 0, 0, 0};
    std::vector<Item> items;
};

SDL_Color parse_colour(const std::string& hex) {
    const unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
    if (hex.size() <= 6)
        return {static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v), 255};
    return {static_cast<Uint8>(v >> 24), static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8),
            static_cast<Uint8>(v)};
}

SDL_Rect read_rect(std::istream& in) {
    float x = 0, y = 0, w = 0, h = 0;
    in >> x >> y >> w >> h;
    return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
}

bool read_screen(const std::string& file, Screen& screen) {
    std::ifstream in(file);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, layer, colour;
        words >> kind;
        if (kind == "clear") {
            words >> colour;
            screen.clear = parse_colour(colour);
            continue;
        }
        if (kind == "scroller") {
            screen.scroller = read_rect(words);
            continue;
        }
        Item item;
        words >> layer;
        item.grid = layer == "grid";
        item.box = read_rect(words);
        if (kind == "fill") {
            words >> colour;
            item.colour = parse_colour(colour);
        } else if (kind == "picture") {
            item.kind = Item::Kind::Picture;
            words >> item.what;
        } else if (kind == "text") {
            item.kind = Item::Kind::Text;
            int bold = 0;
            words >> item.px >> bold >> colour;
            item.bold = bold != 0;
            item.colour = parse_colour(colour);
            std::getline(words >> std::ws, item.what);
        } else {
            continue;
        }
        screen.items.push_back(std::move(item));
    }
    return true;
}

class Painter {
  public:
    Painter(SDL_Renderer* renderer, std::string root)
        : m_renderer(renderer)
        , m_root(std::move(root)) {}

    ~Painter() {
        for (auto& [key, texture] : m_textures)
            SDL_DestroyTexture(texture.first);
        for (auto& [key, font] : m_fonts)
            TTF_CloseFont(font);
    }

    // Draws the items of `screen` that lie inside `area`, the grid's moved up by `scrolled`.
    bool draw(const Screen& screen, const SDL_Rect& area, int scrolled) {
        SDL_RenderSetClipRect(m_renderer, &area);
        // An opaque box is copied, not blended: the software renderer blends whatever it is told to.
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, screen.clear.r, screen.clear.g, screen.clear.b, 255);
        SDL_RenderFillRect(m_renderer, &area);
        for (const Item& item : screen.items) {
            SDL_Rect box = item.box;
            SDL_Rect clip = area;
            if (item.grid) {
                box.y -= scrolled;
                SDL_IntersectRect(&area, &screen.scroller, &clip);
            }
            SDL_Rect seen;
            if (!SDL_IntersectRect(&box, &clip, &seen))
                continue;
            SDL_RenderSetClipRect(m_renderer, &clip);
            if (item.kind == Item::Kind::Fill) {
                SDL_SetRenderDrawBlendMode(m_renderer,
                                           item.colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(m_renderer, item.colour.r, item.colour.g, item.colour.b,
                                       item.colour.a);
                SDL_RenderFillRect(m_renderer, &box);
            } else if (!copy(item, box)) {
                return false;
            }
        }
        SDL_RenderSetClipRect(m_renderer, nullptr);
        SDL_RenderPresent(m_renderer);
        return true;
    }

  private:
    bool copy(const Item& item, SDL_Rect box) {
        const std::string key = std::to_string(static_cast<int>(item.kind)) + " " + std::to_string(box.w) +
                                "x" + std::to_string(box.h) + " " + std::to_string(item.px) + " " + item.what;
        auto found = m_textures.find(key);
        if (found == m_textures.end()) {
            std::pair<SDL_Texture*, SDL_Rect> made =
                item.kind == Item::Kind::Picture ? picture(item.what, box) : text(item, box);
            if (!made.first)
                return false;
            found = m_textures.emplace(key, made).first;
        }
        const SDL_Rect size = found->second.second;
        // Centred in the box: the picture kept in its proportions, the text in its lines.
        const SDL_Rect at{box.x + (box.w - size.w) / 2, box.y + (box.h - size.h) / 2, size.w, size.h};
        return SDL_RenderCopy(m_renderer, found->second.first, nullptr, &at) == 0;
    }

    // The picture decoded into the one buffer, then scaled once into its texture.
    std::pair<SDL_Texture*, SDL_Rect> picture(const std::string& path, SDL_Rect box) {
        std::ifstream in(m_root + "/" + path + ".png", std::ios::binary);
        m_file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, m_file.data(), m_file.size()))
            return {};
        image.format = PNG_FORMAT_BGRA; // ARGB8888 words on a little-endian machine
        m_pixels.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, m_pixels.data(), 0, nullptr))
            return {};
        const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
        const float k = std::min(static_cast<float>(box.w) / static_cast<float>(w),
                                 static_cast<float>(box.h) / static_cast<float>(h));
        const SDL_Rect size{0, 0, std::max(1, static_cast<int>(static_cast<float>(w) * k)),
                            std::max(1, static_cast<int>(static_cast<float>(h) * k))};
        SDL_Texture* texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STREAMING, size.w, size.h);
        void* pixels = nullptr;
        int pitch = 0;
        if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
            return {};
        SDL_Surface* from =
            SDL_CreateRGBSurfaceWithFormatFrom(m_pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* to =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, size.w, size.h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
        const bool scaled = from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
        SDL_FreeSurface(from);
        SDL_FreeSurface(to);
        SDL_UnlockTexture(texture);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return {scaled ? texture : nullptr, size};
    }

    std::pair<SDL_Texture*, SDL_Rect> text(const Item& item, SDL_Rect box) {
        const int px = static_cast<int>(item.px + 0.5f);
        TTF_Font*& font = m_fonts[{px, item.bold}];
        if (!font)
            font = TTF_OpenFont((m_root + (item.bold ? "/Fonts/FlashcardsSans-Bold.ttf"
                                                     : "/Fonts/FlashcardsSans-Regular.ttf"))
                                    .c_str(),
                                px);
        if (!font)
            return {};
        TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
        // A little room past the box: a line the app measured to fit it is not broken.
        SDL_Surface* lines = TTF_RenderUTF8_Blended_Wrapped(font, item.what.c_str(), item.colour,
                                                            static_cast<Uint32>(box.w + 4));
        if (!lines)
            return {};
        SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, lines);
        const SDL_Rect size{0, 0, lines->w, lines->h};
        SDL_FreeSurface(lines);
        return {texture, size};
    }

    SDL_Renderer* m_renderer;
    std::string m_root;
    std::vector<char> m_file;
    std::vector<png_byte> m_pixels;
    std::map<std::string, std::pair<SDL_Texture*, SDL_Rect>> m_textures;
    std::map<std::pair<int, bool>, TTF_Font*> m_fonts;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s RESOURCES_DIR [--window] [--drag FRAMES STEP] [--save FILE.bmp] [LIST ...]\n",
                     argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    bool window = false;
    int drag_frames = 0, drag_step = 0;
    std::string save;
    std::vector<Screen> screens;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--window") {
            window = true;
        } else if (arg == "--drag" && i + 2 < argc) {
            drag_frames = std::atoi(argv[i + 1]);
            drag_step = std::atoi(argv[i + 2]);
            i += 2;
        } else if (arg == "--save" && i + 1 < argc) {
            save = argv[++i];
        } else {
            screens.emplace_back();
            if (!read_screen(arg, screens.back())) {
                std::fprintf(stderr, "bare_sdl: cannot read %s\n", arg.c_str());
                return 2;
            }
        }
    }
    if (SDL_Init(window ? SDL_INIT_VIDEO : 0) != 0 || TTF_Init() != 0)
        return 1;
    SDL_Surface* surface = nullptr;
    SDL_Window* shown = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (window) {
        shown = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960, 0);
        renderer = shown ? SDL_CreateRenderer(shown, -1, 0) : nullptr;
        if (renderer)
            SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
    } else {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    if (!renderer)
        return 1;
    bool ok = true;
    {
        Painter painter(renderer, root);
        const SDL_Rect whole{0, 0, kWidth, kHeight};
        for (std::size_t i = 0; ok && i < screens.size(); ++i) {
            ok = painter.draw(screens[i], whole, 0);
            if (i == 0) {
                // The moment the first frame is shown, for a benchmark that times it from the start.
                std::printf("frame shown\n");
                std::fflush(stdout);
            }
        }
        for (int f = 1; ok && !screens.empty() && f <= drag_frames; ++f)
            ok = painter.draw(screens.back(), screens.back().scroller, f * drag_step);
    }
    if (ok && surface && !save.empty())
        ok = SDL_SaveBMP(surface, save.c_str()) == 0;
    SDL_DestroyRenderer(renderer);
    if (shown)
        SDL_DestroyWindow(shown);
    if (surface)
        SDL_FreeSurface(surface);
    TTF_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}
