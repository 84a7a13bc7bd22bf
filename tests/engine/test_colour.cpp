// How light a colour is, and the label colour an overlay picks for a box from it.
#include "core/colour.h"
#include "services/overlay_builder.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

TEST(Colour, RelativeLuminanceOfSrgbColours) {
    const struct {
        Color colour;
        double luminance;
    } cases[] = {
        {{0, 0, 0, 255}, 0.0},
        {{255, 255, 255, 255}, 1.0},
        {{255, 255, 255, 0}, 1.0}, // alpha is not looked at
        {{255, 0, 0, 255}, 0.2126},
        {{0, 255, 0, 255}, 0.7152},
        {{0, 0, 255, 255}, 0.0722},
        {{128, 128, 128, 255}, 0.2158605},       // on the curve: far darker than half
        {{10, 10, 10, 255}, 10 / 255.0 / 12.92}, // dark enough to lie on the straight part
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b));
        EXPECT_NEAR(relative_luminance(c.colour), c.luminance, 1e-6);
    }
}

TEST(Colour, OverlayLabelsStandOutFromTheirBox) {
    using namespace overlay::palette;
    EXPECT_EQ(readable_on(white), dark);
    EXPECT_EQ(readable_on(cream), dark);
    EXPECT_EQ(readable_on(dark), white);
    EXPECT_EQ(readable_on(purple), white);
    EXPECT_EQ(readable_on(Color{0, 0, 0, 255}), white);
}

} // namespace
} // namespace engine::test
