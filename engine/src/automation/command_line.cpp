/*
 * Turns one line of automation input into a name, the remainder as text and the remainder cut into
 * arguments, and converts argument text to numbers. Parsing trims the line, ends the name at the
 * first white space, then derives both forms of the remainder from the same trimmed text. The
 * number parsers accept a text only when all of it was consumed.
 */
#include "automation/command_line.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine::automation {
namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_space(s.back()))
        s.remove_suffix(1);
    return s;
}

std::vector<std::string> split(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && is_space(s[i]))
            ++i;
        std::size_t j = i;
        while (j < s.size() && !is_space(s[j]))
            ++j;
        if (j > i)
            out.emplace_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

} // namespace

std::optional<CommandLine> parse_command_line(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() == '#')
        return std::nullopt;
    CommandLine command;
    std::size_t end = 0;
    while (end < line.size() && !is_space(line[end]))
        ++end;
    command.name = std::string(line.substr(0, end));
    const std::string_view rest = trim(line.substr(end));
    command.rest = std::string(rest);
    // A lone quote is too short to be a string, hence the size check. Parsing here reports bad
    // JSON without throwing, so "a" "b" keeps its quotes in rest.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
        const auto decoded = nlohmann::json::parse(rest, nullptr, false);
        if (decoded.is_string())
            command.rest = decoded.get<std::string>();
    }
    // Splits the undecoded text: for "a b" in quotes, rest becomes a b while args holds "a and b".
    command.args = split(rest);
    return command;
}

bool parse_int(std::string_view text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // For 12x the conversion stops at the x with out already set to 12, so out means nothing
    // unless the result is true.
    return !text.empty() && ec == std::errc{} && ptr == end;
}

namespace {

// A plain decimal number: an optional sign, digits with at most one point, and an optional
// exponent. Hexadecimal ("0x10"), "inf" and "nan", which strtod also takes, are not numbers here.
bool is_decimal(std::string_view text) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits on both sides of the point count together, so 5. and .5 pass while a lone point or
    // sign fails.
    if (mantissa == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == text.size();
}

} // namespace

bool parse_number(std::string_view text, double& out) {
    if (!is_decimal(text))
        return false;
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    // 1e999 is well-formed but overflows to infinity, so the finite check rejects it.
    return end == copy.c_str() + copy.size() && std::isfinite(out);
}

} // namespace engine::automation
