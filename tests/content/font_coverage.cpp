// Checks that the app's two font files can draw every character the app can show: the texts of
// the scene and template files, the string literals of the app's and the engine's code (screen
// texts, card words, share texts), the short form of LICENSES.md that the credits panel shows,
// and the card words of the card table. The fonts are a subset made by
// tools/assets/subset_fonts.py; a failure names each missing character and where it is used,
// and is mended by running `make assets` again.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The three locations come from macros that the build has to define. kResources also roots the
// font files and LICENSES.md, while kSources is used to find the code and to shorten its paths in
// messages.
const fs::path kResources = FLASHCARDS_RESOURCES_DIR;
const fs::path kSources = FLASHCARDS_SOURCE_DIR;
const fs::path kCardTable = FLASHCARDS_CARD_TABLE;
const std::vector<std::string> kFonts{"Fonts/FlashcardsSans-Regular.ttf", "Fonts/FlashcardsSans-Bold.ttf"};

// A file that cannot be opened gives an empty string and no error. For JSON the parser then
// throws, but a missing card table or licence file just adds no characters. Binary mode keeps the
// bytes as stored, so a carriage return may stay at a line's end.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Encodes one code point in one to four bytes: the lead byte carries the top bits and each
// following byte six more. U+2022 becomes E2 80 A2, from 0x2022 >> 12 = 2, then 0, then 0x22.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code points of UTF-8 text; a malformed byte comes out as U+FFFD.
std::vector<char32_t> code_points(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many bytes follow; -1 marks a byte that cannot start
        // a character, such as a stray continuation byte or 0xFF.
        const int extra = b < 0x80           ? 0
                          : (b >> 5) == 0x6  ? 1
                          : (b >> 4) == 0xE  ? 2
                          : (b >> 3) == 0x1E ? 3
                                             : -1;
        // Also catches a sequence cut off by the end of the text, so the loop below never reads
        // past it. Only one byte is skipped, so decoding resumes at the very next byte.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask shrinks with the length: 0x1F, 0x0F or 0x07 for one, two or three following
        // bytes. E2 80 A2 starts as 2, grows to 0x80 and ends as 0x2022.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The string literals of C++ source, with their escapes decoded (\uXXXX to UTF-8). Comments and
// character literals are skipped; raw strings are taken as written.
std::vector<std::string> string_literals(const std::string& src) {
    std::vector<std::string> out;
    std::size_t i = 0;
    const std::size_t n = src.size();
    while (i < n) {
        if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            if (i == std::string::npos)
                break;
        } else if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i + 2);
            if (i == std::string::npos)
                break;
            i += 2;
        } else if (src[i] == 'R' && i + 1 < n && src[i + 1] == '"' &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(src[i - 1])) || src[i - 1] == '_') ||
                    src[i - 1] == 'u' || src[i - 1] == '8' || src[i - 1] == 'L' || src[i - 1] == 'U')) {
            const std::size_t open = src.find('(', i + 2);
            if (open == std::string::npos)
                break;
            // The text between the quote and the parenthesis is the delimiter, so R"x(raw "q")x"
            // ends only at )x" and keeps its inner quotes.
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = src.find(close, open + 1);
            if (end == std::string::npos)
                break;
            out.push_back(src.substr(open + 1, end - open - 1));
            i = end + close.size();
        } else if (src[i] == '\'' || src[i] == '"') {
            // A digit separator (1'000) is no character literal.
            if (src[i] == '\'' && i > 0 && std::isxdigit(static_cast<unsigned char>(src[i - 1]))) {
                ++i;
                continue;
            }
            // Character literals go through the same loop as strings, so that '"' is consumed
            // whole and its quote does not open a string.
            const char quote = src[i++];
            std::string text;
            // A plain literal cannot run over a line end, so stopping there limits an unpaired
            // quote to its own line.
            while (i < n && src[i] != quote && src[i] != '\n') {
                if (src[i] == '\\' && i + 1 < n) {
                    const char e = src[i + 1];
                    // The length test makes sure that all four or eight digits are there before
                    // they are cut out.
                    if ((e == 'u' || e == 'U') && i + (e == 'u' ? 6 : 10) <= n) {
                        const int digits = e == 'u' ? 4 : 8;
                        append_utf8(
                            text, static_cast<char32_t>(std::stoul(src.substr(i + 2, digits), nullptr, 16)));
                        i += 2 + static_cast<std::size_t>(digits);
                        continue;
                    }
                    // An escaped quote or backslash stands for itself. Newline and tab become
                    // control characters, which the font test leaves out.
                    text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    i += 2;
                    continue;
                }
                text += src[i++];
            }
            ++i;
            if (quote == '"')
                out.push_back(text);
        } else {
            ++i;
        }
    }
    return out;
}

// Walks arrays and objects to any depth. Iterating an object yields its values, so keys are not
// collected; numbers, booleans and null add nothing.
void json_strings(const nlohmann::json& value, std::vector<std::string>& out) {
    if (value.is_string())
        out.push_back(value.get<std::string>());
    else if (value.is_structured())
        for (const auto& item : value)
            json_strings(item, out);
}

// The lines of the "Short form" section, as the credits panel shows them.
std::string licence_short_form(const std::string& markdown) {
    std::istringstream in(markdown);
    std::string line, out;
    bool inside = false;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(" \t\r");
        // A blank line is handled apart because substr would throw when given npos.
        const std::string text = first == std::string::npos ? "" : line.substr(first);
        if (text.starts_with("#")) {
            if (inside)
                break;
            inside = text.find("Short form") != std::string::npos;
            continue;
        }
        if (inside)
            out += text + "\n";
    }
    return out;
}

// Every text the app can show, each with where it comes from.
std::vector<std::pair<std::string, std::string>> shown_texts() {
    std::vector<std::pair<std::string, std::string>> texts;
    // Each folder must exist, or the iterator throws. Where file names ignore case, the last two
    // are one folder read twice, which only repeats texts.
    for (const char* folder : {"Scenes", "Prefabs", "prefabs"})
        for (const auto& entry : fs::directory_iterator(kResources / folder))
            if (entry.path().extension() == ".json") {
                std::vector<std::string> strings;
                json_strings(nlohmann::json::parse(read(entry.path())), strings);
                for (auto& s : strings)
                    texts.emplace_back(fs::relative(entry.path(), kResources).string(), std::move(s));
            }
    for (const char* folder : {"app", "engine/src"})
        for (const auto& entry : fs::recursive_directory_iterator(kSources / folder))
            if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h")
                for (auto& s : string_literals(read(entry.path())))
                    texts.emplace_back(fs::relative(entry.path(), kSources).string(), std::move(s));
    texts.emplace_back("LICENSES.md (short form)", licence_short_form(read(kResources / "LICENSES.md")));
    std::istringstream table(read(kCardTable));
    std::string row;
    while (std::getline(table, row)) {
        if (row.empty() || row.starts_with("#"))
            continue;
        // The word is the second tab-separated column: in "a\tword\tb" the tabs are at 1 and 6, so
        // four characters are taken from 2. With a single tab the rest of the row counts, and a
        // row without one is skipped.
        const auto tab = row.find('\t');
        const auto next = tab == std::string::npos ? std::string::npos : row.find('\t', tab + 1);
        if (tab != std::string::npos)
            texts.emplace_back("cards.tsv",
                               row.substr(tab + 1, next == std::string::npos ? next : next - tab - 1));
    }
    return texts;
}

// Opens both fonts for a test and owns them until it ends. GoogleTest runs TearDown even after a
// failed assertion in SetUp, so fonts opened before the failure are still closed.
class FontCoverage : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        for (const std::string& file : kFonts) {
            TTF_Font* font = TTF_OpenFont((kResources / file).c_str(), 24);
            ASSERT_NE(font, nullptr) << file << ": " << TTF_GetError();
            fonts.emplace_back(file, font);
        }
    }
    void TearDown() override {
        // Fonts have to be closed before TTF_Quit shuts the library down.
        for (auto& [file, font] : fonts)
            TTF_CloseFont(font);
        TTF_Quit();
    }
    // Filled in the order of kFonts; the file name is kept for the failure messages.
    std::vector<std::pair<std::string, TTF_Font*>> fonts;
};

} // namespace

// Covers the traps of the scanner: quotes and an apostrophe in comments, a quote as a character
// literal, a digit separator, escapes and a raw string with a delimiter.
TEST(ShownTexts, LiteralsAreReadAsTheCompilerReadsThem) {
    const std::string src =
        "// \"not this\" it's\n"
        "/* \"nor this\" */ const char c = '\"'; int n = 1'000;\n"
        "auto a = \"one \\\"two\\\"\"; auto b = \"\\u2022 dot\"; auto r = R\"x(raw \"q\")x\";\n";
    EXPECT_EQ(string_literals(src), (std::vector<std::string>{"one \"two\"", "\u2022 dot", "raw \"q\""}));
    EXPECT_EQ(code_points("A\u2022\xff"), (std::vector<char32_t>{U'A', U'\u2022', 0xFFFD}));
}

TEST_F(FontCoverage, BothFacesDrawEveryCharacterTheAppCanShow) {
    const auto texts = shown_texts();
    // Guards against a pass without substance, since with few or no texts the loops below would
    // find nothing missing.
    ASSERT_GT(texts.size(), 400u) << "the scenes, the code, the licences and the cards were all read";
    // Ordered containers keep the report stable: characters come by code point, and the place
    // named is the first in alphabetical order. U+FFFD from malformed text is kept and has to be
    // in the fonts like the rest.
    std::map<char32_t, std::set<std::string>> used; // character -> where
    for (const auto& [where, text] : texts)
        for (char32_t c : code_points(text))
            if (c >= 0x20 && c != 0x7F)
                used[c].insert(where);
    ASSERT_TRUE(used.contains(U'\u2022')) << "the credits' bullet is among the shown characters";
    for (const auto& [file, font] : fonts) {
        std::string missing;
        for (const auto& [c, where] : used)
            if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) {
                std::string ch;
                append_utf8(ch, c);
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                missing += "\n  '" + ch + "' (" + code + ") in " + *where.begin() +
                           (where.size() > 1 ? " and others" : "");
            }
        EXPECT_TRUE(missing.empty()) << file
                                     << " lacks characters the app shows; run make assets:" << missing;
        // The check can fail: the subset holds no more than the app needs.
        EXPECT_FALSE(TTF_GlyphIsProvided32(font, 0x4E2D)) << file;
        // Printable ASCII is required whether or not a text uses it.
        for (char32_t c = 0x20; c < 0x7F; ++c)
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)))
                << file << ": printable ASCII " << static_cast<int>(c);
    }
}
