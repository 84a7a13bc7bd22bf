/*
 * Turns a text, its style and a box into one ready texture, and keeps the result for later frames.
 * A request becomes a key; on a miss, fit() searches for the largest font size whose wrapped lines
 * fit the box, and render() draws those lines into a single surface. measure() stops after the fit
 * and stores the layout, which block() later takes over instead of fitting again. Sizes of one
 * face share a single open font, so use() has to select the size before the font is measured or
 * drawn with. end_frame() moves the frame number on and drops entries that have gone unused.
 */
#include "platform/text_cache.h"

#include "engine/log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace engine {

namespace {

// Bounds the per-size measurements, not the open fonts: those are one for each face variant,
// whatever the number of sizes.
constexpr std::size_t max_fonts = 24;
constexpr std::size_t keep_blocks = 256;

// Alpha is left out, so styles whose colours differ only in alpha share one key and one texture;
// the alpha of the rendered pixels is the glyph coverage alone.
std::uint32_t pack_rgb(Color c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

} // namespace

TextCache::TextCache(SDL_Renderer* renderer)
    : m_renderer(renderer) {
    if (TTF_Init() != 0)
        log::write(std::string("fonts: SDL_ttf did not start (") + TTF_GetError() + "), texts are not drawn");
}

TextCache::~TextCache() {
    for (auto& [key, e] : m_blocks)
        if (e.block.texture)
            SDL_DestroyTexture(e.block.texture);
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit().
    close_fonts();
    TTF_Quit();
}

void TextCache::set_fonts(const std::filesystem::path& regular, const std::filesystem::path& bold) {
    if (regular == m_regular.file && bold == m_bold.file)
        return;
    // The open fonts read straight from the bytes in m_regular and m_bold, so they are closed
    // before those faces are replaced below. Blocks and measurements go too, because their keys do
    // not say which font file they were made with.
    close_fonts();
    for (auto& [key, e] : m_blocks)
        if (e.block.texture)
            SDL_DestroyTexture(e.block.texture);
    m_blocks.clear();
    m_measured.clear();
    m_regular = Face{regular, {}, false};
    m_bold = Face{bold, {}, false};
}

bool TextCache::load_face(Face& face) {
    if (face.tried)
        return !face.bytes.empty();
    // Set before reading, so a file that is missing or empty is tried once and not again until
    // set_fonts() names new files.
    face.tried = true;
    std::ifstream in(face.file, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so the position is the file's size; reading then needs the
    // seek back to 0.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0)
        return false;
    face.bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(face.bytes.data()), size))
        face.bytes.clear();
    return !face.bytes.empty();
}

void TextCache::close_fonts() {
    // These entries point into m_opened, so they go before the slots are reset.
    m_fonts.clear();
    for (Opened& o : m_opened) {
        if (o.font)
            TTF_CloseFont(o.font);
        o = Opened{};
    }
}

// Finds or makes the measurements for one weight and size. The returned pointer is good only until
// a later call, which may empty m_fonts to make room; callers that change size ask again and
// replace their pointer.
TextCache::Font* TextCache::font(bool bold, int px) {
    if (auto it = m_fonts.find({bold, px}); it != m_fonts.end())
        return &it->second;
    if (!m_regular.tried && !load_face(m_regular)) {
        log::write("fonts: cannot read " + m_regular.file.string() + ", texts are not drawn");
    }
    // The regular face is required even for a bold text, as it is the fallback when the bold file
    // cannot be read.
    if (m_regular.bytes.empty())
        return nullptr;
    Face* face = &m_regular;
    std::size_t variant = 0;
    if (bold) {
        if (!m_bold.tried && !load_face(m_bold)) {
            log::write("fonts: cannot read " + m_bold.file.string() + ", bold texts use the regular font");
        }
        face = m_bold.bytes.empty() ? &m_regular : &m_bold;
        // Slot 0 is the regular face, 1 the bold file, and 2 the regular face with a bold style
        // applied. The last needs its own slot because the style belongs to the open font and
        // would otherwise turn regular texts bold as well.
        variant = m_bold.bytes.empty() ? 2 : 1;
    }
    Opened& opened = m_opened[variant];
    if (!opened.font) {
        // Opened once at the first size asked for: a face costs far more to open (tables,
        // shaping, hinting set-up) than to change in size.
        SDL_RWops* rw = SDL_RWFromConstMem(face->bytes.data(), static_cast<int>(face->bytes.size()));
        opened.font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
        if (!opened.font) {
            log::write("fonts: cannot open " + face->file.string() + " at " + std::to_string(px) + " px (" +
                       TTF_GetError() + ")");
            return nullptr;
        }
        opened.px = px;
        // Light hinting snaps lines vertically only, which is all the font's own hints do at
        // these sizes under FreeType, without running the font's bytecode for every glyph at
        // every size (that was most of the time spent on text).
        TTF_SetFontHinting(opened.font, TTF_HINTING_LIGHT);
        if (variant == 2)
            TTF_SetFontStyle(opened.font, TTF_STYLE_BOLD);
    }
    if (m_fonts.size() >= max_fonts)
        m_fonts.clear(); // only measures: render() asks again after each call
    Font entry;
    entry.opened = &opened;
    entry.px = px;
    TTF_Font* f = use(entry);
    if (!f) {
        log::write("fonts: cannot set " + face->file.string() + " to " + std::to_string(px) + " px (" +
                   TTF_GetError() + ")");
        return nullptr;
    }
    ++m_sizes_used;
    int advance = 0;
    if (TTF_GlyphMetrics32(f, ' ', nullptr, nullptr, nullptr, nullptr, &advance) == 0)
        entry.space = advance;
    return &m_fonts.emplace(std::pair{bold, px}, std::move(entry)).first->second;
}

// Switches the shared open font to this entry's size, and does nothing when it is already there.
// Asking for 20 px after another entry used 32 px resizes it; skipping this call would measure or
// draw at whatever size came last.
TTF_Font* TextCache::use(Font& font) {
    Opened& o = *font.opened;
    if (o.px != font.px) {
        if (TTF_SetFontSize(o.font, font.px) != 0)
            return nullptr;
        o.px = font.px;
    }
    return o.font;
}

int TextCache::width(Font& font, const std::string& line) {
    // Wrapping asks for the same joined words repeatedly, so each string is measured once for each
    // size. An empty line is 0 wide without asking SDL_ttf, and a failed measurement is kept as 0
    // too.
    auto it = font.widths.find(line);
    if (it == font.widths.end()) {
        int w = 0, h = 0;
        TTF_Font* f = line.empty() ? nullptr : use(font);
        if (!f || TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0)
            w = 0;
        it = font.widths.emplace(line, w).first;
    }
    return it->second;
}

text_layout::Lines TextCache::lay_out(Font& font, const text_layout::Words& words, int box_w) {
    auto line_width = [&](std::size_t p, std::size_t first, std::size_t last) {
        return static_cast<double>(width(font, text_layout::join(words[p], first, last)));
    };
    // Selects the size before the height and line skip are read; the width calls made during
    // wrapping use the same entry, so the size does not change underneath.
    TTF_Font* f = use(font);
    if (!f)
        return {};
    return text_layout::wrap(words, line_width, box_w, TTF_FontHeight(f), TTF_FontLineSkip(f));
}

text_layout::Estimate TextCache::estimate(Font& font, const text_layout::Words& words) {
    text_layout::Estimate e;
    for (const auto& paragraph : words) {
        auto& widths = e.widths.emplace_back();
        for (const std::string& word : paragraph)
            widths.push_back(width(font, word));
    }
    e.space = font.space;
    if (TTF_Font* f = use(font)) {
        e.line_height = TTF_FontHeight(f);
        e.skip = TTF_FontLineSkip(f);
    }
    return e;
}

// A strict test at exactly this size, without the search for a smaller one that fit() makes.
bool TextCache::fits_at(std::string_view text, bool bold, int px, int box_w, int box_h) {
    Font* f = font(bold, px);
    return f && lay_out(*f, text_layout::split(text), box_w).fits(box_h);
}

TextCache::Key TextCache::key_of(std::string_view text, const TextStyle& style, int box_w, int box_h) {
    // Sizes are rounded to whole pixels, at least 1, before they enter the key: 15.6 and 16.2 both
    // become 16 and share an entry.
    const int max_px = std::max(1, static_cast<int>(std::lround(style.size_px)));
    const int min_px = std::max(1, static_cast<int>(std::lround(style.min_size_px)));
    return {std::string(text),     max_px, min_px, style.bold,
            pack_rgb(style.color), box_w,  box_h,  static_cast<int>(style.align_h)};
}

// Picks the size and the line breaks. A text too large even at the minimum size still succeeds,
// with the layout of that minimum, so true does not promise that it fits the box; false means that
// no font was available or that there were no lines.
bool TextCache::fit(std::string_view text, const TextStyle& style, int box_w, int box_h, int& px_out,
                    text_layout::Lines& layout_out) {
    const int max_px = std::max(1, static_cast<int>(std::lround(style.size_px)));
    // A minimum above the maximum is lowered to it, which leaves a single size to try.
    const int min_px = std::clamp(static_cast<int>(std::lround(style.min_size_px)), 1, max_px);
    const text_layout::Words words = text_layout::split(text);

    Font* f = font(style.bold, max_px);
    if (!f)
        return false;
    text_layout::Lines layout = lay_out(*f, words, box_w);
    int px = max_px;
    if (!layout.fits(box_h)) {
        // Widths and heights scale with the size, so the largest size that fits is estimated
        // from the words measured at the largest size (the fit only gets easier as the size goes
        // down), then checked at its real size and the sizes next to it, where rounding and the
        // spacing between words make a text a little wider or narrower than the estimate.
        const text_layout::Estimate at_max = estimate(*f, words);
        auto lay_out_at = [&](int size, text_layout::Lines& out) {
            // f is replaced as well, since font() may have dropped the entry that it pointed to.
            f = font(style.bold, size);
            if (!f)
                return false;
            out = lay_out(*f, words, box_w);
            return true;
        };
        // Binary search on the estimate. With sizes 10 to 40, the first try is 24, at scale 0.6;
        // if it fits, the search goes on in 25 to 39, otherwise in 10 to 23. px starts at the
        // minimum, so that is the answer when no estimate fits.
        px = min_px;
        for (int lo = min_px, hi = max_px - 1; lo <= hi;) {
            const int mid = (lo + hi) / 2;
            if (at_max.wrap_scaled(words, static_cast<double>(mid) / max_px, box_w).fits(box_h)) {
                px = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        if (!lay_out_at(px, layout))
            return false;
        if (layout.fits(box_h)) {
            text_layout::Lines larger;
            // Stops short of max_px, which is already known not to fit. A larger layout replaces
            // the current one only once it has been checked.
            while (px + 1 < max_px && lay_out_at(px + 1, larger) && larger.fits(box_h)) {
                ++px;
                layout = std::move(larger);
            }
        } else {
            // The estimate was too generous: step down until the real layout fits or the minimum
            // is reached, whose layout is kept either way.
            while (px > min_px && lay_out_at(px - 1, layout)) {
                --px;
                if (layout.fits(box_h))
                    break;
            }
        }
    }
    px_out = px;
    layout_out = std::move(layout);
    return !layout_out.lines.empty();
}

std::optional<TextCache::Size> TextCache::measure(std::string_view text, const TextStyle& style, int box_w,
                                                  int box_h) {
    Key key = key_of(text, style, box_w, box_h);
    // Finished blocks are looked up first, because block() removes the measurement once it has
    // rendered it. A block without a texture stands for a text that could not be drawn, and so has
    // no size.
    if (const auto kept = m_blocks.find(key); kept != m_blocks.end()) {
        kept->second.used = m_frame; // in use this frame, drawn or only measured
        const Block& b = kept->second.block;
        return b.texture ? std::optional<Size>(Size{b.width, b.height, b.size_px}) : std::nullopt;
    }
    if (const auto measured = m_measured.find(key); measured != m_measured.end()) {
        measured->second.used = m_frame;
        return measured->second.size;
    }
    Measured m;
    // Failures are not stored here, so the next call tries again; block() does remember them.
    if (!fit(text, style, box_w, box_h, m.size.size_px, m.layout))
        return std::nullopt;
    Font* f = font(style.bold, m.size.size_px);
    TTF_Font* ttf = f ? use(*f) : nullptr;
    if (!ttf)
        return std::nullopt;
    // The widths SDL_ttf measures are those of the lines it renders.
    for (const std::string& line : m.layout.lines)
        if (!line.empty())
            m.size.width = std::max(m.size.width, width(*f, line));
    // The same sum as in render(), so the measured box matches the texture: 3 lines with a skip of
    // 20 and a font height of 24 give 2 * 20 + 24 = 64. fit() has refused an empty layout, so the
    // subtraction cannot wrap.
    m.size.height = static_cast<int>(m.layout.lines.size() - 1) * TTF_FontLineSkip(ttf) + TTF_FontHeight(ttf);
    if (m.size.width <= 0 || m.size.height <= 0)
        return std::nullopt;
    m.used = m_frame;
    return m_measured.emplace(std::move(key), std::move(m)).first->second.size;
}

TextCache::Block TextCache::render(const TextStyle& style, int px, const text_layout::Lines& layout) {
    Block block;
    Font* f = font(style.bold, px);
    TTF_Font* ttf = f ? use(*f) : nullptr;
    if (!ttf)
        return block;
    const std::vector<std::string>& lines = layout.lines;

    // Only the alpha of the rendered glyphs is used below; the style's colour is put in when the
    // lines are joined.
    const SDL_Color white{255, 255, 255, 255};
    std::vector<SDL_Surface*> rendered;
    int width = 0;
    for (auto& line : lines) {
        SDL_Surface* s = nullptr;
        if (!line.empty()) {
            s = TTF_RenderUTF8_Blended(ttf, line.c_str(), white);
            // The joining loop reads alpha from the top eight bits of each 32-bit pixel, which
            // holds only in this format.
            if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
                SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(s);
                s = converted;
            }
        }
        if (s)
            width = std::max(width, s->w);
        // Empty or failed lines are stored as null, so that the index still gives the line's row
        // in the block.
        rendered.push_back(s);
    }
    const int skip = TTF_FontLineSkip(ttf);
    const int height = static_cast<int>(lines.size() - 1) * skip + TTF_FontHeight(ttf);
    if (width > 0 && height > 0) {
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (out) {
            SDL_FillRect(out, nullptr, 0);
            const std::uint32_t rgb = pack_rgb(style.color);
            for (std::size_t n = 0; n < rendered.size(); ++n) {
                SDL_Surface* s = rendered[n];
                if (!s)
                    continue;
                const int x0 = style.align_h == TextAlignH::Center ? (width - s->w) / 2 : 0;
                const int y0 = static_cast<int>(n) * skip;
                // Lines may overlap by a few rows when the line skip is smaller than the glyph
                // height; keeping the larger coverage joins them without dark seams.
                for (int y = 0; y < s->h; ++y) {
                    const int ty = y0 + y;
                    if (ty < 0 || ty >= height)
                        continue;
                    auto* src = reinterpret_cast<const std::uint32_t*>(
                        static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
                    auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) +
                                                                 ty * out->pitch);
                    for (int x = 0; x < s->w; ++x) {
                        const std::uint32_t a = src[x] >> 24;
                        std::uint32_t& d = dst[x0 + x];
                        // The colour is the same everywhere, so the larger alpha wins with no
                        // blending: 90 over 200 leaves 200. Fully transparent pixels never
                        // overwrite anything.
                        if (a > (d >> 24))
                            d = (a << 24) | rgb;
                    }
                }
            }
            block.texture = SDL_CreateTextureFromSurface(m_renderer, out);
            if (block.texture) {
                SDL_SetTextureBlendMode(block.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(block.texture, SDL_ScaleModeLinear);
                block.width = width;
                block.height = height;
                block.size_px = px;
            }
            SDL_FreeSurface(out);
        }
    }
    for (SDL_Surface* s : rendered)
        SDL_FreeSurface(s);
    return block;
}

// The reference is to the cache's own entry, so it must not be kept past end_frame() or
// set_fonts(), which may erase it.
const TextCache::Block& TextCache::block(std::string_view text, const TextStyle& style, int box_w,
                                         int box_h) {
    Key key = key_of(text, style, box_w, box_h);
    auto it = m_blocks.find(key);
    if (it == m_blocks.end()) {
        Block block;
        if (const auto measured = m_measured.find(key); measured != m_measured.end()) {
            block = render(style, measured->second.size.size_px, measured->second.layout);
            // The layout has served its purpose; from here on measure() answers from the finished
            // block.
            m_measured.erase(measured);
        } else {
            int px = 0;
            text_layout::Lines layout;
            if (fit(text, style, box_w, box_h, px, layout))
                block = render(style, px, layout);
        }
        // Stored even when nothing was rendered, so a text that cannot be drawn is not fitted
        // again on every frame.
        it = m_blocks.emplace(std::move(key), Entry{block, 0}).first;
    }
    it->second.used = m_frame;
    return it->second.block;
}

void TextCache::end_frame(std::uint64_t frame) {
    // Later uses are stamped with this number until the next call.
    m_frame = frame;
    if (m_measured.size() > keep_blocks)
        std::erase_if(m_measured, [&](const auto& m) { return m.second.used + 2 < frame; });
    if (m_blocks.size() <= keep_blocks)
        return;
    for (auto it = m_blocks.begin(); it != m_blocks.end();) {
        // At frame 10, entries stamped 7 or earlier go and 8 stays. Adding to the stamp instead of
        // subtracting from the frame keeps the unsigned numbers from wrapping in the first frames.
        if (it->second.used + 2 < frame) {
            if (it->second.block.texture)
                SDL_DestroyTexture(it->second.block.texture);
            it = m_blocks.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
