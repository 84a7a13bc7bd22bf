#pragma once
// The length of an Ogg Vorbis stream read from its page headers alone, without decoding it: the
// sample rate from the identification header on the first page, the sample count from the
// granule position of the last page.
#include <cstddef>
#include <optional>
#include <string>

namespace engine::audio {

// Seconds of sound in the file's bytes, or nothing when they are not one well-formed Ogg Vorbis
// stream (another format, a damaged or cut-short file, or several streams chained or
// multiplexed): then only decoding tells.
std::optional<double> ogg_vorbis_length(const unsigned char* data, std::size_t size);

// What is wrong with bytes that begin as an Ogg stream ("OggS") but are not whole: "cut short"
// (the last page runs past the end of the file, or no page ends the stream), "a page's checksum
// is wrong", "not a page where one should start". Nothing for bytes of another format or a
// whole stream (chained streams included).
std::optional<std::string> ogg_damage(const unsigned char* data, std::size_t size);

} // namespace engine::audio
