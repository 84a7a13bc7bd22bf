// Texts shrink to the largest size at which they fit their box, wrapped at word boundaries, and
// only a few sizes are measured: the size is estimated from the widths at the largest
// size, then checked at its own.
#include "ui_test_support.h"

#include "platform/text_cache.h"

#include <string>

namespace engine::test {
namespace {

struct TextFit : UiFixture {
    std::unique_ptr<TextCache> cache() {
        auto c = std::make_unique<TextCache>(platform->renderer().sdl());
        c->set_fonts(font_file("FlashcardsSans-Regular.ttf"), font_file("FlashcardsSans-Bold.ttf"));
        return c;
    }
};

// A text in a box, at most max_px and at least min_px high.
struct Case {
    const char* text;
    bool bold;
    int max_px, min_px, box_w, box_h;
    TextStyle style() const {
        TextStyle s;
        s.size_px = static_cast<float>(max_px);
        s.min_size_px = static_cast<float>(min_px);
        s.bold = bold;
        return s;
    }
};

TEST_F(TextFit, ShrinksToTheLargestSizeThatFitsOpeningFewSizes) {
    const Case cases[] = {
        {"Animal", true, 34, 20, 294, 60},             // fits at its size
        {"ON", true, 30, 12, 104, 44},                 // too tall
        {"More Games", true, 30, 18, 147, 92},         // wraps, then shrinks
        {"Fruit & Vegetable", false, 40, 16, 220, 60}, // too wide for one line or two
        {"Music\nON", true, 30, 12, 104, 80},          // two paragraphs
        {"Tap a card to hear the word, or take the quiz over the whole category when you are ready.", false,
         44, 20, 560, 200},
        {"Hippopotamus", false, 40, 30, 100, 100}, // never fits: the smallest size
    };
    for (const auto& c : cases) {
        const auto drawn = cache();
        const TextCache::Block& block = drawn->block(c.text, c.style(), c.box_w, c.box_h);
        ASSERT_NE(block.texture, nullptr) << c.text;

        const auto reference = cache();
        int best = c.min_px;
        for (int px = c.max_px; px >= c.min_px; --px)
            if (reference->fits_at(c.text, c.bold, px, c.box_w, c.box_h)) {
                best = px;
                break;
            }
        EXPECT_EQ(block.size_px, best) << c.text;
        if (best != c.min_px || reference->fits_at(c.text, c.bold, best, c.box_w, c.box_h)) {
            EXPECT_LE(block.height, c.box_h) << c.text;
            EXPECT_LE(block.width, c.box_w) << c.text;
        }
        EXPECT_LE(drawn->sizes_used(), 4u) << c.text;
    }
}

// Where a text lands is known from its layout alone: measuring rasterises nothing, and gives the
// size the rasterised block then has (a frame skips the texts it finds wholly out of sight).
TEST_F(TextFit, MeasuringGivesTheBlocksSizeWithoutRasterisingIt) {
    const Case cases[] = {
        {"Aquarius", true, 34, 20, 198, 62},                   // one line at its size
        {"More Games", true, 30, 18, 147, 92},                 // wraps, then shrinks
        {"Music\nON", true, 30, 12, 104, 80},                  // two paragraphs
        {"Hippopotamus", false, 40, 30, 100, 100},             // overflows its box at the smallest size
        {"Sagittarius and Capricorn", false, 36, 14, 120, 40}, // shrinks onto lines of their own
    };
    const auto same = [](const TextCache::Size& m, const TextCache::Block& b, const char* what) {
        EXPECT_EQ(m.width, b.width) << what;
        EXPECT_EQ(m.height, b.height) << what;
        EXPECT_EQ(m.size_px, b.size_px) << what;
    };
    for (const auto& c : cases) {
        const auto texts = cache();
        const TextStyle style = c.style();
        const std::optional<TextCache::Size> measured = texts->measure(c.text, style, c.box_w, c.box_h);
        ASSERT_TRUE(measured) << c.text;
        EXPECT_EQ(texts->size(), 0u) << c.text << ": nothing rasterised";
        // Against a block laid out afresh, by a cache that never measured the text.
        const auto fresh = cache();
        const TextCache::Block& block = fresh->block(c.text, style, c.box_w, c.box_h);
        ASSERT_NE(block.texture, nullptr) << c.text;
        same(*measured, block, c.text);
        // And a text kept rasterised measures as its block.
        texts->block(c.text, style, c.box_w, c.box_h);
        const std::optional<TextCache::Size> kept = texts->measure(c.text, style, c.box_w, c.box_h);
        ASSERT_TRUE(kept) << c.text;
        same(*kept, block, c.text);
    }
    TextStyle style;
    EXPECT_FALSE(cache()->measure("", style, 100, 40)) << "an empty text draws nothing";
}

// A kept text that a frame only measures (in sight, outside the area redrawn) is in use: it
// stays when the cache lets go of the texts no frame used lately.
TEST_F(TextFit, AKeptTextOnlyMeasuredIsNotLetGo) {
    const auto texts = cache();
    TextStyle style;
    style.size_px = 20.0f;
    for (int i = 0; i < 300; ++i) // more than the cache keeps before it lets any go
        texts->block("word " + std::to_string(i), style, 200, 40);
    texts->block("Aquarius", style, 200, 40);
    for (std::uint64_t frame = 1; frame <= 5; ++frame) {
        ASSERT_TRUE(texts->measure("Aquarius", style, 200, 40));
        texts->end_frame(frame);
    }
    EXPECT_EQ(texts->size(), 1u) << "the measured text alone is kept";
}

} // namespace
} // namespace engine::test
