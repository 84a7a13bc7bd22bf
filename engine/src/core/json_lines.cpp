/*
 * Finds positions in raw JSON text: the line each value starts on, the first bracket nested too
 * deep, and the line and column of an offset. The line map comes from a recursive descent in which
 * value() hands over to object() and array(), and these call it again with a longer pointer. They
 * share one cursor and one line counter, and a false result unwinds the whole walk while the
 * entries found so far stay in the map. The nesting check is a flat loop without recursion, so
 * deep input costs it no stack.
 */
#include "core/json_lines.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace engine {

namespace {

// Good for one pass: the cursor and the line only move forward. The text and the map belong to the
// caller and must outlive the scanner.
class Scanner {
  public:
    Scanner(std::string_view text, std::map<std::string, int, std::less<>>& out)
        : m_text(text)
        , m_out(out) {}

    // Leaves the cursor just past the value, with the whitespace after it unread. The depth limit
    // bounds the recursion; the document itself is at depth 0.
    bool value(const std::string& pointer, int depth) {
        skip_space();
        if (m_at >= m_text.size() || depth > 512)
            return false;
        // Recorded after the whitespace is skipped, so the line is the value's own and not its
        // key's. emplace() keeps the first entry, so a repeated key keeps the line of its first
        // value.
        m_out.emplace(pointer, m_line);
        switch (m_text[m_at]) {
        case '{':
            return object(pointer, depth);
        case '[':
            return array(pointer, depth);
        case '"': {
            // The text is not needed, but the string must be read through so that brackets and
            // commas inside it are not taken for structure.
            std::string ignored;
            return string(ignored);
        }
        default:
            // Numbers, true, false and null are not checked, only passed over up to the next
            // delimiter.
            while (m_at < m_text.size() && !is_end_of_scalar(m_text[m_at]))
                ++m_at;
            return true;
        }
    }

  private:
    static bool is_end_of_scalar(char c) {
        return c == ',' || c == ']' || c == '}' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }

    // Lines are counted only here. That is enough because JSON does not allow a raw newline inside
    // a string.
    void skip_space() {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '\n')
                ++m_line;
            else if (c != ' ' && c != '\t' && c != '\r')
                return;
            ++m_at;
        }
    }

    bool object(const std::string& pointer, int depth) {
        ++m_at; // {
        skip_space();
        if (m_at < m_text.size() && m_text[m_at] == '}') {
            ++m_at;
            return true;
        }
        while (m_at < m_text.size()) {
            skip_space();
            std::string key;
            if (!string(key))
                return false;
            skip_space();
            if (m_at >= m_text.size() || m_text[m_at] != ':')
                return false;
            ++m_at;
            // Under /objects/0, the key a/b gives the pointer /objects/0/a~1b, so a slash in a key
            // cannot pass for a level.
            if (!value(pointer + "/" + json_pointer_token(key), depth + 1))
                return false;
            skip_space();
            if (m_at >= m_text.size())
                return false;
            const char c = m_text[m_at++];
            if (c == '}')
                return true;
            if (c != ',')
                return false;
        }
        return false;
    }

    bool array(const std::string& pointer, int depth) {
        ++m_at; // [
        skip_space();
        if (m_at < m_text.size() && m_text[m_at] == ']') {
            ++m_at;
            return true;
        }
        for (std::size_t index = 0; m_at < m_text.size(); ++index) {
            if (!value(pointer + "/" + std::to_string(index), depth + 1))
                return false;
            skip_space();
            if (m_at >= m_text.size())
                return false;
            const char c = m_text[m_at++];
            if (c == ']')
                return true;
            if (c != ',')
                return false;
        }
        return false;
    }

    // Reads a string (the key names must match the parser's decoded keys).
    bool string(std::string& out) {
        if (m_at >= m_text.size() || m_text[m_at] != '"')
            return false;
        ++m_at;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"')
                return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at >= m_text.size())
                return false;
            const char e = m_text[m_at++];
            switch (e) {
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                if (m_at + 4 > m_text.size())
                    return false;
                std::uint32_t cp = 0;
                auto [end, ec] = std::from_chars(m_text.data() + m_at, m_text.data() + m_at + 4, cp, 16);
                // from_chars() stops quietly at the first character that is not a hex digit, so
                // 00g1 would pass as 0 without the check on the end.
                if (ec != std::errc() || end != m_text.data() + m_at + 4)
                    return false;
                m_at += 4;
                append_utf8(out, cp);
                break;
            }
            // Covers the quote, the backslash and the slash, which stand for themselves.
            default:
                out += e;
                break;
            }
        }
        return false;
    }

    // Surrogate pairs are rare in our files' keys; each half is kept as its own code point,
    // which only costs the line number of such a key.
    static void append_utf8(std::string& out, std::uint32_t cp) {
        // Four hex digits reach at most 0xFFFF, so three bytes are enough. For example, 0xE9
        // becomes 0xC3 0xA9.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    std::string_view m_text;
    std::map<std::string, int, std::less<>>& m_out;
    std::size_t m_at = 0;
    int m_line = 1;
};

} // namespace

std::string json_pointer_token(std::string_view key) {
    std::string out;
    // One pass over the key, so the tilde of an added ~1 is not escaped again: a/b~c becomes
    // a~1b~0c.
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::optional<std::size_t> json_nesting_beyond(std::string_view text, int max_depth) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
        case '"':
            // To the closing quote, over escaped characters.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
            break;
        case '[':
        case '{':
            // With max_depth 2, the text [[[ returns offset 2, where the depth reaches 3.
            if (++depth > max_depth)
                return i;
            break;
        case ']':
        case '}':
            // Held at zero so that stray closing brackets in malformed text do not buy extra depth
            // for what follows.
            depth = std::max(0, depth - 1);
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

std::map<std::string, int, std::less<>> json_value_lines(std::string_view text) {
    std::map<std::string, int, std::less<>> out;
    // Editors on some systems save a byte-order mark; the parser skips it, and so must we.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    Scanner scanner(text, out);
    scanner.value("", 0);
    return out;
}

int line_of_offset(std::string_view text, std::size_t offset) {
    // An offset past the end counts as the end. A newline belongs to the line it closes, since
    // only newlines before the offset are counted.
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

int column_of_offset(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    // The search starts one byte before the offset, so a newline at the offset itself does not
    // begin a new line. In ab\ncd, offset 4 finds the newline at 2, the line starts at 3 and the
    // column is 2.
    const std::size_t newline = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    // At offset 0 the search can still find a newline at 0, which is not before the offset and is
    // therefore ignored.
    const std::size_t line_start = (newline == std::string_view::npos || newline >= offset) ? 0 : newline + 1;
    return 1 + static_cast<int>(offset - line_start);
}

} // namespace engine
