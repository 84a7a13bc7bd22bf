// The yardstick for the start-up benchmark: the least a program must do to show the home screen's
// content. It creates a renderer on an in-memory surface (as the app does headless), loads the
// same ten tile pictures and the font, draws one frame with them and exits.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIR\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    const char* pictures[] = {"Animal/cow", "Occupation/surgeon", "Food/rice", "FruitVegetable/apple",
                              "Sport/basketball", "Clothes/lingerie", "Zodiac/aquarius", "Vehicle/car",
                              "Instrument/xylophone", "HumanBody/back"};
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0 || TTF_Init() != 0)
        return 1;
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
    TTF_Font* font = TTF_OpenFont((root + "/Fonts/FlashcardsSans-Regular.ttf").c_str(), 36);
    if (!renderer || !font)
        return 1;
    SDL_SetRenderDrawColor(renderer, 255, 244, 224, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < 10; ++i) {
        SDL_Surface* picture = IMG_Load((root + "/Flashcards/" + pictures[i] + ".png").c_str());
        if (!picture)
            return 1;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
        SDL_Rect cell{40 + (i % 3) * 220, 160 + (i / 3) * 260, 200, 200};
        SDL_RenderCopy(renderer, texture, nullptr, &cell);
        SDL_Color ink{58, 51, 80, 255};
        SDL_Surface* caption = TTF_RenderUTF8_Blended(font, pictures[i], ink);
        SDL_Texture* label = SDL_CreateTextureFromSurface(renderer, caption);
        SDL_Rect under{cell.x, cell.y + 205, caption->w, caption->h};
        SDL_RenderCopy(renderer, label, nullptr, &under);
        SDL_DestroyTexture(label);
        SDL_FreeSurface(caption);
        SDL_DestroyTexture(texture);
        SDL_FreeSurface(picture);
    }
    SDL_RenderPresent(renderer);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
