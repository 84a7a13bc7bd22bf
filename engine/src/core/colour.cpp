#include "core/colour.h"

#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// An sRGB channel's light, undoing the curve it is stored with.
double linear(std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double relative_luminance(Color c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

} // namespace engine
