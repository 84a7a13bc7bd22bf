#pragma once
// Colour maths shared by whoever judges how well colours stand out from each other.
#include "engine/math.h"

namespace engine {

// The relative luminance of an sRGB colour, from 0 (black) to 1 (white); alpha is not looked at.
double relative_luminance(Color c);

} // namespace engine
