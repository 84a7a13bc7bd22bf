/*
 * Cuts a text into paragraphs of words and sets them greedily into lines for a box's width.
 * split() makes the words, and wrap() asks a width callback about ever longer candidate lines,
 * building finished ones with join(). Estimate::wrap_scaled() runs the same wrapping on summed
 * word widths.
 */
#include "platform/text_layout.h"

namespace engine::text_layout {

Words split(std::string_view text) {
    Words out;
    std::size_t start = 0;
    // A text ending in '\n' yields a last empty paragraph, and an empty text yields one, because
    // start may equal size() here.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view paragraph = text.substr(start, end - start);
        auto& words = out.emplace_back();
        std::size_t i = 0;
        while (i < paragraph.size()) {
            while (i < paragraph.size() && paragraph[i] == ' ')
                ++i;
            if (i >= paragraph.size())
                break;
            std::size_t j = paragraph.find(' ', i);
            if (j == std::string_view::npos)
                j = paragraph.size();
            words.emplace_back(paragraph.substr(i, j - i));
            i = j;
        }
        start = end + 1;
    }
    return out;
}

std::string join(const std::vector<std::string>& words, std::size_t first, std::size_t last) {
    std::string line;
    for (std::size_t k = first; k <= last && k < words.size(); ++k) {
        if (k > first)
            line += ' ';
        line += words[k];
    }
    return line;
}

Lines wrap(const Words& words, const LineWidth& width, double box_w, double line_height, double skip) {
    Lines out;
    for (std::size_t p = 0; p < words.size(); ++p) {
        const auto& paragraph = words[p];
        std::size_t first = 0;
        for (std::size_t k = 0; k < paragraph.size(); ++k) {
            double w = width(p, first, k);
            // A line's first word stays on it even when too wide. With words of 40, spaces of 10
            // and a box of 100, k = 1 gives 90 and k = 2 gives 140, so words 0..1 become a line
            // and word 2 is measured alone.
            if (k > first && w > box_w) {
                out.lines.push_back(join(paragraph, first, k - 1));
                first = k;
                w = width(p, k, k);
            }
            if (w > box_w)
                out.fits_width = false;
        }
        // An empty paragraph joins to an empty string, so a blank line keeps its height.
        out.lines.push_back(join(paragraph, first, paragraph.empty() ? 0 : paragraph.size() - 1));
    }
    out.height = out.lines.empty() ? 0 : static_cast<double>(out.lines.size() - 1) * skip + line_height;
    return out;
}

Lines Estimate::wrap_scaled(const Words& words, double factor, double box_w) const {
    auto width = [&](std::size_t p, std::size_t first, std::size_t last) {
        double w = 0;
        for (std::size_t k = first; k <= last; ++k)
            w += (k > first ? space : 0) + (p < widths.size() && k < widths[p].size() ? widths[p][k] : 0);
        return w * factor;
    };
    return wrap(words, width, box_w, line_height * factor, skip * factor);
}

} // namespace engine::text_layout
