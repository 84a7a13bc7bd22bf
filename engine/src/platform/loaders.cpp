#include "platform/loaders.h"

#include "audio/audio_device.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "platform/sprite_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

namespace engine {

namespace {

std::string too_large(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height) {
    return "sprite: " + file.string() + " is " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels, larger than a picture may be (" + std::to_string(max_picture_side) + "x" +
           std::to_string(max_picture_side) + "); it is not loaded";
}

// The size a PNG file's header gives, read before anything is decoded; nothing for another
// format or a file too short to say.
std::optional<std::pair<std::uint32_t, std::uint32_t>> png_header_size(const std::filesystem::path& file) {
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char head[24];
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, signature, 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0)
        return std::nullopt;
    auto be32 = [&](int at) {
        return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 |
               std::uint32_t{head[at + 2]} << 8 | std::uint32_t{head[at + 3]};
    };
    return std::pair{be32(16), be32(20)};
}

} // namespace

std::shared_ptr<Sprite> load_sprite_file(const std::filesystem::path& file) {
    // A small file may hold a huge picture (a 249 KB PNG of 16000x16000 decodes to 1 GB): the
    // header is read first and such a picture is never decoded.
    if (const auto size = png_header_size(file);
        size && (size->first > max_picture_side || size->second > max_picture_side)) {
        log::write_once(file.string(), too_large(file, size->first, size->second));
        return nullptr;
    }
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        log::write_once(file.string(),
                        "sprite: cannot decode " + file.string() + " (" + IMG_GetError() + ")");
        return nullptr;
    }
    // Another format is measured once decoded.
    if (static_cast<std::uint32_t>(loaded->w) > max_picture_side ||
        static_cast<std::uint32_t>(loaded->h) > max_picture_side) {
        log::write_once(file.string(), too_large(file, static_cast<std::uint32_t>(loaded->w),
                                                 static_cast<std::uint32_t>(loaded->h)));
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    // One pixel format for every picture, with alpha, so textures are made the same way.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) {
        log::write_once(file.string(),
                        "sprite: cannot convert " + file.string() + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    Sprite::BackendPtr backend(new Sprite::Backend, [](Sprite::Backend* b) { delete b; });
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

} // namespace engine
