#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::automation {

// One automation command as typed: its name, the rest of the line (paths and file names may
// hold spaces, so commands that take one read the rest whole), and the rest split at spaces.
struct CommandLine {
    std::string name;
    std::string rest;
    std::vector<std::string> args;
};

// Nullopt for a line without a command: blank, or a comment starting with '#'. A rest that is
// a JSON string ("\"Canvas/Name \"") is decoded, so names with outer spaces can be given.
std::optional<CommandLine> parse_command_line(std::string_view line);

// Whole-text number parsers: false unless the text is exactly one number (for doubles, a finite
// decimal number: no hexadecimal, "inf" or "nan").
bool parse_int(std::string_view text, long long& out);
bool parse_number(std::string_view text, double& out);

} // namespace engine::automation
