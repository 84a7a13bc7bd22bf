// The yardsticks of the benchmark: the least a program must do to show a screen's content.
//
//   bare_sdl RESOURCES [home]      renderer on an in-memory surface (as the app headless), the ten
//                                  home pictures and the font, one frame drawn
//   bare_sdl RESOURCES none        the same renderer and nothing else (what the others are measured from)
//   bare_sdl RESOURCES grid CAT    decodes and uploads every picture of a category, draws one frame
//   bare_sdl RESOURCES drag CAT N  the grid, then N frames of it scrolling, each card a plain
//                                  rectangle with its picture and caption
//   bare_sdl RESOURCES window      the home frame in a real window, drawn by SDL's default renderer
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 720, kHeight = 1280;
const SDL_Color kInk{58, 51, 80, 255};

struct Card {
    SDL_Texture* picture = nullptr;
    SDL_Texture* caption = nullptr;
    int caption_w = 0, caption_h = 0;
};

SDL_Texture* upload(SDL_Renderer* renderer, const std::string& file) {
    SDL_Surface* picture = IMG_Load(file.c_str());
    if (!picture)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_FreeSurface(picture);
    return texture;
}

Card caption(SDL_Renderer* renderer, TTF_Font* font, const std::string& text) {
    Card card;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), kInk);
    if (!surface)
        return card;
    card.caption = SDL_CreateTextureFromSurface(renderer, surface);
    card.caption_w = surface->w;
    card.caption_h = surface->h;
    SDL_FreeSurface(surface);
    return card;
}

// The home screen's frame: ten pictures and their captions.
bool draw_home(SDL_Renderer* renderer, const std::string& root) {
    const char* pictures[] = {
        "Animal/cow",       "Occupation/surgeon", "Food/rice",   "FruitVegetable/apple", "Sport/basketball",
        "Clothes/lingerie", "Zodiac/aquarius",    "Vehicle/car", "Instrument/xylophone", "HumanBody/back"};
    TTF_Font* font = TTF_OpenFont((root + "/Fonts/FlashcardsSans-Regular.ttf").c_str(), 36);
    if (!font)
        return false;
    SDL_SetRenderDrawColor(renderer, 255, 244, 224, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < 10; ++i) {
        SDL_Texture* texture = upload(renderer, root + "/Flashcards/" + pictures[i] + ".png");
        if (!texture)
            return false;
        SDL_Rect cell{40 + (i % 3) * 220, 160 + (i / 3) * 260, 200, 200};
        SDL_RenderCopy(renderer, texture, nullptr, &cell);
        Card label = caption(renderer, font, pictures[i]);
        SDL_Rect under{cell.x, cell.y + 205, label.caption_w, label.caption_h};
        SDL_RenderCopy(renderer, label.caption, nullptr, &under);
        SDL_DestroyTexture(label.caption);
        SDL_DestroyTexture(texture);
    }
    SDL_RenderPresent(renderer);
    TTF_CloseFont(font);
    return true;
}

// The cards of a scrolling grid at `offset`: two columns of 330x350 cells under a 120-pixel header.
void draw_grid(SDL_Renderer* renderer, const std::vector<Card>& cards, int offset) {
    SDL_SetRenderDrawColor(renderer, 255, 244, 224, 255);
    SDL_RenderClear(renderer);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const int x = 23 + static_cast<int>(i % 2) * 344;
        const int y = 120 + static_cast<int>(i / 2) * 360 - offset;
        if (y + 350 < 120 || y > 1046)
            continue;
        SDL_Rect frame{x, y, 330, 350};
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderFillRect(renderer, &frame);
        SDL_Rect picture{x + 40, y + 16, 250, 250};
        SDL_RenderCopy(renderer, cards[i].picture, nullptr, &picture);
        SDL_Rect under{x + (330 - cards[i].caption_w) / 2, y + 280, cards[i].caption_w, cards[i].caption_h};
        SDL_RenderCopy(renderer, cards[i].caption, nullptr, &under);
    }
    SDL_RenderPresent(renderer);
}

bool grid(SDL_Renderer* renderer, const std::string& root, const std::string& category, int frames) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/Flashcards/" + category))
        if (entry.path().extension() == ".png")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    TTF_Font* font =
        frames > 0 ? TTF_OpenFont((root + "/Fonts/FlashcardsSans-Regular.ttf").c_str(), 36) : nullptr;
    std::vector<Card> cards;
    for (const std::string& file : files) {
        Card card = font ? caption(renderer, font, std::filesystem::path(file).stem().string()) : Card{};
        card.picture = upload(renderer, file);
        if (!card.picture)
            return false;
        cards.push_back(card);
    }
    draw_grid(renderer, cards, 0);
    for (int f = 1; f <= frames; ++f)
        draw_grid(renderer, cards, f * 7);
    for (Card& card : cards) {
        SDL_DestroyTexture(card.picture);
        SDL_DestroyTexture(card.caption);
    }
    if (font)
        TTF_CloseFont(font);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIR [home|none|window|grid CAT|drag CAT N]\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    const std::string mode = argc > 2 ? argv[2] : "home";
    const bool window = mode == "window";
    if (SDL_Init(window ? SDL_INIT_VIDEO : 0) != 0 || IMG_Init(IMG_INIT_PNG) == 0 || TTF_Init() != 0)
        return 1;
    SDL_Surface* screen = nullptr;
    SDL_Window* shown = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (window) {
        shown = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960, 0);
        renderer = shown ? SDL_CreateRenderer(shown, -1, 0) : nullptr;
        if (renderer)
            SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
    } else {
        screen = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
    }
    if (!renderer)
        return 1;
    bool ok = true;
    if (mode == "home" || mode == "window") {
        ok = draw_home(renderer, root);
        // The moment the frame is shown, for a benchmark that times it from the start.
        std::printf("frame shown\n");
        std::fflush(stdout);
    } else if (mode == "grid" && argc > 3)
        ok = grid(renderer, root, argv[3], 0);
    else if (mode == "drag" && argc > 4)
        ok = grid(renderer, root, argv[3], std::atoi(argv[4]));
    else if (mode != "none")
        ok = false;
    SDL_DestroyRenderer(renderer);
    if (shown)
        SDL_DestroyWindow(shown);
    if (screen)
        SDL_FreeSurface(screen);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}
