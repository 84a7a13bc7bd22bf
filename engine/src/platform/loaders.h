#pragma once
// The platform's decoders for the resource loader: ".png" pictures become Sprites and ".ogg"
// sounds become AudioClips. The Engine registers them on its Resources at start-up.
#include <filesystem>
#include <memory>

namespace engine {

class Resources;
class Sprite;

void register_platform_loaders(Resources& resources);

// Decodes a PNG file into a sprite; null (and one log line) when it does not decode.
std::shared_ptr<Sprite> load_sprite_file(const std::filesystem::path& file);

}
