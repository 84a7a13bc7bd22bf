/*
 * Copies part of the screen into a block of RGB bytes and packs that block as a PNG in memory. The
 * block, m_pixels, holds rows without padding at three bytes a pixel, zero until read_pixels fills
 * them. encode_to_png lends it to SDL, whose encoder writes through VectorStream into a growing
 * vector. Failures are thrown as Error.
 */
#include "engine/capture.h"

#include "engine/error.h"
#include "platform/platform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// An SDL_RWops that appends what is written to a byte vector (SDL has no growing memory stream).
struct VectorStream {
    static SDL_RWops* make(std::vector<std::uint8_t>& out) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw)
            return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &out;
        // data2 holds the position itself, cast to a pointer, so null means 0.
        rw->hidden.unknown.data2 = nullptr;
        rw->size = [](SDL_RWops* ctx) -> Sint64 { return static_cast<Sint64>(bytes(ctx).size()); };
        rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
            Sint64 base = 0;
            if (whence == RW_SEEK_CUR)
                base = position(ctx);
            else if (whence == RW_SEEK_END)
                base = static_cast<Sint64>(bytes(ctx).size());
            const Sint64 at = base + offset;
            if (at < 0)
                return SDL_SetError("seek before the start");
            // The position may lie past the end; the next write grows the vector to reach it.
            ctx->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(at));
            return at;
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* ctx, const void* ptr, size_t size, size_t num) -> size_t {
            auto& v = bytes(ctx);
            const auto at = static_cast<std::size_t>(position(ctx));
            const std::size_t n = size * num;
            // Bytes already there are overwritten and only the lack is added: 4 bytes at position
            // 8 of a 10-byte vector make it 12.
            if (v.size() < at + n)
                v.resize(at + n);
            std::memcpy(v.data() + at, ptr, n);
            ctx->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(at + n));
            return num;
        };
        rw->close = [](SDL_RWops* ctx) -> int {
            SDL_FreeRW(ctx);
            return 0;
        };
        return rw;
    }
    static std::vector<std::uint8_t>& bytes(SDL_RWops* ctx) {
        return *static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1);
    }
    static Sint64 position(SDL_RWops* ctx) {
        return static_cast<Sint64>(reinterpret_cast<std::uintptr_t>(ctx->hidden.unknown.data2));
    }
};

} // namespace

// A negative size becomes 0, and m_pixels is sized from the clamped members, so they must be
// initialized before it.
Texture2D::Texture2D(int width, int height)
    : m_width(std::max(0, width))
    , m_height(std::max(0, height))
    , m_pixels(static_cast<std::size_t>(m_width) * m_height * 3, 0) {}

void Texture2D::read_pixels(int x, int y, int w, int h, int dest_x, int dest_y) {
    platform::Platform* p = platform::Platform::current();
    if (!p)
        throw Error("Texture2D.read_pixels: there is no screen to read from");
    // Keep the part that lies on the screen and, moved to the destination, inside the texture.
    int x0 = std::max({x, 0, x + (0 - dest_x)});
    int y0 = std::max({y, 0, y + (0 - dest_y)});
    // With x = -10, w = 50, dest_x = 0 and a texture 30 wide, x0 is 0 and x1 is min(40, screen
    // width, 20). On a screen at least 20 wide, those 20 columns land at tx = 0 + (0 - -10) = 10,
    // filling columns 10 to 29.
    int x1 = std::min({x + w, p->width(), x + (m_width - dest_x)});
    int y1 = std::min({y + h, p->height(), y + (m_height - dest_y)});
    // No overlap is not an error; the texture keeps its pixels.
    if (x1 <= x0 || y1 <= y0)
        return;
    std::vector<std::uint8_t> rows;
    if (!p->read_pixels_rgb24(x0, y0, x1 - x0, y1 - y0, rows))
        throw Error("Texture2D.read_pixels: the screen could not be read");
    const std::size_t row_bytes = static_cast<std::size_t>(x1 - x0) * 3;
    for (int row = 0; row < y1 - y0; ++row) {
        const int tx = dest_x + (x0 - x), ty = dest_y + (y0 - y) + row;
        std::memcpy(m_pixels.data() + (static_cast<std::size_t>(ty) * m_width + tx) * 3,
                    rows.data() + row * row_bytes, row_bytes);
    }
}

std::vector<std::uint8_t> Texture2D::encode_to_png() const {
    if (m_width <= 0 || m_height <= 0)
        throw Error("Texture2D.encode_to_png: the texture is empty");
    // The surface borrows m_pixels without a copy, so it must not outlive the texture.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(m_pixels.data()), m_width, m_height, 24,
                                           m_width * 3, SDL_PIXELFORMAT_RGB24);
    if (!surface)
        throw Error(std::string("Texture2D.encode_to_png: ") + SDL_GetError());
    std::vector<std::uint8_t> out;
    SDL_RWops* rw = VectorStream::make(out);
    // The 1 has the encoder close rw, which frees the stream but leaves out intact.
    const int result = rw ? IMG_SavePNG_RW(surface, rw, 1) : -1;
    SDL_FreeSurface(surface);
    if (result != 0)
        throw Error(std::string("Texture2D.encode_to_png: ") + IMG_GetError());
    return out;
}

void destroy(std::unique_ptr<Texture2D>& texture) {
    texture.reset();
}

} // namespace engine
