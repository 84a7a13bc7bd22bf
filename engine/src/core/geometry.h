#pragma once
// Rectangle maths the engine's drawing and layout share.
#include "engine/math.h"

#include <algorithm>

namespace engine {

// The part two rectangles share (zero width or height when they do not meet).
constexpr Rect intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace engine
