#pragma once
// The platform's decoders for the resource loader: ".png" pictures become Sprites and ".ogg"
// sounds become AudioClips. The Engine registers them on its Resources at start-up.
#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine {

class Resources;
class Sprite;

void register_platform_loaders(Resources& resources);

// The largest side a picture may have; a larger one is refused before it is decoded.
inline constexpr std::uint32_t max_picture_side = 4096;

// Decodes a PNG file into a sprite; null (and one log line per file and run) when it does not
// decode or is larger than max_picture_side on a side.
std::shared_ptr<Sprite> load_sprite_file(const std::filesystem::path& file);

} // namespace engine
