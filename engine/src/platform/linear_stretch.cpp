#include "platform/linear_stretch.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

#if defined(__SSE2__)
// SDL's stretch in its own words (SDL_stretch.c): positions in 16.16 fixed point, weights of 7
// bits, each pixel the pixels around its centre weighted and summed without rounding, then cut
// to 8 bits.
constexpr int weight_bits = 7;
constexpr int weight_one = 1 << weight_bits;

// Where the output pixels along one side sample the source: the first position, the step, and
// how many pixels at each end lie past the first or the last source pixel's centre (padding).
struct Axis {
    int start = 0, step = 0, left_pad = 0, right_pad = 0;
};

Axis axis_of(int src_n, int dst_n) {
    Axis a;
    a.step = static_cast<int>((static_cast<std::uint32_t>(src_n) << 16) / static_cast<std::uint32_t>(dst_n));
    // The first pixel's centre, rounded as SDL rounds it, less half a pixel.
    a.start = static_cast<int>((static_cast<std::int64_t>(a.step) * 0x8000 + 0x8000) >> 16) - 0x8000;
    int sum = a.start;
    for (int i = 0; i < dst_n; ++i) {
        if (sum < 0)
            ++a.left_pad;
        else if (static_cast<int>(static_cast<std::uint32_t>(sum) >> 16) > src_n - 2)
            ++a.right_pad;
        sum += a.step;
    }
    return a;
}

int frac_of(int fp) {
    return (fp >> (16 - weight_bits)) & (weight_one - 1);
}

// Each output pixel along one side as two source pixels and the weight of the second; the
// padding takes the end pixel whole.
struct Taps {
    explicit Taps(int n)
        : first(static_cast<std::size_t>(n))
        , second(first.size())
        , weight(first.size()) {}
    void set(int i, int a, int b, int w) {
        const auto at = static_cast<std::size_t>(i);
        first[at] = a;
        second[at] = b;
        weight[at] = w;
    }
    std::vector<int> first, second, weight;
};

Taps taps_of(int src_n, int dst_n) {
    const Axis a = axis_of(src_n, dst_n);
    Taps t(dst_n);
    const int middle = dst_n - a.left_pad - a.right_pad;
    int fp = a.start + a.left_pad * a.step;
    for (int i = 0; i < dst_n; ++i) {
        int first = 0, second = 0, weight = 0;
        if (i < a.left_pad) {
            second = std::min(1, src_n - 1);
        } else if (i < a.left_pad + middle) {
            first = static_cast<int>(static_cast<std::uint32_t>(fp) >> 16);
            second = first + 1;
            weight = frac_of(fp);
            fp += a.step;
        } else {
            first = std::max(0, src_n - 2);
            second = src_n - 1;
            weight = weight_one;
        }
        t.set(i, first, second, weight);
    }
    return t;
}

// The rows: SDL steps through them from the start for every row, padding rows included, and
// takes a padding row's end row alone.
Taps row_taps_of(int src_n, int dst_n) {
    const Axis a = axis_of(src_n, dst_n);
    Taps t(dst_n);
    int fp = a.start;
    for (int i = 0; i < dst_n; ++i) {
        const bool padding = i < a.left_pad || i > dst_n - 1 - a.right_pad;
        int first = 0, second = 0, weight = 0;
        if (!padding) {
            first = static_cast<int>(static_cast<std::uint32_t>(fp) >> 16);
            second = first + 1;
            weight = frac_of(fp);
        } else {
            first = second = i < a.left_pad ? 0 : src_n - 1;
        }
        t.set(i, first, second, weight);
        fp += a.step;
    }
    return t;
}
#endif

bool sdl_stretch(const std::uint32_t* src, int src_w, int src_h, int src_pitch, std::uint32_t* dst, int dst_w,
                 int dst_h, int dst_pitch) {
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(src), src_w, src_h, 32,
                                                           src_pitch, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to =
        SDL_CreateRGBSurfaceWithFormatFrom(dst, dst_w, dst_h, 32, dst_pitch, SDL_PIXELFORMAT_ARGB8888);
    const bool ok = from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    return ok;
}

} // namespace

bool stretch_linear(const std::uint32_t* src, int src_w, int src_h, int src_pitch, std::uint32_t* dst,
                    int dst_w, int dst_h, int dst_pitch) {
    if (src_w <= 0 || src_h <= 0 || dst_w <= 0 || dst_h <= 0 || src_w > 65535 || src_h > 65535 ||
        dst_w > 65535 || dst_h > 65535)
        return false;
#if defined(__SSE2__)
    // SDL's SSE2 stretch, which x86-64 always runs, sums without rounding between its passes, so
    // filtering the rows across first and then blending them gives the same integers. Other
    // processors run another stretch of SDL's, which rounds between them: that one is used as
    // it is. So are sizes whose positions would not fit SDL's 32-bit sums.
    constexpr int largest = 16384;
    if (src_w < 2 || src_w > largest || src_h > largest || dst_w > largest || dst_h > largest)
        return sdl_stretch(src, src_w, src_h, src_pitch, dst, dst_w, dst_h, dst_pitch);
    const Taps cols = taps_of(src_w, dst_w);
    const Taps rows = row_taps_of(src_h, dst_h);
    // As SDL does, each output row first blends its two source rows (four 16-bit sums a source
    // pixel), then each output pixel blends the two blended pixels around it. Every column's two
    // pixels lie side by side (the padding takes the first two or the last two, one of them at no
    // weight), so one load fetches both. Columns go four at a time, the count rounded up with
    // copies of the last column.
    const std::size_t n = static_cast<std::size_t>(dst_w);
    const std::size_t padded = (n + 3) / 4 * 4;
    std::vector<int> first(padded);
    struct Weights {
        __m128i pairs;
    };
    std::vector<Weights> col_weights(padded);
    for (std::size_t j = 0; j < padded; ++j) {
        const std::size_t c = std::min(j, n - 1);
        first[j] = 4 * cols.first[c];
        col_weights[j].pairs = _mm_set1_epi32(cols.weight[c] << 16 | (weight_one - cols.weight[c]));
    }
    const std::size_t src_n = static_cast<std::size_t>(src_w);
    std::unique_ptr<std::int16_t[]> blended(new std::int16_t[(src_n + 3) / 4 * 4 * 4]);
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < dst_h; ++i) {
        const std::size_t r = static_cast<std::size_t>(i);
        const auto row = [&](int y) {
            return reinterpret_cast<const std::uint8_t*>(src) + static_cast<std::ptrdiff_t>(y) * src_pitch;
        };
        const std::uint8_t* upper = row(rows.first[r]);
        const std::uint8_t* lower = row(rows.second[r]);
        const __m128i w_upper = _mm_set1_epi16(static_cast<short>(weight_one - rows.weight[r]));
        const __m128i w_lower = _mm_set1_epi16(static_cast<short>(rows.weight[r]));
        auto* v = reinterpret_cast<__m128i*>(blended.get());
        std::size_t x = 0;
        const auto blend_rows = [&](__m128i a, __m128i b, std::size_t at) {
            const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), w_upper),
                                             _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w_lower));
            const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), w_upper),
                                             _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), w_lower));
            _mm_storeu_si128(v + at, lo);
            _mm_storeu_si128(v + at + 1, hi);
        };
        for (; x + 4 <= src_n; x += 4)
            blend_rows(_mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + 4 * x)),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + 4 * x)), x / 2);
        if (x < src_n) {
            // The row's last pixels, read no further than the row goes.
            alignas(16) std::uint8_t a[16] = {}, b[16] = {};
            std::memcpy(a, upper + 4 * x, 4 * (src_n - x));
            std::memcpy(b, lower + 4 * x, 4 * (src_n - x));
            blend_rows(_mm_load_si128(reinterpret_cast<const __m128i*>(a)),
                       _mm_load_si128(reinterpret_cast<const __m128i*>(b)), x / 2);
        }
        const auto* sums = reinterpret_cast<const std::uint8_t*>(blended.get());
        const auto pixel = [&](std::size_t j) {
            const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 2 * first[j]));
            const __m128i pairs = _mm_unpacklo_epi16(q, _mm_srli_si128(q, 8));
            return _mm_srli_epi32(_mm_madd_epi16(pairs, col_weights[j].pairs), 2 * weight_bits);
        };
        auto* out = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(dst) +
                                                     static_cast<std::ptrdiff_t>(i) * dst_pitch);
        for (std::size_t j = 0; j < padded; j += 4) {
            const __m128i four = _mm_packus_epi16(_mm_packs_epi32(pixel(j), pixel(j + 1)),
                                                  _mm_packs_epi32(pixel(j + 2), pixel(j + 3)));
            if (j + 4 <= n) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), four);
            } else {
                alignas(16) std::uint32_t last[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(last), four);
                std::memcpy(out + j, last, (n - j) * sizeof last[0]);
            }
        }
    }
    return true;
#else
    return sdl_stretch(src, src_w, src_h, src_pitch, dst, dst_w, dst_h, dst_pitch);
#endif
}

} // namespace engine
