#include "platform/loaders.h"

#include "audio/audio_device.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "platform/sprite_backend.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

std::shared_ptr<Sprite> load_sprite_file(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        log::write("sprite: cannot decode " + file.string() + " (" + IMG_GetError() + ")");
        return nullptr;
    }
    // One pixel format for every picture, with alpha, so textures are made the same way.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) {
        log::write("sprite: cannot convert " + file.string() + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    auto backend = std::make_unique<Sprite::Backend>();
    backend->levels.push_back(surface);
    const int w = surface->w, h = surface->h;
    return std::make_shared<Sprite>(std::move(backend), w, h);
}

void register_platform_loaders(Resources& resources) {
    resources.add_loader(Sprite::extension, [](const std::filesystem::path& file) -> std::shared_ptr<Asset> {
        return load_sprite_file(file);
    });
    resources.add_loader(AudioClip::extension,
                         [](const std::filesystem::path& file) -> std::shared_ptr<Asset> {
                             return audio::load_clip_file(file);
                         });
}

}
