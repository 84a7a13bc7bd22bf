#pragma once
#include "engine/audio.h"

struct Mix_Chunk;

namespace engine {

struct AudioClip::Backend {
    Mix_Chunk* chunk = nullptr;
    ~Backend();
};

}
