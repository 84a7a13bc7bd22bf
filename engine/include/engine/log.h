#pragma once
#include <string_view>

namespace engine::log {

// Writes one message as one line to standard error and to the log file, if one is open.
// The message is written exactly as given: no level, no prefix, no time stamp.
void write(std::string_view message);

// Writes the message unless one with the same key was written before in this run: a fault met
// again and again (a missing picture, a file that does not decode) is told once.
void write_once(std::string_view key, std::string_view message);

} // namespace engine::log
