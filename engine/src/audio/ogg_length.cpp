#include "audio/ogg_length.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace engine::audio {

namespace {

constexpr std::size_t page_header_size = 27;

std::uint32_t read_u32(const unsigned char* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

std::uint64_t read_u64(const unsigned char* p) {
    return std::uint64_t{read_u32(p)} | std::uint64_t{read_u32(p + 4)} << 32;
}

// The page checksum: CRC-32 with polynomial 0x04c11db7, unreflected, starting from 0, over the
// whole page with its checksum field taken as zero.
const std::array<std::uint32_t, 256>& crc_table() {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    return table;
}

struct Page {
    std::uint8_t flags = 0;
    std::uint64_t granule = 0;
    std::uint32_t serial = 0;
    const unsigned char* body = nullptr;
    std::size_t body_size = 0;
    std::size_t first_packet_size = 0; // up to the first lacing value below 255
    std::size_t size = 0;              // header and body
};

// The page starting at `at`, if a whole page is there (and its checksum is right, when asked).
std::optional<Page> page_at(const unsigned char* data, std::size_t size, std::size_t at, bool check_crc) {
    if (at > size || size - at < page_header_size)
        return std::nullopt;
    const unsigned char* p = data + at;
    if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0)
        return std::nullopt;
    const std::size_t segments = p[26];
    if (size - at < page_header_size + segments)
        return std::nullopt;
    std::size_t body = 0, first_packet = 0;
    bool first_done = false;
    for (std::size_t i = 0; i < segments; ++i) {
        body += p[page_header_size + i];
        if (!first_done) {
            first_packet += p[page_header_size + i];
            first_done = p[page_header_size + i] < 255;
        }
    }
    const std::size_t length = page_header_size + segments + body;
    if (size - at < length)
        return std::nullopt;
    if (check_crc) {
        const auto& table = crc_table();
        std::uint32_t crc = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint8_t byte = (i >= 22 && i < 26) ? 0 : p[i];
            crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
        }
        if (crc != read_u32(p + 22))
            return std::nullopt;
    }
    Page page;
    page.flags = p[5];
    page.granule = read_u64(p + 6);
    page.serial = read_u32(p + 14);
    page.body = p + page_header_size + segments;
    page.body_size = body;
    page.first_packet_size = first_packet;
    page.size = length;
    return page;
}

} // namespace

std::optional<double> ogg_vorbis_length(const unsigned char* data, std::size_t size) {
    constexpr std::uint8_t begins_stream = 0x02;
    const auto first = page_at(data, size, 0, true);
    if (!first || !(first->flags & begins_stream))
        return std::nullopt;
    // The identification header: type 1, "vorbis", version 0, channels, rate, three bitrates,
    // the block sizes and the framing bit; 30 bytes, alone on the first page.
    const unsigned char* id = first->body;
    if (first->first_packet_size != 30 || first->body_size != 30 || id[0] != 1 ||
        std::memcmp(id + 1, "vorbis", 6) != 0 || read_u32(id + 7) != 0 || id[11] == 0 || !(id[29] & 1))
        return std::nullopt;
    const std::uint32_t rate = read_u32(id + 12);
    if (rate == 0)
        return std::nullopt;

    // Page by page to the end (headers only, a few dozen pages for a long sound): the last page
    // on which a packet ends carries the number of samples up to there. Anything but one stream
    // of whole pages up to the end of the file is left to the decoder.
    constexpr std::uint64_t no_packet_ends = ~std::uint64_t{0};
    std::optional<std::size_t> last;
    for (std::size_t at = first->size; at < size;) {
        const auto page = page_at(data, size, at, false);
        if (!page || (page->flags & begins_stream) || page->serial != first->serial)
            return std::nullopt; // damaged or cut short, or another stream chained or woven in
        if (page->granule != no_packet_ends)
            last = at;
        at += page->size;
    }
    const auto page = last ? page_at(data, size, *last, true) : std::nullopt;
    if (!page || page->granule > (std::uint64_t{1} << 53))
        return std::nullopt;
    return static_cast<double>(page->granule) / rate;
}

std::optional<std::string> ogg_damage(const unsigned char* data, std::size_t size) {
    constexpr std::uint8_t ends_stream = 0x04;
    if (size < 4 || std::memcmp(data, "OggS", 4) != 0)
        return std::nullopt;
    std::uint8_t last_flags = 0;
    for (std::size_t at = 0; at < size;) {
        if (const auto page = page_at(data, size, at, true)) {
            last_flags = page->flags;
            at += page->size;
            continue;
        }
        // Why the page is not whole: its header or body runs past the end, its checksum is
        // wrong, or there is no page here at all.
        if (size - at < 4 || std::memcmp(data + at, "OggS", 4) != 0)
            return size - at < 4 ? std::string("cut short")
                                 : std::string("not a page where one should start");
        return page_at(data, size, at, false) ? std::string("a page's checksum is wrong")
                                              : std::string("cut short");
    }
    if (!(last_flags & ends_stream))
        return std::string("cut short: no page ends the stream");
    return std::nullopt;
}

} // namespace engine::audio
