#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

// An RGB 24-bit picture in memory, filled from the screen.
class Texture2D {
  public:
    // An RGB24 texture of the given size, without mipmaps, all black.
    Texture2D(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Copies the screen pixels of the rectangle (x, y, w, h) of the last drawn frame (y from the
    // top) into the texture at (dest_x, dest_y). Parts outside the screen or texture are skipped.
    void read_pixels(int x, int y, int w, int h, int dest_x, int dest_y);
    void apply() {}
    // Rows from the top, 3 bytes a pixel.
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    std::vector<std::uint8_t>& pixels() { return m_pixels; }
    // The texture as a PNG file in memory (RGB, 8 bits a channel).
    std::vector<std::uint8_t> encode_to_png() const;

  private:
    int m_width, m_height;
    std::vector<std::uint8_t> m_pixels;
};

// Releases the texture's memory at once (the texture is left empty).
void destroy(std::unique_ptr<Texture2D>& texture);

namespace files {
// Writes the bytes to the path, replacing any earlier file (written to a temporary file in the
// same folder, then renamed over it). Throws engine::Error naming the path when it cannot.
void write_all_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// Writes the bytes as write_all_bytes() does to a file of this user's own, and returns the file
// written: the path itself, unless another user's file is there (in a cache folder that several
// users share), which is neither replaced nor written into; then a file beside it named after
// this user ("shared img.png" gives "shared img-1000.png"), or, when that name is another user's
// too, a file of a new name of its own. Throws engine::Error naming the path when it cannot.
std::filesystem::path write_own_file(const std::filesystem::path& path,
                                     const std::vector<std::uint8_t>& bytes);
} // namespace files

} // namespace engine
