#pragma once
#include <cstdint>

namespace engine {

// Canvas space: units of the canvas's reference resolution, x to the right, y UP, origin at the
// bottom-left corner of the canvas (normalised anchors and pivots use the same orientation, so a
// pivot of (0, 1) is the top-left corner). Screen space (pixels, dump rectangles, taps) has y down.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
};

struct Rect {
    float x = 0.0f; // left
    float y = 0.0f; // bottom in canvas space, top in screen space
    float w = 0.0f;
    float h = 0.0f;
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend constexpr bool operator==(Color, Color) = default;
};

} // namespace engine
