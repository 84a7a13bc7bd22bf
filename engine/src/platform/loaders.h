#pragma once
// The platform's decoders for the resource loader: ".png" pictures become Sprites and ".ogg"
// sounds become AudioClips. The Engine registers them on its Resources at start-up.
#include "platform/picture_decoder.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class Resources;
class Sprite;

// Registers the loaders; many pictures asked for at once are decoded together by the
// platform's PictureDecoder (worker threads on the desktop).
void register_platform_loaders(Resources& resources);

// Decodes a PNG file into a sprite; null (and one log line per file and run) when it does not
// decode or is larger than max_picture_side on a side.
std::shared_ptr<Sprite> load_sprite_file(const std::filesystem::path& file);

// A PNG file as a sprite of the size its header gives, decoded when it is first drawn (a file
// that is no PNG, or too large, is decoded, or refused, now).
std::shared_ptr<Sprite> deferred_sprite_file(const std::filesystem::path& file);

// The decoded picture as a sprite; null (and the picture's error logged once per file) when
// it has no pixels.
std::shared_ptr<Sprite> sprite_from(DecodedPicture picture, const std::filesystem::path& file);

} // namespace engine
