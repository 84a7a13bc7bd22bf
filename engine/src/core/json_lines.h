#pragma once
// Where each value of a JSON text starts, so that errors in scene and template files can name
// the line. The parser we use keeps no positions, so the text is walked once more for them.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// JSON pointer ("" for the document, "/objects/0/name") -> 1-based line where the value starts.
// Meant for text that has already parsed; on malformed text it stops early with what it has.
std::map<std::string, int, std::less<>> json_value_lines(std::string_view text);

// The offset of the first bracket nested deeper than `max_depth` arrays and objects (strings
// are skipped), or nothing when the text keeps within it. Reads the text once, without parsing,
// so that a file of a million "[" is refused before the parser builds a million levels of it.
std::optional<std::size_t> json_nesting_beyond(std::string_view text, int max_depth);

// An object key as one token of a JSON pointer: "~" becomes "~0" and "/" becomes "~1".
std::string json_pointer_token(std::string_view key);

// 1-based line of the byte at `offset`.
int line_of_offset(std::string_view text, std::size_t offset);
// 1-based column (in bytes) of the byte at `offset` on its line.
int column_of_offset(std::string_view text, std::size_t offset);

} // namespace engine
