#pragma once
// Fonts and rasterised texts. A text is wrapped at its box's width and shrunk until it fits the
// box, rasterised at its real pixel size and kept as one texture, keyed by everything that
// changes its pixels (text, sizes, weight, colour, box, alignment).
#include "engine/math.h"
#include "platform/renderer.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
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

    void end_frame(std::uint64_t frame);
    std::size_t size() const { return m_blocks.size(); }

    // The lines the text wraps into at this font and width (words never split), for tests.
    static std::vector<std::string> wrap(TTF_Font* font, std::string_view text, int width, bool& fits_width);

private:
    struct Face {
        std::filesystem::path file;
        std::vector<unsigned char> bytes;
        bool tried = false;
    };
    TTF_Font* font(bool bold, int px);
    bool load_face(Face& face);
    Block render(std::string_view text, const TextStyle& style, int box_w, int box_h);

    SDL_Renderer* m_renderer;
    Face m_regular, m_bold;
    // (bold, pixel size) -> font; few sizes are ever in use.
    std::map<std::pair<bool, int>, TTF_Font*> m_fonts;

    using Key = std::tuple<std::string, int, int, bool, std::uint32_t, int, int, int>;
    struct Entry {
        Block block;
        std::uint64_t used = 0;
    };
    std::map<Key, Entry, std::less<>> m_blocks;
    std::uint64_t m_frame = 0;
};

}
