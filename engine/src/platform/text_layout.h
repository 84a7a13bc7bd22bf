#pragma once
// Wrapping a text into lines at a box's width. The same greedy wrapping runs on exact widths of
// the candidate lines (measured by the font) and on widths summed from words measured once at
// another size and scaled, which estimates the sizes in between without opening a font at each.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text_layout {

// Paragraphs (split at '\n') of words (split at spaces; runs of spaces count as one).
using Words = std::vector<std::vector<std::string>>;
Words split(std::string_view text);
// Words first..last of a paragraph joined by single spaces: a candidate line.
std::string join(const std::vector<std::string>& words, std::size_t first, std::size_t last);

// The width of words first..last (inclusive) of paragraph p set as one line, in pixels.
using LineWidth = std::function<double(std::size_t p, std::size_t first, std::size_t last)>;

struct Lines {
    std::vector<std::string> lines;
    bool fits_width = true; // false when a word alone is wider than the box
    double height = 0;
    bool fits(double box_h) const { return fits_width && height <= box_h; }
};

// Greedy wrapping: each line takes words while they fit the width; words are never split.
// `line_height` is the height of one line, `skip` the distance from one line to the next.
Lines wrap(const Words& words, const LineWidth& width, double box_w, double line_height, double skip);

// The widths of a font at one size, for estimates: each word measured alone, a line taken as
// its words and the spaces between them.
struct Estimate {
    std::vector<std::vector<double>> widths; // of each word, by paragraph
    double space = 0;
    double line_height = 0;
    double skip = 0;
    // Wraps as the same font at `factor` times the size would: everything scales with it.
    Lines wrap_scaled(const Words& words, double factor, double box_w) const;
};

} // namespace engine::text_layout
