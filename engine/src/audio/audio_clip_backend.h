#pragma once
#include "engine/audio.h"

#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

// What a clip holds on this platform: the encoded file, kept so that it is decoded only when a
// device that is heard first plays it (headless and silent runs never need the samples), or
// streamed when it is long.
struct AudioClip::Backend {
    std::string file; // for messages
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    // The decoded samples in the mixer's format; null until first needed.
    Mix_Chunk* chunk = nullptr;
    bool decode_failed = false; // said once in the log, not tried again
    bool pages_checked = false; // every page's checksum was read, and any damage logged
    ~Backend();
};

} // namespace engine
