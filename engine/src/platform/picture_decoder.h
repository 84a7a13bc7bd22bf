#pragma once
// Decoding picture files into pixels, one file or many at once.
//
// The seam for a platform's own image decoder. Everything above it (the resource loader's
// sprites, a screen that loads its whole grid of pictures at once) asks a PictureDecoder for
// pixels and never decodes by itself:
//
//   - decode_picture_file() decodes one PNG file, on whatever thread calls it: on the desktop
//     with libpng, straight into the renderer's byte order; the kinds libpng is not used for
//     (and every picture in a page) with SDL_image's PNG decoder. No other format is decoded.
//   - make_picture_decoder() gives the decoder of this build: on the desktop a few worker threads
//     that share a batch's files with the calling thread; in the browser, which gives a page no
//     threads, each file in turn on the calling thread.
//
// A platform with a decoder of its own (the browser's) implements PictureDecoder::decode() with
// it, hands back ARGB8888 pixels through picture_from_rgba() (or picture_from_surface()), and
// returns its decoder from make_picture_decoder(). The callers stay as they are.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct SDL_Surface;

namespace engine {

// The largest side a picture may have; a larger one is refused before it is decoded.
inline constexpr std::uint32_t max_picture_side = 4096;

// The pixels of one decoded picture, or why there are none.
struct DecodedPicture {
    struct FreeSurface {
        void operator()(SDL_Surface* s) const;
    };
    // ARGB8888 (the renderer's format), straight alpha; null when the file did not decode.
    // Freed with free_picture(), also once taken out of here.
    std::unique_ptr<SDL_Surface, FreeSurface> pixels;
    // When `pixels` is null: the whole log line that says why ("sprite: cannot decode ...").
    std::string error;
};

// Frees a decoded picture's surface. Its pixels may belong to the surface the decoder made, which
// it keeps in its `userdata`; that one goes with it.
void free_picture(SDL_Surface* pixels);

// Decodes one picture file, with the pixels SDL_image and a conversion to ARGB8888 give it. Safe
// on any thread (SDL_image must have been initialised for PNG, which the first PictureDecoder
// made does). Only a PNG is decoded: a file of any other format is refused from its first bytes,
// and a PNG larger than max_picture_side on a side from its header, before anything is decoded;
// the file is read once.
DecodedPicture decode_picture_file(const std::filesystem::path& file);

// The width and height a PNG file's header gives, from its first bytes alone; nothing for a
// file that cannot be read, another format, or a picture larger than max_picture_side.
std::optional<std::pair<int, int>> png_file_size(const std::filesystem::path& file);

// Pixels given as rows of R, G, B, A bytes (straight alpha, as a browser's or libpng's decoder
// gives them), `pitch` bytes from one row to the next, copied into an ARGB8888 picture. `file`
// names the picture in the error of a refusal (too large, out of memory).
DecodedPicture picture_from_rgba(const std::uint8_t* rgba, int width, int height, std::size_t pitch,
                                 const std::filesystem::path& file);

// A surface of any format made into a DecodedPicture (converted to ARGB8888 unless it already
// is); takes the surface.
DecodedPicture picture_from_surface(SDL_Surface* surface, const std::filesystem::path& file);

class PictureDecoder {
  public:
    virtual ~PictureDecoder() = default;
    // Decodes every file; the result at i is that of files[i]. Returns once all are decoded.
    // Called on the main thread; the files may be decoded on other threads meanwhile.
    virtual std::vector<DecodedPicture> decode(const std::vector<std::filesystem::path>& files) = 0;
};

// The decoder of this platform: worker threads on the desktop, the calling thread in a page.
std::unique_ptr<PictureDecoder> make_picture_decoder();

// The decoder that decodes each file in turn on the calling thread.
std::unique_ptr<PictureDecoder> make_inline_picture_decoder();

} // namespace engine
