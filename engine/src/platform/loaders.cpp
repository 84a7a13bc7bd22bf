/*
 * Turns picture files into sprites and registers the picture and sound loaders with the resources.
 * Single and batch loading both decode the pixels first and build the sprite from them, while
 * deferred loading reads just the size and leaves the backend without pixel levels. A picture that
 * cannot be decoded becomes a null sprite and a log entry.
 */
#include "platform/loaders.h"

#include "audio/audio_device.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "platform/sprite_backend.h"

#include <SDL.h>

#include <utility>
#include <vector>

namespace engine {

std::shared_ptr<Sprite> sprite_from(DecodedPicture picture, const std::filesystem::path& file) {
    if (!picture.pixels) {
        log::write_once(file.string(), picture.error);
        return nullptr;
    }
    // The surface leaves its smart pointer here; from the push below on, the backend's levels hold
    // it.
    SDL_Surface* surface = picture.pixels.release();
    Sprite::BackendPtr backend(new Sprite::Backend, [](Sprite::Backend* b) { delete b; });
    backend->levels.push_back(surface);
    backend->file = file;
    const int w = surface->w, h = surface->h;
    return std::make_shared<Sprite>(std::move(backend), w, h);
}

std::shared_ptr<Sprite> load_sprite_file(const std::filesystem::path& file) {
    return sprite_from(decode_picture_file(file), file);
}

std::shared_ptr<Sprite> deferred_sprite_file(const std::filesystem::path& file) {
    const auto size = png_file_size(file);
    // Without a size readable from the header the file is decoded in full, which also reports a
    // broken file.
    if (!size)
        return load_sprite_file(file);
    Sprite::BackendPtr backend(new Sprite::Backend, [](Sprite::Backend* b) { delete b; });
    // The path is all the backend holds of the picture at this point; its levels stay empty.
    backend->file = file;
    return std::make_shared<Sprite>(std::move(backend), size->first, size->second);
}

void register_platform_loaders(Resources& resources) {
    resources.add_loader(Sprite::extension, [](const std::filesystem::path& file) -> std::shared_ptr<Asset> {
        return load_sprite_file(file);
    });
    // One decoder for the run, shared by the batches: its workers sleep between them.
    std::shared_ptr<PictureDecoder> decoder = make_picture_decoder();
    resources.add_batch_loader(
        Sprite::extension,
        [decoder](const std::vector<std::filesystem::path>& files) -> std::vector<std::shared_ptr<Asset>> {
            std::vector<DecodedPicture> pictures = decoder->decode(files);
            std::vector<std::shared_ptr<Asset>> out;
            out.reserve(files.size());
            // Results are paired with files by index, so a failed picture leaves a null in its own
            // place and the others keep theirs.
            for (std::size_t i = 0; i < files.size(); ++i)
                out.push_back(sprite_from(std::move(pictures[i]), files[i]));
            return out;
        });
    resources.add_deferred_loader(Sprite::extension,
                                  [](const std::filesystem::path& file) -> std::shared_ptr<Asset> {
                                      return deferred_sprite_file(file);
                                  });
    resources.add_loader(AudioClip::extension,
                         [](const std::filesystem::path& file) -> std::shared_ptr<Asset> {
                             return audio::load_clip_file(file);
                         });
}

} // namespace engine
