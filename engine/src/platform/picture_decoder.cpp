#include "platform/picture_decoder.h"

#include <SDL.h>
#include <SDL_image.h>
#ifndef __EMSCRIPTEN__
#include <png.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

namespace engine {

namespace {

std::string too_large(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height) {
    return "sprite: " + file.string() + " is " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels, larger than a picture may be (" + std::to_string(max_picture_side) + "x" +
           std::to_string(max_picture_side) + "); it is not loaded";
}

// The memory of pictures that went, kept for the next pictures of the same size: a screen that
// follows another, or a grid whose pictures come and go as it scrolls, decodes into memory the
// process has already touched, not into fresh pages the kernel must fault in one by one. A few
// megabytes at most; the rest is freed. Shared by the threads that decode; never destroyed (a
// worker may still decode while the process exits).
class PixelPool {
  public:
    static PixelPool& instance() {
        static auto* const pool = new PixelPool;
        return *pool;
    }
    void* take(std::size_t bytes) {
        {
            std::lock_guard lock(m_mutex);
            for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
                if (it->first == bytes) {
                    void* memory = it->second;
                    m_kept.erase(it);
                    m_bytes -= bytes;
                    return memory;
                }
        }
        return SDL_malloc(bytes);
    }
    void give_back(void* memory, std::size_t bytes) {
        if (!memory)
            return;
        {
            std::lock_guard lock(m_mutex);
            if (m_bytes + bytes <= max_bytes) {
                m_kept.emplace_back(bytes, memory);
                m_bytes += bytes;
                return;
            }
        }
        SDL_free(memory);
    }

  private:
    static constexpr std::size_t max_bytes = 4u << 20; // sixteen 256x256 pictures
    std::mutex m_mutex;
    std::vector<std::pair<std::size_t, void*>> m_kept;
    std::size_t m_bytes = 0;
};

// What holds the pixels of a picture's surface when the surface only names their format: the
// surface SDL_image decoded into, or the memory libpng decoded into (kept in its `userdata`),
// which goes back to the pool.
struct PixelOwner {
    SDL_Surface* surface = nullptr;
    void* memory = nullptr;
    std::size_t bytes = 0;
    ~PixelOwner() {
        SDL_FreeSurface(surface);
        PixelPool::instance().give_back(memory, bytes);
    }
};

DecodedPicture refused(std::string why) {
    DecodedPicture out;
    out.error = std::move(why);
    return out;
}

// What a file that is not a PNG seems to hold, by its first bytes, for the log line.
std::string kind_of_bytes(const std::vector<char>& bytes) {
    const std::string_view head(bytes.data(), std::min<std::size_t>(bytes.size(), 64));
    using namespace std::string_view_literals;
    const struct {
        std::string_view start;
        const char* kind;
    } kinds[] = {
        {"gimp xcf"sv, "an XCF image"},
        {"GIF8"sv, "a GIF"},
        {"BM"sv, "a BMP"},
        {"\xFF\xD8\xFF"sv, "a JPEG"},
        {"II*\0"sv, "a TIFF"},
        {"MM\0*"sv, "a TIFF"},
        {"qoif"sv, "a QOI image"},
        {"\x89PNG"sv, "a damaged PNG"},
    };
    for (const auto& k : kinds)
        if (head.starts_with(k.start))
            return k.kind;
    if (head.starts_with("RIFF") && head.size() >= 12 && head.substr(8, 4) == "WEBP")
        return "a WebP image";
    if (head.find("<svg") != std::string_view::npos || head.find("<?xml") != std::string_view::npos)
        return "an SVG or other XML";
    return "something else";
}

// The size a PNG file's header gives, read before anything is decoded; nothing for another
// format or a file too short to say (the header is the file's first chunk).
std::optional<std::pair<std::uint32_t, std::uint32_t>> png_header_size(const std::vector<char>& bytes) {
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24)
        return std::nullopt;
    const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return std::nullopt;
    auto be32 = [&](int at) {
        return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 |
               std::uint32_t{head[at + 2]} << 8 | std::uint32_t{head[at + 3]};
    };
    return std::pair{be32(16), be32(20)};
}

// The whole file, read at once; false when it cannot be read.
bool read_file(const std::filesystem::path& file, std::vector<char>& out) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    // SDL reads from memory of at most INT_MAX bytes; no picture file comes near that.
    if (size < 0 || size > INT_MAX)
        return false;
    try {
        out.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return false;
    }
    in.seekg(0);
    return static_cast<bool>(in.read(out.data(), size));
}

// The R, G, B, A bytes of `count` pixels as ARGB8888 words.
void rgba_to_argb(const std::uint8_t* from, std::uint32_t* to, int count) {
    if constexpr (std::endian::native == std::endian::little) {
        // Read as a word the bytes are 0xAABBGGRR: red and blue trade places. Four pixels at a
        // time in a vector register (GCC's and Clang's vector types: SSE2 on x86-64).
        using Four = std::uint32_t __attribute__((vector_size(16)));
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            Four p;
            std::memcpy(&p, from + 4 * i, sizeof p);
            p = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
            std::memcpy(to + i, &p, sizeof p);
        }
        for (; i < count; ++i) {
            std::uint32_t p;
            std::memcpy(&p, from + 4 * i, 4);
            to[i] = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
        }
    } else {
        for (int i = 0; i < count; ++i) {
            const std::uint8_t* q = from + 4 * i;
            to[i] = std::uint32_t{q[3]} << 24 | std::uint32_t{q[0]} << 16 | std::uint32_t{q[1]} << 8 | q[2];
        }
    }
}

// Makes sure SDL_image's PNG decoder is set up before any thread decodes with it.
void init_png_once() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG); });
}

// Each file in turn, on the calling thread.
class InlineDecoder : public PictureDecoder {
  public:
    std::vector<DecodedPicture> decode(const std::vector<std::filesystem::path>& files) override {
        std::vector<DecodedPicture> out;
        out.reserve(files.size());
        for (const auto& file : files)
            out.push_back(decode_picture_file(file));
        return out;
    }
};

#ifndef __EMSCRIPTEN__
// A batch's files shared out between a few worker threads and the calling thread, which also
// decodes while it waits. The workers start with the first batch of more than one file and
// sleep between batches.
class ThreadedDecoder : public PictureDecoder {
  public:
    explicit ThreadedDecoder(unsigned workers)
        : m_workers(workers) {}

    ~ThreadedDecoder() override {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

    std::vector<DecodedPicture> decode(const std::vector<std::filesystem::path>& files) override {
        std::vector<DecodedPicture> out(files.size());
        if (files.size() < 2 || m_workers == 0) {
            for (std::size_t i = 0; i < files.size(); ++i)
                out[i] = decode_picture_file(files[i]);
            return out;
        }
        start_threads();
        {
            std::lock_guard lock(m_mutex);
            m_files = &files;
            m_out = &out;
            m_next = 0;
            m_left = files.size();
            ++m_batch;
        }
        m_wake.notify_all();
        work();
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&] { return m_left == 0 && m_busy == 0; });
        m_files = nullptr;
        m_out = nullptr;
        return out;
    }

  private:
    void start_threads() {
        if (!m_threads.empty())
            return;
        for (unsigned i = 0; i < m_workers; ++i)
            m_threads.emplace_back([this] { run(); });
    }

    void run() {
        std::uint64_t seen = 0;
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [&] { return m_stop || m_batch != seen; });
            if (m_stop) {
                // What SDL keeps for this thread (the text of its last error) goes with it.
                SDL_TLSCleanup();
                return;
            }
            seen = m_batch;
            ++m_busy;
            lock.unlock();
            work();
            lock.lock();
            --m_busy;
            if (m_left == 0 && m_busy == 0)
                m_done.notify_all();
        }
    }

    // Takes files of the batch until none are left.
    void work() {
        while (true) {
            std::size_t i;
            {
                std::lock_guard lock(m_mutex);
                if (!m_files || m_next >= m_files->size())
                    return;
                i = m_next++;
            }
            DecodedPicture picture = decode_picture_file((*m_files)[i]);
            std::lock_guard lock(m_mutex);
            (*m_out)[i] = std::move(picture);
            --m_left;
        }
    }

    const unsigned m_workers;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    bool m_stop = false;
    std::uint64_t m_batch = 0;
    const std::vector<std::filesystem::path>* m_files = nullptr;
    std::vector<DecodedPicture>* m_out = nullptr;
    std::size_t m_next = 0, m_left = 0;
    unsigned m_busy = 0;
};
#endif

#ifndef __EMSCRIPTEN__
// libpng reads straight into the picture's own pixels: no second surface, and no memory cleared
// first. Between setjmp() and the end of the reading only plain
// data lives here, since libpng's errors jump back over it.
struct PngRead {
    const std::vector<char>* bytes = nullptr;
    std::size_t at = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_uint_32 width = 0, height = 0;
    void* pixels = nullptr; // width * height ARGB8888 words, SDL_malloc'd
    png_bytep* rows = nullptr;
    // A palette picture's colours as ARGB8888 words, by index (what libpng's own expansion
    // gives: black past the palette's end, opaque past its alpha's).
    std::uint32_t colours[256] = {};
    char error[200] = "";
};

void png_read_bytes(png_structp png, png_bytep out, png_size_t count) {
    auto* r = static_cast<PngRead*>(png_get_io_ptr(png));
    if (count > r->bytes->size() - r->at)
        png_error(png, "the file ends inside the picture");
    std::memcpy(out, r->bytes->data() + r->at, count);
    r->at += count;
}

void png_fail(png_structp png, png_const_charp message) {
    auto* r = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(r->error, sizeof r->error, "%s", message);
    png_longjmp(png, 1);
}

void png_warn(png_structp, png_const_charp) {}

// Each of `count` palette indices as its colour. The indices may lie in the same memory as the
// colours written, ahead of them (a row read into the end of its own pixels): each group of four
// is read before its colours are written.
void look_up(const std::uint8_t* indices, const std::uint32_t* colours, std::uint32_t* out,
             std::size_t count) {
    std::size_t x = 0;
    for (; x + 4 <= count; x += 4) {
        std::uint8_t four[4];
        std::memcpy(four, indices + x, 4);
        out[x] = colours[four[0]];
        out[x + 1] = colours[four[1]];
        out[x + 2] = colours[four[2]];
        out[x + 3] = colours[four[3]];
    }
    for (; x < count; ++x)
        out[x] = colours[indices[x]];
}

enum class PngOutcome { Read, Failed, TooLarge, NotMine };

// Read: r.pixels holds the picture. Failed: r.error says why. TooLarge: r.width and r.height say
// how large. NotMine: a kind that SDL_image gives a colour key or a grey palette (a single
// transparent colour, a grey picture), which it decodes itself, so every picture keeps the
// pixels it has always had.
PngOutcome read_png(PngRead& r) {
    if (setjmp(png_jmpbuf(r.png)))
        return PngOutcome::Failed;
    png_set_read_fn(r.png, &r, png_read_bytes);
    png_read_info(r.png, r.info);
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(r.png, r.info, &r.width, &r.height, &depth, &colour, &interlace, nullptr, nullptr);
    if (r.width > max_picture_side || r.height > max_picture_side)
        return PngOutcome::TooLarge;
    if (colour != PNG_COLOR_TYPE_RGB && colour != PNG_COLOR_TYPE_RGB_ALPHA &&
        colour != PNG_COLOR_TYPE_PALETTE)
        return PngOutcome::NotMine;
    if (png_get_valid(r.png, r.info, PNG_INFO_tRNS)) {
        if (colour != PNG_COLOR_TYPE_PALETTE)
            return PngOutcome::NotMine;
        // A palette whose entries are all opaque but one fully transparent one is a colour key.
        png_bytep alpha = nullptr;
        int count = 0;
        png_get_tRNS(r.png, r.info, &alpha, &count, nullptr);
        int transparent = 0, partial = 0;
        for (int i = 0; i < count; ++i) {
            transparent += alpha[i] == 0;
            partial += alpha[i] != 0 && alpha[i] != 255;
        }
        if (partial == 0 && transparent <= 1)
            return PngOutcome::NotMine;
    }
    const bool palette = colour == PNG_COLOR_TYPE_PALETTE;
    if (palette) {
        // A palette picture is read as one index a byte and each index looked up in its colours,
        // where libpng would expand it a byte at a time and the bytes would then be swapped.
        png_colorp entries = nullptr;
        int count = 0;
        if (!png_get_PLTE(r.png, r.info, &entries, &count))
            png_error(r.png, "no palette");
        png_bytep alpha = nullptr;
        int alphas = 0;
        if (png_get_valid(r.png, r.info, PNG_INFO_tRNS))
            png_get_tRNS(r.png, r.info, &alpha, &alphas, nullptr);
        for (int i = 0; i < 256; ++i) {
            const png_color c = i < count ? entries[i] : png_color{0, 0, 0};
            const std::uint32_t a = i < alphas ? alpha[i] : 0xffu;
            r.colours[i] = a << 24 | std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
        }
    } else {
        // To 8-bit R, G, B, A, as SDL_image decodes it (swapped to the renderer's order below).
        png_set_strip_16(r.png);
        png_set_filler(r.png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_packing(r.png);
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    const std::size_t row_bytes = static_cast<std::size_t>(r.width) * (palette ? 1 : 4);
    if (png_get_rowbytes(r.png, r.info) != row_bytes)
        png_error(r.png, "unexpected row size");
    r.pixels = PixelPool::instance().take(static_cast<std::size_t>(r.width) * r.height * 4);
    r.rows = static_cast<png_bytep*>(SDL_malloc(sizeof(png_bytep) * r.height));
    if (!r.pixels || !r.rows)
        png_error(r.png, "out of memory");
    // A palette row's indices go at the end of the row's pixels, which its colours then fill from
    // the start: a pixel is written only over indices already looked up.
    for (png_uint_32 y = 0; y < r.height; ++y)
        r.rows[y] = static_cast<png_bytep>(r.pixels) + static_cast<std::size_t>(y) * r.width * 4 +
                    (palette ? static_cast<std::size_t>(r.width) * 3 : 0);
    png_read_image(r.png, r.rows);
    png_read_end(r.png, nullptr);
    // R, G, B, A to the renderer's order, here where the rows are still in the cache (libpng's own
    // swap is a pass a byte at a time).
    const std::size_t width = r.width;
    for (png_uint_32 y = 0; y < r.height; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<png_bytep>(r.pixels) + y * width * 4);
        if (palette)
            look_up(r.rows[y], r.colours, out, width);
        else
            rgba_to_argb(r.rows[y], out, static_cast<int>(width));
    }
    return PngOutcome::Read;
}

// The PNG decoded by libpng; nothing when it is a kind left to SDL_image.
std::optional<DecodedPicture> decode_png(const std::vector<char>& bytes, const std::filesystem::path& file) {
    PngRead r;
    r.bytes = &bytes;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, png_fail, png_warn);
    r.info = r.png ? png_create_info_struct(r.png) : nullptr;
    const PngOutcome outcome = r.info ? read_png(r) : PngOutcome::Failed;
    png_destroy_read_struct(r.png ? &r.png : nullptr, r.info ? &r.info : nullptr, nullptr);
    SDL_free(r.rows);
    const std::size_t size = static_cast<std::size_t>(r.width) * r.height * 4;
    if (outcome != PngOutcome::Read) {
        PixelPool::instance().give_back(r.pixels, size);
        if (outcome == PngOutcome::NotMine)
            return std::nullopt;
        if (outcome == PngOutcome::TooLarge)
            return refused(too_large(file, r.width, r.height));
        return refused("sprite: cannot decode " + file.string() + " (" +
                       (r.error[0] ? r.error : "out of memory") + ")");
    }
    DecodedPicture out;
    out.pixels.reset(
        SDL_CreateRGBSurfaceWithFormatFrom(r.pixels, static_cast<int>(r.width), static_cast<int>(r.height),
                                           32, static_cast<int>(r.width * 4), SDL_PIXELFORMAT_ARGB8888));
    if (!out.pixels) {
        PixelPool::instance().give_back(r.pixels, size);
        return refused("sprite: cannot decode " + file.string() + " (" + SDL_GetError() + ")");
    }
    out.pixels->userdata = new PixelOwner{nullptr, r.pixels, size};
    return out;
}
#endif

} // namespace

void free_picture(SDL_Surface* pixels) {
    if (!pixels)
        return;
    auto* owner = static_cast<PixelOwner*>(pixels->userdata);
    SDL_FreeSurface(pixels);
    delete owner;
}

void DecodedPicture::FreeSurface::operator()(SDL_Surface* s) const {
    free_picture(s);
}

std::optional<std::pair<int, int>> png_file_size(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> head(24);
    if (!in || !in.read(head.data(), static_cast<std::streamsize>(head.size())))
        return std::nullopt;
    const auto size = png_header_size(head);
    if (!size || size->first == 0 || size->second == 0 || size->first > max_picture_side ||
        size->second > max_picture_side)
        return std::nullopt;
    return std::pair{static_cast<int>(size->first), static_cast<int>(size->second)};
}

DecodedPicture picture_from_rgba(const std::uint8_t* rgba, int width, int height, std::size_t pitch,
                                 const std::filesystem::path& file) {
    if (width <= 0 || height <= 0)
        return refused("sprite: " + file.string() + " has no pixels");
    if (static_cast<std::uint32_t>(width) > max_picture_side ||
        static_cast<std::uint32_t>(height) > max_picture_side)
        return refused(
            too_large(file, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)));
    DecodedPicture out;
    out.pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out.pixels)
        return refused("sprite: cannot convert " + file.string() + " (" + SDL_GetError() + ")");
    SDL_Surface* s = out.pixels.get();
    for (int y = 0; y < height; ++y)
        rgba_to_argb(rgba + y * pitch,
                     reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch),
                     width);
    return out;
}

DecodedPicture picture_from_surface(SDL_Surface* surface, const std::filesystem::path& file) {
    std::unique_ptr<SDL_Surface, DecodedPicture::FreeSurface> taken(surface);
    if (static_cast<std::uint32_t>(surface->w) > max_picture_side ||
        static_cast<std::uint32_t>(surface->h) > max_picture_side)
        return refused(
            too_large(file, static_cast<std::uint32_t>(surface->w), static_cast<std::uint32_t>(surface->h)));
    // One pixel format for every picture, with alpha, so textures are made the same way.
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        DecodedPicture out;
        out.pixels = std::move(taken);
        return out;
    }
    // The common case of a PNG with alpha (and of a palette with transparency, which the decoder
    // expands to it): byte for byte what a conversion gives, swapped in place in one pass, and
    // named ARGB8888 by a second surface over the same pixels, which keeps the first.
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_MUSTLOCK(surface)) {
        auto* bytes = static_cast<std::uint8_t*>(surface->pixels);
        for (int y = 0; y < surface->h; ++y)
            rgba_to_argb(bytes + y * surface->pitch,
                         reinterpret_cast<std::uint32_t*>(bytes + y * surface->pitch), surface->w);
        DecodedPicture out;
        out.pixels.reset(SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32,
                                                            surface->pitch, SDL_PIXELFORMAT_ARGB8888));
        if (!out.pixels)
            return refused("sprite: cannot convert " + file.string() + " (" + SDL_GetError() + ")");
        out.pixels->userdata = new PixelOwner{taken.release(), nullptr, 0};
        return out;
    }
    DecodedPicture out;
    out.pixels.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!out.pixels)
        return refused("sprite: cannot convert " + file.string() + " (" + SDL_GetError() + ")");
    return out;
}

DecodedPicture decode_picture_file(const std::filesystem::path& file) {
    std::vector<char> bytes;
    if (!read_file(file, bytes))
        return refused("sprite: cannot decode " + file.string() + " (cannot read the file)");
    // Only PNG pictures are decoded: the app ships nothing else, and each other format the
    // decoders know would be one more way for a small file to claim a huge picture. A small
    // file may hold a huge picture (a 249 KB PNG of 16000x16000 decodes to 1 GB): the header is
    // looked at first and such a picture is never decoded.
    const auto size = png_header_size(bytes);
    if (!size)
        return refused("sprite: cannot decode " + file.string() + " (not a PNG picture: it holds " +
                       kind_of_bytes(bytes) + ")");
    if (size->first > max_picture_side || size->second > max_picture_side)
        return refused(too_large(file, size->first, size->second));
    if (size->first == 0 || size->second == 0)
        return refused("sprite: " + file.string() + " has no pixels");
#ifndef __EMSCRIPTEN__
    if (std::optional<DecodedPicture> picture = decode_png(bytes, file))
        return std::move(*picture);
#endif
    SDL_Surface* loaded = nullptr;
    {
        // SDL_image sets up a format's decoder on its first use, in state it does not guard:
        // one picture at a time goes through it (the PNGs above are decoded in parallel).
        // Never destroyed: a worker may still be decoding while the process exits.
        static auto* const sdl_image = new std::mutex;
        std::lock_guard lock(*sdl_image);
        SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        loaded = in ? IMG_LoadTyped_RW(in, 1, "PNG") : nullptr;
    }
    if (!loaded)
        return refused("sprite: cannot decode " + file.string() + " (" + IMG_GetError() + ")");
    return picture_from_surface(loaded, file);
}

std::unique_ptr<PictureDecoder> make_inline_picture_decoder() {
    init_png_once();
    return std::make_unique<InlineDecoder>();
}

std::unique_ptr<PictureDecoder> make_picture_decoder() {
    init_png_once();
#ifdef __EMSCRIPTEN__
    // A page has no threads (they would need cross-origin isolation a plain static host does
    // not give): each picture is decoded in turn.
    return std::make_unique<InlineDecoder>();
#else
    // The calling thread decodes too; a few workers beside it are enough for a grid of pictures.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::make_unique<ThreadedDecoder>(std::min(cores - 1, 3u));
#endif
}

} // namespace engine
