#pragma once
// A picture stretched with linear filtering, with exactly the pixels SDL's own linear stretch
// (SDL_SoftStretchLinear, which the software renderer uses for every stretched copy) gives it,
// in a fraction of its time: each source row is filtered across once and the rows are then
// blended, where SDL filters four pixels for each pixel it writes.
#include <cstdint>

namespace engine {

// Stretches the src_w x src_h ARGB8888 pixels at `src` (rows `src_pitch` bytes apart) over the
// dst_w x dst_h pixels at `dst` (rows `dst_pitch` bytes apart). The two must not overlap. False
// when a size is not positive or too large for SDL's stretch (65535), and nothing is written.
bool stretch_linear(const std::uint32_t* src, int src_w, int src_h, int src_pitch, std::uint32_t* dst,
                    int dst_w, int dst_h, int dst_pitch);

} // namespace engine
