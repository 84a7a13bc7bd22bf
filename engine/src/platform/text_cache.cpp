#include "platform/text_cache.h"

#include "engine/log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr std::size_t max_fonts = 24;
constexpr std::size_t keep_blocks = 256;

std::uint32_t pack_rgb(Color c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

int text_width(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

}

TextCache::TextCache(SDL_Renderer* renderer)
    : m_renderer(renderer) {
    if (TTF_Init() != 0)
        log::write(std::string("fonts: SDL_ttf did not start (") + TTF_GetError() + "), texts are not drawn");
}

TextCache::~TextCache() {
    for (auto& [key, e] : m_blocks)
        if (e.block.texture)
            SDL_DestroyTexture(e.block.texture);
    for (auto& [key, f] : m_fonts)
        TTF_CloseFont(f);
    TTF_Quit();
}

void TextCache::set_fonts(const std::filesystem::path& regular, const std::filesystem::path& bold) {
    if (regular == m_regular.file && bold == m_bold.file)
        return;
    for (auto& [key, f] : m_fonts)
        TTF_CloseFont(f);
    m_fonts.clear();
    for (auto& [key, e] : m_blocks)
        if (e.block.texture)
            SDL_DestroyTexture(e.block.texture);
    m_blocks.clear();
    m_regular = Face{regular, {}, false};
    m_bold = Face{bold, {}, false};
}

bool TextCache::load_face(Face& face) {
    if (face.tried)
        return !face.bytes.empty();
    face.tried = true;
    std::ifstream in(face.file, std::ios::binary);
    if (in)
        face.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !face.bytes.empty();
}

TTF_Font* TextCache::font(bool bold, int px) {
    if (auto it = m_fonts.find({bold, px}); it != m_fonts.end())
        return it->second;
    if (!m_regular.tried && !load_face(m_regular)) {
        log::write("fonts: cannot read " + m_regular.file.string() + ", texts are not drawn");
    }
    if (m_regular.bytes.empty())
        return nullptr;
    Face* face = &m_regular;
    if (bold) {
        if (!m_bold.tried && !load_face(m_bold)) {
            log::write("fonts: cannot read " + m_bold.file.string() + ", bold texts use the regular font");
        }
        if (!m_bold.bytes.empty())
            face = &m_bold;
    }
    if (m_fonts.size() >= max_fonts) {
        // Only render() holds fonts, and only while it runs: dropping them all here is safe.
        for (auto& [key, f] : m_fonts)
            TTF_CloseFont(f);
        m_fonts.clear();
    }
    SDL_RWops* rw = SDL_RWFromConstMem(face->bytes.data(), static_cast<int>(face->bytes.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!f) {
        log::write("fonts: cannot open " + face->file.string() + " at " + std::to_string(px) + " px (" +
                   TTF_GetError() + ")");
        return nullptr;
    }
    if (bold && face == &m_regular)
        TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    m_fonts.emplace(std::pair{bold, px}, f);
    return f;
}

std::vector<std::string> TextCache::wrap(TTF_Font* font, std::string_view text, int width, bool& fits_width) {
    fits_width = true;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view paragraph = text.substr(start, end - start);
        std::string line;
        std::size_t i = 0;
        bool any = false;
        while (i < paragraph.size()) {
            while (i < paragraph.size() && paragraph[i] == ' ')
                ++i;
            if (i >= paragraph.size())
                break;
            std::size_t j = paragraph.find(' ', i);
            if (j == std::string_view::npos)
                j = paragraph.size();
            const std::string word(paragraph.substr(i, j - i));
            i = j;
            if (!any) {
                line = word;
                any = true;
            } else if (text_width(font, line + " " + word) <= width) {
                line += " " + word;
            } else {
                lines.push_back(line);
                line = word;
            }
            if (text_width(font, line) > width)
                fits_width = false;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

TextCache::Block TextCache::render(std::string_view text, const TextStyle& style, int box_w, int box_h) {
    Block block;
    const int max_px = std::max(1, static_cast<int>(std::lround(style.size_px)));
    const int min_px = std::clamp(static_cast<int>(std::lround(style.min_size_px)), 1, max_px);

    auto fits = [&](int px, std::vector<std::string>& lines) {
        TTF_Font* f = font(style.bold, px);
        if (!f)
            return false;
        bool fits_width = true;
        lines = wrap(f, text, box_w, fits_width);
        const int height = static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(f) + TTF_FontHeight(f);
        return fits_width && height <= box_h;
    };

    // The largest size that fits: wrapping makes the fit nearly monotonic in the size, so a
    // binary search finds it in a few steps without opening every size in between.
    std::vector<std::string> lines;
    int px = max_px;
    if (!fits(max_px, lines)) {
        int lo = min_px, hi = max_px - 1;
        px = min_px;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            std::vector<std::string> candidate;
            if (fits(mid, candidate)) {
                px = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        fits(px, lines);
    }
    TTF_Font* f = font(style.bold, px);
    if (!f || lines.empty())
        return block;

    const SDL_Color white{255, 255, 255, 255};
    std::vector<SDL_Surface*> rendered;
    int width = 0;
    for (auto& line : lines) {
        SDL_Surface* s = nullptr;
        if (!line.empty()) {
            s = TTF_RenderUTF8_Blended(f, line.c_str(), white);
            if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
                SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(s);
                s = converted;
            }
        }
        if (s)
            width = std::max(width, s->w);
        rendered.push_back(s);
    }
    const int skip = TTF_FontLineSkip(f);
    const int height = static_cast<int>(lines.size() - 1) * skip + TTF_FontHeight(f);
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

const TextCache::Block& TextCache::block(std::string_view text, const TextStyle& style, int box_w,
                                         int box_h) {
    const int max_px = std::max(1, static_cast<int>(std::lround(style.size_px)));
    const int min_px = std::max(1, static_cast<int>(std::lround(style.min_size_px)));
    Key key{std::string(text),     max_px, min_px, style.bold,
            pack_rgb(style.color), box_w,  box_h,  static_cast<int>(style.align_h)};
    auto it = m_blocks.find(key);
    if (it == m_blocks.end())
        it = m_blocks.emplace(std::move(key), Entry{render(text, style, box_w, box_h), 0}).first;
    it->second.used = m_frame;
    return it->second.block;
}

void TextCache::end_frame(std::uint64_t frame) {
    m_frame = frame;
    if (m_blocks.size() <= keep_blocks)
        return;
    for (auto it = m_blocks.begin(); it != m_blocks.end();) {
        if (it->second.used + 2 < frame) {
            if (it->second.block.texture)
                SDL_DestroyTexture(it->second.block.texture);
            it = m_blocks.erase(it);
        } else {
            ++it;
        }
    }
}

}
