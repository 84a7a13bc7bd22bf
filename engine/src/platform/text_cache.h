#pragma once
// Fonts and rasterised texts. A text is wrapped at its box's width and shrunk until it fits the
// box, rasterised at its real pixel size and kept as one texture, keyed by everything that
// changes its pixels (text, sizes, weight, colour, box, alignment). Each face is opened once and
// set to the sizes texts need; words and lines are measured once per size, and the size a text
// shrinks to is estimated from its widths at the largest size, so few sizes are measured.
#include "engine/math.h"
#include "platform/renderer.h"
#include "platform/text_layout.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextCache {
  public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    void set_fonts(const std::filesystem::path& regular, const std::filesystem::path& bold);

    struct Block {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0; // texture size in pixels
        int size_px = 0;           // the size the text was rasterised at after shrinking
    };
    // The text laid out in a box of box_w x box_h pixels; null texture when nothing can be drawn.
    const Block& block(std::string_view text, const TextStyle& style, int box_w, int box_h);
    // The size block() gives that text, laid out but not rasterised when it is not kept yet;
    // nothing when nothing would be drawn.
    struct Size {
        int width = 0, height = 0;
        int size_px = 0; // as in Block
    };
    std::optional<Size> measure(std::string_view text, const TextStyle& style, int box_w, int box_h);

    void end_frame(std::uint64_t frame);
    std::size_t size() const { return m_blocks.size(); }

    // Whether the text laid out at `px` fits the box, measured at that size (for tests).
    bool fits_at(std::string_view text, bool bold, int px, int box_w, int box_h);
    // Font sizes measured or drawn at so far, bold or not (for tests).
    std::size_t sizes_used() const { return m_sizes_used; }

  private:
    struct Face {
        std::filesystem::path file;
        std::vector<unsigned char> bytes;
        bool tried = false;
    };
    // A face opened once; SDL_ttf holds it at one size at a time, changed as texts need.
    struct Opened {
        TTF_Font* font = nullptr;
        int px = 0;
    };
    // A face at one pixel size, with the widths of the words and lines measured at it.
    struct Font {
        Opened* opened = nullptr;
        int px = 0;
        std::unordered_map<std::string, int> widths;
        int space = 0;
    };
    Font* font(bool bold, int px);
    bool load_face(Face& face);
    void close_fonts();
    // The face set to the font's size; null when SDL_ttf refuses the size.
    static TTF_Font* use(Font& font);
    static int width(Font& font, const std::string& line);
    static text_layout::Lines lay_out(Font& font, const text_layout::Words& words, int box_w);
    static text_layout::Estimate estimate(Font& font, const text_layout::Words& words);
    // The pixel size the text is drawn at in its box and its lines there; false when nothing can
    // be drawn.
    bool fit(std::string_view text, const TextStyle& style, int box_w, int box_h, int& px,
             text_layout::Lines& layout);
    // Rasterises the text as `fit` laid it out.
    Block render(const TextStyle& style, int px, const text_layout::Lines& layout);

    SDL_Renderer* m_renderer;
    Face m_regular, m_bold;
    // The regular face, the bold one, and the regular one drawn bold when the bold file is missing.
    Opened m_opened[3];
    // (bold, pixel size) -> its measures; few sizes are ever in use.
    std::map<std::pair<bool, int>, Font> m_fonts;
    std::size_t m_sizes_used = 0;

    using Key = std::tuple<std::string, int, int, bool, std::uint32_t, int, int, int>;
    // Everything that changes a block's pixels.
    static Key key_of(std::string_view text, const TextStyle& style, int box_w, int box_h);
    struct Entry {
        Block block;
        std::uint64_t used = 0;
    };
    std::map<Key, Entry, std::less<>> m_blocks;
    // Texts measured but not rasterised yet (out of sight), with the fit that render() then uses.
    struct Measured {
        Size size; // its size_px is the size the layout is at
        text_layout::Lines layout;
        std::uint64_t used = 0;
    };
    std::map<Key, Measured, std::less<>> m_measured;
    std::uint64_t m_frame = 0;
};

} // namespace engine
