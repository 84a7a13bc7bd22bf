// Checks the app's content as it lies on disk: the card table has the catalogue's shape, and every
// card picture, card recording, effect and the music decode with SDL and look usable. Each failing
// check names the files at fault, so a broken asset can be found and remade.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Both paths come from macros set by the build. File paths are made by appending "/" and the rest,
// so the resource folder is given without a slash at its end.
const std::string kResources = FLASHCARDS_RESOURCES_DIR;
const std::string kCardTable = FLASHCARDS_CARD_TABLE;

constexpr int kCategoryCount = 10;
// The index is the category number. The sizes add up to kCardCount (50 + 50 + 58 + 48 + 20 + 30 +
// 12 + 20 + 43 + 48 = 379), so adding a card means changing both.
constexpr std::array<int, kCategoryCount> kCategorySizes{50, 50, 58, 48, 20, 30, 12, 20, 43, 48};
constexpr int kCardCount = 379;

constexpr int kMinPictureSide = 192;
// Spoken slowly enough for a child to hear it out: even a word of one syllable lasts half a second
// (a clipped or hurried one, over in a blink, is shorter).
constexpr double kMinWordSeconds = 0.5;
constexpr double kMaxWordSeconds = 3.0;
// A recording or effect whose loudest sample stays under this fraction of full scale is taken
// for silence (or for a clip that was never normalised).
constexpr double kMinPeak = 0.1;

// One row of the card table. The line number is kept so that a failing check can point at the row.
struct Card {
    int line = 0;
    int category = -1;
    std::string folder;
    std::string word;
    std::string slug;

    // Built from the folder and the slug, never from the word: folder "Animal" and slug "cow" give
    // Flashcards/Animal/cow.png below the resource folder.
    std::string picture_path() const { return kResources + "/Flashcards/" + folder + "/" + slug + ".png"; }
    // The recording has the same folder and slug as the picture, so a renamed slug needs both
    // files renamed.
    std::string sound_path() const { return kResources + "/Sounds/" + folder + "/" + slug + ".ogg"; }
};

// Rows that were read stay in cards even when others failed. Only the shape test looks at
// problems; the other tests work on whatever cards there are.
struct CardTable {
    std::vector<Card> cards;
    std::vector<std::string> problems; // Rows that could not be read, with their line numbers.
};

std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, '\t')) {
        cells.push_back(cell);
    }
    // getline yields no cell after a final tab, so "a<tab>b<tab>" would give two cells instead of
    // three, and a row whose last cell is empty would be refused for its width.
    if (!line.empty() && line.back() == '\t') {
        cells.emplace_back();
    }
    return cells;
}

// The first line that is neither empty nor a comment is the header. Cells are then found by column
// name, so the columns may stand in any order and others may be added.
CardTable read_card_table(const std::string& path) {
    CardTable table;
    std::ifstream in(path);
    if (!in) {
        table.problems.push_back("cannot open " + path);
        return table;
    }
    std::map<std::string, std::size_t> column;
    std::size_t width = 0;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines and comments are counted too, so the number matches what an editor shows.
        ++number;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::vector<std::string> cells = split_tabs(line);
        // An empty map means that the header has not been read yet; a header line that is not
        // empty always fills it.
        if (column.empty()) {
            for (std::size_t i = 0; i < cells.size(); ++i) {
                column[cells[i]] = i;
            }
            width = cells.size();
            for (const char* name : {"category", "folder", "word", "slug"}) {
                if (column.count(name) == 0) {
                    table.problems.push_back(path + ": the header has no column " + name);
                    // Without one of the four columns no row can be read, so reading ends here
                    // with a single problem instead of one for each row.
                    return table;
                }
            }
            continue;
        }
        // The cells are indexed below without a bounds check, so a row of another width has to be
        // dropped first.
        if (cells.size() != width) {
            table.problems.push_back("line " + std::to_string(number) + ": " + std::to_string(cells.size()) +
                                     " cells, the header has " + std::to_string(width));
            continue;
        }
        Card card;
        card.line = number;
        const std::string& category = cells[column["category"]];
        const auto parsed =
            std::from_chars(category.data(), category.data() + category.size(), card.category);
        // from_chars stops at the first character that is no digit, so "3x" yields 3 without an
        // error. Comparing the end pointer refuses it; an empty cell is refused by the error code.
        // Whether the number is a known category is left to the shape test.
        if (parsed.ec != std::errc() || parsed.ptr != category.data() + category.size()) {
            table.problems.push_back("line " + std::to_string(number) + ": category '" + category +
                                     "' is not a number");
            continue;
        }
        card.folder = cells[column["folder"]];
        card.word = cells[column["word"]];
        card.slug = cells[column["slug"]];
        table.cards.push_back(card);
    }
    // Reached with an empty map when the file holds nothing but blank lines and comments.
    if (column.empty()) {
        table.problems.push_back(path + ": no header row");
    }
    return table;
}

// Read on first use and kept until the program ends. The name generator of the category tests asks
// for it while the tests are being registered, before any set-up has run.
const CardTable& card_table() {
    static const CardTable table = read_card_table(kCardTable);
    return table;
}

// Returns copies in table order, and an empty list for a category without rows.
std::vector<Card> cards_of(int category) {
    std::vector<Card> cards;
    for (const Card& card : card_table().cards) {
        if (card.category == category) {
            cards.push_back(card);
        }
    }
    return cards;
}

// The first card of the category decides the folder; the shape test holds the others to it. An
// empty category still gets a name such as "Category7", because each parameterised test needs a
// unique, non-empty one, and its set-up can then report the lack of cards.
std::string folder_of(int category) {
    const std::vector<Card> cards = cards_of(category);
    return cards.empty() ? "Category" + std::to_string(category) : cards.front().folder;
}

// Every space becomes one hyphen and letters become lower case: "Ice cream" gives "ice-cream".
// Other characters pass through unchanged, so the result is only meaningful for words that
// letters_and_single_spaces accepts.
std::string expected_slug(const std::string& word) {
    std::string slug = word;
    for (char& c : slug) {
        // tolower is undefined for negative values, which a plain char can hold, hence the cast to
        // unsigned char first.
        c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return slug;
}

// Digits, hyphens and apostrophes are refused as well. Without hyphens in the words, each hyphen
// in a slug stands for exactly one space.
bool letters_and_single_spaces(const std::string& word) {
    if (word.empty() || word.front() == ' ' || word.back() == ' ' || word.find("  ") != std::string::npos) {
        return false;
    }
    return std::all_of(word.begin(), word.end(),
                       [](char c) { return c == ' ' || std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

// Every entry starts with its own line break, so the text can follow a heading directly, and an
// empty list adds nothing to it.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += "\n  " + line;
    }
    return text;
}

// No value means that the file could not be opened; an empty file gives an empty string. Binary
// mode keeps the bytes unchanged on every platform, which the comparison of pictures needs.
std::optional<std::string> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The audio device the clips are decoded for; filled once SDL_mixer is open.
struct AudioSpec {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
};
// Stays all zero until the mixer is open. decode_clip divides by a frame size made from it, so a
// test has to assert that g_setup_error is empty before it decodes anything.
AudioSpec g_audio;
// Holds the reason why the set-up stopped; empty means that SDL and its libraries are ready.
std::string g_setup_error;

// GoogleTest runs SetUp once before the first test and TearDown once after the last. A failure is
// only noted here, so tests that need no audio still run and the others report the reason
// themselves.
class SdlEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // No sound card is needed (nor wanted) to decode the clips.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_AUDIO) != 0) {
            g_setup_error = std::string("SDL_Init: ") + SDL_GetError();
            return;
        }
        // IMG_Init returns the set of formats that are ready, so the PNG bit is tested and not
        // merely a non-zero result. Mix_Init below works the same way.
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
            g_setup_error = std::string("IMG_Init: ") + IMG_GetError();
            return;
        }
        if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
            g_setup_error = std::string("Mix_Init: ") + Mix_GetError();
            return;
        }
        // The output format the engine opens, so the clips are converted exactly as in the app.
        if (Mix_OpenAudioDevice(48000, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
            g_setup_error = std::string("Mix_OpenAudio: ") + Mix_GetError();
            return;
        }
        // Set before the format is queried, so that the device is closed again even when the query
        // fails.
        m_audio_open = true;
        // decode_clip reads 16-bit integers and 32-bit floats in the machine's byte order and
        // nothing else. Another format would be misread as noise, so it counts as a failed set-up.
        if (Mix_QuerySpec(&g_audio.frequency, &g_audio.format, &g_audio.channels) == 0) {
            g_setup_error = std::string("Mix_QuerySpec: ") + Mix_GetError();
        } else if (g_audio.format != AUDIO_S16SYS && g_audio.format != AUDIO_F32SYS) {
            g_setup_error = "the audio device uses a sample format this check does not read";
        }
    }

    // Taken down in the reverse order: the device before the mixer library, and SDL itself last,
    // since the others are built on it.
    void TearDown() override {
        if (m_audio_open) {
            Mix_CloseAudio();
        }
        Mix_Quit();
        IMG_Quit();
        SDL_Quit();
    }

  private:
    bool m_audio_open = false;
};

// Runs while globals are initialised, so the environment is registered before main starts the
// tests. GoogleTest takes ownership and deletes it, and nothing else reads the pointer.
[[maybe_unused]] ::testing::Environment* const g_sdl =
    ::testing::AddGlobalTestEnvironment(new SdlEnvironment);

// A decoded clip: the first channel as floats in [-1, 1].
struct Clip {
    // One value per frame at the device's rate, not at the rate stored in the file.
    std::vector<float> samples;
    double seconds = 0.0;
    // The largest absolute sample, so a swing below zero counts like one above it.
    double peak = 0.0;
};

// Mix_LoadWAV decodes the whole file and converts it to the device's format, so all sizes below
// follow from g_audio. The error text is written only when no clip is returned.
std::optional<Clip> decode_clip(const std::string& path, std::string& error) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        error = Mix_GetError();
        return std::nullopt;
    }
    const bool floats = g_audio.format == AUDIO_F32SYS;
    const std::size_t sample_bytes = floats ? sizeof(float) : sizeof(Sint16);
    // A frame holds one sample for each channel: with two channels of 16 bits it has 4 bytes, so
    // one second at 48000 Hz takes 192000 bytes.
    const std::size_t frame_bytes = sample_bytes * static_cast<std::size_t>(g_audio.channels);
    const std::size_t frames = chunk->alen / frame_bytes;
    Clip clip;
    clip.samples.reserve(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // The start of a frame is its first channel; the other channels are skipped.
        const Uint8* at = chunk->abuf + i * frame_bytes;
        float value = 0.0F;
        if (floats) {
            std::memcpy(&value, at, sizeof value);
        } else {
            Sint16 raw = 0;
            // The buffer is made of bytes, so the sample is copied out instead of read through a
            // cast pointer, which alignment and aliasing rules could forbid.
            std::memcpy(&raw, at, sizeof raw);
            // Dividing by 32768 maps the lowest value, -32768, to exactly -1; the highest, 32767,
            // ends just below 1.
            value = static_cast<float>(raw) / 32768.0F;
        }
        clip.samples.push_back(value);
        clip.peak = std::max(clip.peak, static_cast<double>(std::fabs(value)));
    }
    clip.seconds = static_cast<double>(frames) / g_audio.frequency;
    // The samples have been copied, so the chunk can go. Each successful load has to be paired
    // with this call.
    Mix_FreeChunk(chunk);
    return clip;
}

// The precision counts significant digits, not decimals: 12.345 becomes "12.3 s" and 0.2 stays
// "0.2 s".
std::string seconds_text(double seconds) {
    std::ostringstream out;
    out.precision(3);
    out << seconds << " s";
    return out.str();
}

// Checks one clip against a length range and the silence floor; returns what is wrong, if anything.
std::optional<std::string> clip_problem(const std::string& path, double min_seconds, double max_seconds) {
    std::string error;
    const std::optional<Clip> clip = decode_clip(path, error);
    if (!clip) {
        return path + ": does not decode (" + error + ")";
    }
    // Both bounds are allowed lengths. Only the first problem is returned, in the order decoding,
    // length, silence.
    if (clip->seconds < min_seconds || clip->seconds > max_seconds) {
        return path + ": lasts " + seconds_text(clip->seconds) + ", expected " + seconds_text(min_seconds) +
               " to " + seconds_text(max_seconds);
    }
    if (clip->peak < kMinPeak) {
        return path + ": nearly silent (peak " + std::to_string(clip->peak) + ")";
    }
    return std::nullopt;
}

// The drawn part of a card picture, its non-transparent pixels, takes this share of the frame along
// its longer side: the same padding on every card, and nothing cut off by the frame's edge.
constexpr double kMinFill = 0.80;
// Both limits are inclusive. In a frame of 192 px the drawn part must span 154 to 182 px, since
// 0.80 and 0.95 of it are 153.6 and 182.4.
constexpr double kMaxFill = 0.95;

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The bounding box of the pixels that are not fully transparent; empty when none is drawn.
std::optional<Box> drawn_area(SDL_Surface* picture) {
    // This format stores red, green, blue and alpha as bytes in that order on every machine, so
    // the alpha of a pixel is at offset 3 whatever the file used.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        return std::nullopt;
    }
    // The edges start inside out, left and top beyond the picture and right and bottom before it,
    // so the first visible pixel sets all four and a right edge still at -1 means that none was
    // found.
    int left = rgba->w;
    int top = rgba->h;
    int right = -1;
    int bottom = -1;
    const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are pitch bytes apart, which may be more than four bytes per pixel times the width.
        const Uint8* row = pixels + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // The conversion made a new surface, which is freed here; the picture passed in stays with the
    // caller.
    SDL_FreeSurface(rgba);
    if (right < 0) {
        return std::nullopt;
    }
    // Both edges belong to the area, hence the + 1: columns 2 to 13 are 12 pixels wide.
    return Box{left, top, right - left + 1, bottom - top + 1};
}

// What is wrong with how a picture sits in its frame, if anything.
std::optional<std::string> padding_problem(const std::string& path) {
    SDL_Surface* picture = IMG_Load(path.c_str());
    if (picture == nullptr) {
        return path + ": does not load (" + IMG_GetError() + ")";
    }
    // Read before the picture is freed, because the share is worked out afterwards.
    const int side = std::max(picture->w, picture->h);
    const std::optional<Box> area = drawn_area(picture);
    SDL_FreeSurface(picture);
    if (!area) {
        return path + ": nothing is drawn";
    }
    // Longer side against longer side, so tall and wide drawings are judged alike: 160x90 in a 200
    // px frame fills 0.80 and just passes.
    const double fill = static_cast<double>(std::max(area->width, area->height)) / side;
    if (fill < kMinFill || fill > kMaxFill) {
        std::ostringstream out;
        out << path << ": drawn area " << area->width << "x" << area->height << " at (" << area->left << ", "
            << area->top << ") fills " << std::lround(fill * 100) << " % of the " << side << " px frame";
        return out.str();
    }
    return std::nullopt;
}

// Checks the table alone, without opening an asset. It is the only test that reports unreadable
// rows, and it stops at once if there are any, since the counts below would be wrong too.
TEST(CardTable, HasTheCatalogueShape) {
    const CardTable& table = card_table();
    ASSERT_TRUE(table.problems.empty()) << kCardTable << joined(table.problems);
    EXPECT_EQ(static_cast<int>(table.cards.size()), kCardCount);

    std::array<int, kCategoryCount> sizes{};
    std::vector<std::string> problems;
    std::map<std::string, int> category_of_folder;
    for (const Card& card : table.cards) {
        // The category is used as an index into sizes next, so a row out of range has to be left
        // out.
        if (card.category < 0 || card.category >= kCategoryCount) {
            problems.push_back("line " + std::to_string(card.line) + ": category " +
                               std::to_string(card.category) + " is out of range");
            continue;
        }
        ++sizes[static_cast<std::size_t>(card.category)];
        // emplace keeps the first category seen for a folder, so a later row with another category
        // finds a mismatch here. This catches one folder used by two categories.
        const auto [it, added] = category_of_folder.emplace(card.folder, card.category);
        if (!added && it->second != card.category) {
            problems.push_back("line " + std::to_string(card.line) + ": folder " + card.folder +
                               " belongs to two categories");
        }
        // The opposite case: one category whose rows name two folders. The map above would not
        // notice it, as each folder is then new.
        if (card.folder != folder_of(card.category)) {
            problems.push_back("line " + std::to_string(card.line) + ": folder " + card.folder +
                               " in category " + std::to_string(card.category) + " whose folder is " +
                               folder_of(card.category));
        }
    }
    EXPECT_EQ(sizes, kCategorySizes);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// The slug names the files, so it must follow from the word. Words have to be unique only within
// their category; the same word may appear in two.
TEST(CardTable, SlugsFollowTheWordsAndNoWordRepeatsInACategory) {
    std::vector<std::string> problems;
    std::map<std::pair<int, std::string>, int> first_line;
    for (const Card& card : card_table().cards) {
        const std::string where = "line " + std::to_string(card.line) + " (" + card.word + "): ";
        if (!letters_and_single_spaces(card.word)) {
            problems.push_back(where + "the word must be letters and single spaces");
        }
        if (card.slug != expected_slug(card.word)) {
            problems.push_back(where + "slug '" + card.slug + "', expected '" + expected_slug(card.word) +
                               "'");
        }
        // The first row keeps its entry, so every repeat is reported against that first line.
        const auto [it, added] = first_line.emplace(std::make_pair(card.category, card.word), card.line);
        if (!added) {
            problems.push_back(where + "repeats the word of line " + std::to_string(it->second));
        }
    }
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// A picture that is the same file as another card's, in any category, shows two words alike.
TEST(CardPictures, NoTwoCardsAnywhereShareAPictureFile) {
    // The key is the complete content of the file, not a digest, so a match means identical bytes.
    // The same image saved twice with different compression is not caught.
    std::map<std::string, std::string> path_of_bytes;
    std::vector<std::string> same;
    for (const Card& card : card_table().cards) {
        const std::string path = card.picture_path();
        const std::optional<std::string> bytes = file_bytes(path);
        if (!bytes) {
            continue; // A missing picture is reported by the decoding check.
        }
        const auto [it, added] = path_of_bytes.emplace(*bytes, path);
        if (!added) {
            same.push_back(path + " is the same file as " + it->second);
        }
    }
    EXPECT_TRUE(same.empty()) << joined(same);
}

// The drawn area is measured to the outermost pixel that is not fully clear, so a faint edge or a
// picture running into the frame's border counts in full.
TEST(CardPictures, DrawnAreaReachesTheOutermostVisiblePixel) {
    struct Case {
        // Named in every failure message, since all cases run through the same assertions.
        const char* what;
        std::vector<std::array<int, 3>> pixels; // x, y, alpha
        std::optional<std::array<int, 4>> area; // left, top, width, height
    };
    // In the last case columns 2 to 13 and rows 6 to 9 are spanned by two dots alone, giving 12 by
    // 4: the box has to reach both without a filled shape between them.
    const std::vector<Case> cases{
        {"nothing drawn", {}, std::nullopt},
        {"one faint pixel", {{5, 7, 1}}, std::array<int, 4>{5, 7, 1, 1}},
        {"corner to corner", {{0, 0, 255}, {15, 15, 40}}, std::array<int, 4>{0, 0, 16, 16}},
        {"a wide shape", {{2, 6, 255}, {13, 9, 255}}, std::array<int, 4>{2, 6, 12, 4}},
    };
    for (const Case& c : cases) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        // The background is white but fully clear, so the test fails if colour instead of alpha
        // decides what is drawn.
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
        for (const auto& [x, y, alpha] : c.pixels) {
            const SDL_Rect dot{x, y, 1, 1};
            SDL_FillRect(surface, &dot, SDL_MapRGBA(surface->format, 0, 0, 0, static_cast<Uint8>(alpha)));
        }
        const std::optional<Box> area = drawn_area(surface);
        SDL_FreeSurface(surface);
        // Asserted, because the expected area is dereferenced below once an area was found.
        ASSERT_EQ(area.has_value(), c.area.has_value()) << c.what;
        if (area) {
            EXPECT_EQ((std::array<int, 4>{area->left, area->top, area->width, area->height}), *c.area)
                << c.what;
        }
    }
}

// Runs each test below once per category. A failed assertion in SetUp skips the test's body. The
// one on empty cards matters because the bodies are loops that would pass without checking
// anything.
class CategoryContent : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(g_setup_error.empty()) << g_setup_error;
        m_cards = cards_of(GetParam());
        ASSERT_FALSE(m_cards.empty()) << "category " << GetParam() << " has no cards in " << kCardTable;
    }

    std::vector<Card> m_cards;
};

// All faulty pictures of the category are collected and reported together instead of stopping at
// the first.
TEST_P(CategoryContent, PicturesDecodeSquareAndLargeEnough) {
    std::vector<std::string> bad;
    for (const Card& card : m_cards) {
        const std::string path = card.picture_path();
        SDL_Surface* picture = IMG_Load(path.c_str());
        if (picture == nullptr) {
            bad.push_back(path + ": does not load (" + IMG_GetError() + ")");
            continue;
        }
        // Once the sides are known to be equal, checking the width covers the height as well.
        if (picture->w != picture->h || picture->w < kMinPictureSide) {
            bad.push_back(path + ": " + std::to_string(picture->w) + "x" + std::to_string(picture->h) +
                          ", expected a square of at least " + std::to_string(kMinPictureSide) + " px");
        }
        SDL_FreeSurface(picture);
    }
    EXPECT_TRUE(bad.empty()) << bad.size() << " of " << m_cards.size()
                             << " pictures are unusable:" << joined(bad);
}

TEST_P(CategoryContent, PicturesFillTheirFrameWithTheSamePadding) {
    std::vector<std::string> bad;
    for (const Card& card : m_cards) {
        if (const auto problem = padding_problem(card.picture_path())) {
            bad.push_back(*problem);
        }
    }
    EXPECT_TRUE(bad.empty()) << bad.size() << " of " << m_cards.size() << " pictures do not fill "
                             << kMinFill * 100 << "-" << kMaxFill * 100
                             << " % of their frame:" << joined(bad);
}

// A clip passes when it decodes, lasts 0.2 to 3 seconds and reaches the silence floor at least
// once.
TEST_P(CategoryContent, RecordingsDecodeAndLastLikeOneSpokenWord) {
    std::vector<std::string> bad;
    for (const Card& card : m_cards) {
        if (const auto problem = clip_problem(card.sound_path(), kMinWordSeconds, kMaxWordSeconds)) {
            bad.push_back(*problem);
        }
    }
    EXPECT_TRUE(bad.empty()) << bad.size() << " of " << m_cards.size()
                             << " recordings are unusable:" << joined(bad);
}

// The end of the range is excluded, so the categories are 0 to 9. The folder becomes part of the
// test's name, which GoogleTest limits to letters, digits and underscores; a folder name with a
// space would not work.
INSTANTIATE_TEST_SUITE_P(Categories, CategoryContent, ::testing::Range(0, kCategoryCount),
                         [](const ::testing::TestParamInfo<int>& info) { return folder_of(info.param); });

struct EffectCase {
    const char* path; // Resource path, as the sound manager loads it.
    double min_seconds;
    double max_seconds;
};

// The music has to stay first: the loop test and the loudness test recognise it by index 0.
constexpr std::array<EffectCase, 5> kEffects{{
    {"Sounds/dufus_cartoon_mallet_melody", 15.0, 300.0},
    {"Sounds/click4", 0.02, 0.2},
    {"Sounds/Correct", 0.2, 1.5},
    {"Sounds/Wrong", 0.2, 1.5},
    {"Sounds/stadium_soccer_crowd_short_cheer", 1.0, 5.0},
}};

// Unlike a word, each effect has its own length range, so a file swapped for one of a very
// different length is noticed.
TEST(Effects, EveryEffectAndTheMusicDecodeWithTheirLength) {
    ASSERT_TRUE(g_setup_error.empty()) << g_setup_error;
    std::vector<std::string> bad;
    for (const EffectCase& effect : kEffects) {
        const std::string path = kResources + "/" + effect.path + ".ogg";
        if (const auto problem = clip_problem(path, effect.min_seconds, effect.max_seconds)) {
            bad.push_back(*problem);
        }
    }
    EXPECT_TRUE(bad.empty()) << joined(bad);
}

// The music repeats without a break, so its last samples run straight into its first ones. A track
// cut off mid-note jumps there by far more than from one sample to the next inside it, and so does
// a track whose ends were faded by resampling it to the output rate: either clicks at every turn.
TEST(Effects, MusicLoopsWithoutAClickAtTheSeam) {
    ASSERT_TRUE(g_setup_error.empty()) << g_setup_error;
    const std::string path = kResources + "/" + kEffects[0].path + ".ogg";
    std::string error;
    const std::optional<Clip> music = decode_clip(path, error);
    ASSERT_TRUE(music) << path << ": " << error;
    const std::vector<float>& samples = music->samples;
    // Four samples on each side of the seam give eight samples and seven steps; the middle step is
    // the jump from the end to the start.
    constexpr std::size_t kAround = 4;
    // Makes sure that there are four samples to take at both ends and enough steps for the
    // percentile to mean something.
    ASSERT_GT(samples.size(), 1000 * kAround) << path;
    std::vector<float> steps;
    steps.reserve(samples.size());
    for (std::size_t i = 1; i < samples.size(); ++i) {
        steps.push_back(std::fabs(samples[i] - samples[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    // The step that about 99 in 100 do not exceed: of 1000 sorted steps it is the one at index
    // 990. The largest step would be a weak limit, as a single sharp attack in the music could set
    // it.
    const float usual_step = steps[steps.size() * 99 / 100];

    // The end is put before the beginning, the order in which a repeating track plays them.
    std::vector<float> seam(samples.end() - kAround, samples.end());
    seam.insert(seam.end(), samples.begin(), samples.begin() + kAround);
    float seam_step = 0.0F;
    for (std::size_t i = 1; i < seam.size(); ++i) {
        // The largest of the seven counts, so a jump right beside the seam fails like one on it.
        seam_step = std::max(seam_step, std::fabs(seam[i] - seam[i - 1]));
    }
    EXPECT_LE(seam_step, usual_step) << path << ": around the seam the loop steps by " << seam_step
                                     << "; 99 in 100 steps inside it are at most " << usual_step;
}

// ---- Loudness of the recordings, the effects and the music ----
//
// Measured as broadcasters measure it (ITU-R BS.1770): K-weighted, gated over 400 ms blocks with
// a 75 % overlap, on the clips as the mixer decodes them at 48 kHz. A clip shorter than a block is
// one block.

constexpr double kWordLoudnessSpreadDb = 2.0;
// No sample of a word or effect comes near full scale (the ceiling is -1 dB true peak; the decoder
// may overshoot it a little, a clipped clip sits at full scale).
constexpr double kMaxPeakDbfs = -0.5;
// The least and the greatest distance below the mean loudness of the words, in dB; both limits are
// allowed.
constexpr double kEffectsUnderWordsDb[2] = {3.0, 6.0};
// Holds for the music as heard, after its volume of 0.1 has taken off 20 dB.
constexpr double kMusicUnderWordsDb[2] = {10.0, 12.0};
constexpr double kMusicVolume = 0.1; // the background volume the app plays the music at
// Divided into windows of 5 ms this gives 8 levels, each over 240 samples at 48 kHz.
constexpr double kTailSeconds = 0.04;
constexpr double kTailWindowSeconds = 0.005;

// For amplitudes, where a factor of ten is 20 dB: 1.0 gives 0 and 0.1 gives -20. Silence gives
// minus infinity, which still compares correctly with every limit.
double decibels(double linear) {
    return linear > 0.0 ? 20.0 * std::log10(linear) : -HUGE_VAL;
}

// A second-order filter that remembers its last two inputs and outputs. Samples must therefore be
// passed in order, and every clip needs a fresh filter.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value is saved before the newer one overwrites it; swapping these lines would
        // lose a step of the history.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Integrated loudness in LUFS of a mono clip at 48 kHz.
double integrated_loudness(const std::vector<float>& samples) {
    // The standard's K-weighting filters at 48 kHz: a high shelf, then a high pass.
    Biquad shelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
    Biquad highpass{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    // Running totals: entry i is the sum of the first i squared samples. The energy of any block
    // is then one subtraction, although the blocks overlap.
    std::vector<double> energy(samples.size() + 1, 0.0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Each sample passes through both filters exactly once, before the blocks are formed, so
        // the filters do not start anew at each block.
        const double k = highpass(shelf(samples[i]));
        energy[i + 1] = energy[i] + k * k;
    }
    // 19200 samples are 400 ms at 48 kHz. The rate is fixed here, as it is in the filter
    // coefficients, so clips at another rate would be measured wrongly.
    const std::size_t block = std::min<std::size_t>(samples.size(), 19200);
    if (block == 0) {
        return -HUGE_VAL;
    }
    // A quarter of a block, 4800 samples, gives the overlap of 75 %. The minimum of 1 matters for
    // clips under four samples, where a step of 0 would never end the loop.
    const std::size_t step = std::max<std::size_t>(1, block / 4);
    std::vector<double> blocks;
    // Only whole blocks count: 24000 samples give blocks at 0 and 4800, and a remainder too short
    // for another is not measured.
    for (std::size_t start = 0; start + block <= samples.size(); start += step) {
        blocks.push_back((energy[start + block] - energy[start]) / static_cast<double>(block));
    }
    // The constant is the standard's offset: a mean square of 0.01 gives -20.7 LUFS.
    const auto loudness_of = [](double mean_square) { return -0.691 + 10.0 * std::log10(mean_square); };
    const auto gated_mean = [&](double gate) {
        double sum = 0.0;
        int count = 0;
        for (const double z : blocks) {
            // Zero energy is sorted out before the logarithm is taken. Blocks under the gate are
            // left out altogether, so pauses do not pull the mean down.
            if (z > 0.0 && loudness_of(z) > gate) {
                sum += z;
                ++count;
            }
        }
        return count > 0 ? sum / count : 0.0;
    };
    // The first pass drops everything at or under -70 LUFS. Its mean sets the second gate 10 dB
    // lower: if the remaining blocks average -23, only those above -33 count in the result.
    const double ungated = gated_mean(-70.0);
    if (ungated <= 0.0) {
        return -HUGE_VAL;
    }
    return loudness_of(gated_mean(loudness_of(ungated) - 10.0));
}

// One fixed decimal, so that levels line up in messages: -16.04 becomes "-16.0".
std::string db_text(double value) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    out << value;
    return out.str();
}

struct Level {
    std::string path;
    double loudness = 0.0;
    double peak_db = 0.0;
};

// Decodes and measures every card recording once; problems collects the ones that do not decode.
const std::vector<Level>& word_levels(std::vector<std::string>& problems) {
    // Decoding all recordings takes the longest, so the result is kept for the tests that share
    // it. The first call must come after the set-up has been asserted, because whatever it finds
    // is final.
    static std::vector<Level> levels;
    static std::vector<std::string> failures;
    static bool measured = false;
    if (!measured) {
        measured = true;
        for (const Card& card : card_table().cards) {
            std::string error;
            const std::optional<Clip> clip = decode_clip(card.sound_path(), error);
            if (!clip) {
                failures.push_back(card.sound_path() + ": " + error);
                continue;
            }
            levels.push_back({card.sound_path(), integrated_loudness(clip->samples), decibels(clip->peak)});
        }
    }
    // Replaces what the caller had in the list, so this function has to be called before other
    // problems are added. The failures are handed out on every call, not only on the first.
    problems = failures;
    return levels;
}

// The mean is taken over the decibel values, so each word weighs the same however loud it is.
double mean_word_loudness(const std::vector<Level>& levels) {
    double sum = 0.0;
    for (const Level& level : levels) {
        sum += level.loudness;
    }
    return levels.empty() ? -HUGE_VAL : sum / static_cast<double>(levels.size());
}

TEST(Loudness, EveryWordIsSpokenAtOneLoudness) {
    ASSERT_TRUE(g_setup_error.empty()) << g_setup_error;
    std::vector<std::string> problems;
    const std::vector<Level>& levels = word_levels(problems);
    ASSERT_TRUE(problems.empty()) << joined(problems);
    // Also guarantees that the list is not empty, as the two iterators below are dereferenced.
    ASSERT_EQ(static_cast<int>(levels.size()), kCardCount);
    const auto [quietest, loudest] = std::minmax_element(
        levels.begin(), levels.end(), [](const Level& a, const Level& b) { return a.loudness < b.loudness; });
    // Quietest against loudest, not each word against a fixed level: -17.0 and -15.2 LUFS lie 1.8
    // dB apart and pass, wherever the pair sits on the scale.
    EXPECT_LE(loudest->loudness - quietest->loudness, kWordLoudnessSpreadDb)
        << "the words range from " << db_text(quietest->loudness) << " LUFS (" << quietest->path << ") to "
        << db_text(loudest->loudness) << " LUFS (" << loudest->path << ")";
}

TEST(Loudness, NoWordOrEffectClips) {
    ASSERT_TRUE(g_setup_error.empty()) << g_setup_error;
    std::vector<std::string> problems;
    std::vector<std::string> clipped;
    // The call fills problems before the loop starts, and the effects then add theirs to the same
    // list.
    for (const Level& level : word_levels(problems)) {
        // A limit of -0.5 dBFS is a sample value of about 0.944.
        if (level.peak_db > kMaxPeakDbfs) {
            clipped.push_back(level.path + ": peak " + db_text(level.peak_db) + " dBFS");
        }
    }
    for (const EffectCase& effect : kEffects) {
        const std::string path = kResources + "/" + effect.path + ".ogg";
        std::string error;
        const std::optional<Clip> clip = decode_clip(path, error);
        if (!clip) {
            problems.push_back(path + ": " + error);
        } else if (decibels(clip->peak) > kMaxPeakDbfs) {
            clipped.push_back(path + ": peak " + db_text(decibels(clip->peak)) + " dBFS");
        }
    }
    EXPECT_TRUE(problems.empty()) << joined(problems);
    EXPECT_TRUE(clipped.empty()) << "reach full scale (over " << db_text(kMaxPeakDbfs)
                                 << " dBFS):" << joined(clipped);
}

// What is wrong with the end of a recording, if anything: over its last 40 ms the level only
// falls, to silence at the very end. A word cut off on its last sound would click.
std::optional<std::string> tail_problem(const std::string& path) {
    const auto window = static_cast<std::size_t>(kTailWindowSeconds * g_audio.frequency);
    // Rounded, because dividing the two fractions may land just under 8, and cutting that off
    // would lose a window.
    const auto windows = static_cast<std::size_t>(std::lround(kTailSeconds / kTailWindowSeconds));
    std::string error;
    const std::optional<Clip> clip = decode_clip(path, error);
    if (!clip || clip->samples.size() < window * windows) {
        return std::nullopt; // Reported by the decoding and length checks.
    }
    std::vector<double> levels;
    // Counted back from the end, so the last window finishes exactly on the last sample.
    const std::size_t first = clip->samples.size() - window * windows;
    for (std::size_t w = 0; w < windows; ++w) {
        double sum = 0.0;
        for (std::size_t i = 0; i < window; ++i) {
            const double v = clip->samples[first + w * window + i];
            sum += v * v;
        }
        // The root mean square of the window: a single sample crossing zero does not look like
        // silence.
        levels.push_back(decibels(std::sqrt(sum / static_cast<double>(window))));
    }
    std::string text;
    for (const double level : levels) {
        text += " " + db_text(level);
    }
    // The last 5 ms must lie at -60 dBFS or lower; complete silence, minus infinity, passes too.
    bool fades = levels.back() <= -60.0;
    // Each window is compared with the one before it and may be up to 1 dB louder. From -30 to
    // -29.5 still counts as falling, from -30 to -25 does not.
    for (std::size_t w = 1; w < levels.size(); ++w) {
        // Under -50 dBFS it is the codec's noise, not the word coming back.
        fades = fades && (levels[w] < -50.0 || levels[w] <= levels[w - 1] + 1.0);
    }
    if (fades) {
        return std::nullopt;
    }
    return path + ": last 40 ms in dBFS:" + text;
}

TEST(Loudness, EveryWordEndsInATailThatFadesToSilence) {
    ASSERT_TRUE(g_setup_error.empty()) << g_setup_error;
    std::vector<std::string> bad;
    for (const Card& card : card_table().cards) {
        if (const auto problem = tail_problem(card.sound_path())) {
            bad.push_back(*problem);
        }
    }
    EXPECT_TRUE(bad.empty()) << bad.size() << " recordings do not fade to silence at the end:" << joined(bad);
}

// All levels are taken relative to the mean of the words, so making every word louder requires the
// effects and the music to follow.
TEST(Loudness, EffectsAndMusicSitUnderTheWords) {
    ASSERT_TRUE(g_setup_error.empty()) << g_setup_error;
    std::vector<std::string> problems;
    const double words = mean_word_loudness(word_levels(problems));
    ASSERT_TRUE(problems.empty()) << joined(problems);
    std::vector<std::string> bad;
    for (const EffectCase& effect : kEffects) {
        const std::string path = kResources + "/" + effect.path + ".ogg";
        // Recognised by its address, which works only because the loop variable is a reference
        // into kEffects; a copy would never match.
        const bool music = &effect == &kEffects[0];
        std::string error;
        const std::optional<Clip> clip = decode_clip(path, error);
        if (!clip) {
            bad.push_back(path + ": " + error);
            continue;
        }
        // The music plays at the app's background volume; the effects at full volume, like the words.
        const double heard = integrated_loudness(clip->samples) + (music ? decibels(kMusicVolume) : 0.0);
        // Positive when the sound is quieter than the words. With words at -16 LUFS, music at -7
        // is heard at -27, which is 11 dB under and within 10 to 12.
        const double under = words - heard;
        const double* range = music ? kMusicUnderWordsDb : kEffectsUnderWordsDb;
        if (under < range[0] || under > range[1]) {
            bad.push_back(path + ": heard " + db_text(under) + " dB under the words (" + db_text(words) +
                          " LUFS), expected " + db_text(range[0]) + " to " + db_text(range[1]));
        }
    }
    EXPECT_TRUE(bad.empty()) << joined(bad);
}

// ---- The captions read aloud ----
//
// Read aloud as keyboard focus moves, in the voice and at the loudness of the words, from
// Sounds/Captions/<slug>.ogg. The captions the screens and panels carry in their files are checked
// here; those made in code (the tiles, the engine's overlays) by walking the running app (e2e).

const std::string kCaptions = kResources + "/Sounds/Captions";
// A longer text outside a button is taken for running text and needs no recording.
constexpr std::size_t kMaxHeadingWords = 4;

// "Start the Quiz!" -> "start-the-quiz", as the app names a caption's recording.
std::string caption_slug(const std::string& caption) {
    std::string slug;
    // Set by any run of other characters and written out only when another letter or digit
    // follows. "Fruit & Vegetable" therefore gets one hyphen for its three characters in between,
    // and a final "!" leaves none.
    bool gap = false;
    for (const char ch : caption) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) == 0) {
            // Stays false while the slug is empty, so that it cannot begin with a hyphen.
            gap = !slug.empty();
            continue;
        }
        if (gap) {
            slug += '-';
        }
        gap = false;
        slug += static_cast<char>(std::tolower(c));
    }
    return slug;
}

bool has_letter(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

// Depth first: the object's own texts, then each child with everything below it, in file order.
// Empty texts are passed over, and an empty result means that there is no label at all.
std::string first_label(const nlohmann::json& object) {
    for (const nlohmann::json& c : object.value("components", nlohmann::json::array())) {
        if (c.value("type", "") == "Text" && !c.value("text", "").empty()) {
            return c.value("text", "");
        }
    }
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array())) {
        if (std::string label = first_label(child); !label.empty()) {
            return label;
        }
    }
    return {};
}

// Splits at white space, so a lone sign counts as a word: "Fruit & Vegetable" has three.
std::size_t word_count(const std::string& text) {
    std::istringstream in(text);
    return static_cast<std::size_t>(std::distance(std::istream_iterator<std::string>(in), {}));
}

// The captions of a scene or template object tree: each button's caption (or its first label), and
// the short headings outside the buttons. Keyed by caption, valued by where it was found.
void collect_captions(const nlohmann::json& object, const std::string& where,
                      std::map<std::string, std::string>& found) {
    for (const nlohmann::json& c : object.value("components", nlohmann::json::array())) {
        if (c.value("type", "") == "Button") {
            const std::string caption = c.value("caption", "");
            // An explicit caption wins over the visible label. emplace keeps the first place for a
            // caption used several times, so one recording serves them all.
            found.emplace(caption.empty() ? first_label(object) : caption,
                          where + ": " + object.value("name", ""));
            // Nothing below a button is visited, otherwise its label would be collected a second
            // time as a heading.
            return;
        }
        if (c.value("type", "") == "Text" && word_count(c.value("text", "")) <= kMaxHeadingWords) {
            found.emplace(c.value("text", ""), where + ": " + object.value("name", ""));
        }
    }
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array())) {
        collect_captions(child, where, found);
    }
}

TEST(Captions, EveryCaptionOfTheScreensAndPanelsHasItsRecording) {
    std::map<std::string, std::string> found;
    // A folder that does not exist makes the iterator throw, which fails the test rather than
    // skipping the folder.
    for (const char* folder : {"Scenes", "Prefabs", "prefabs"}) {
        for (const auto& entry : std::filesystem::directory_iterator(kResources + "/" + folder)) {
            if (entry.path().extension() != ".json") {
                continue;
            }
            std::ifstream in(entry.path());
            const nlohmann::json file = nlohmann::json::parse(in);
            const std::string where = std::string(folder) + "/" + entry.path().filename().string();
            // A scene lists its roots under "objects", while a template is itself the single root
            // and is wrapped in an array so that one loop serves both.
            for (const nlohmann::json& root :
                 file.contains("objects") ? file["objects"] : nlohmann::json::array({file})) {
                collect_captions(root, where, found);
            }
        }
    }
    std::vector<std::string> missing;
    std::size_t readable = 0;
    for (const auto& [caption, where] : found) {
        if (!has_letter(caption)) {
            continue; // a sign ("X") or a number is not read aloud
        }
        ++readable;
        const std::string path = kCaptions + "/" + caption_slug(caption) + ".ogg";
        if (!std::filesystem::is_regular_file(path)) {
            missing.push_back("\"" + caption + "\" (" + where + "): no " + path);
        }
    }
    // Guards against passing on nothing: if the files were laid out differently and no caption was
    // found, the list of absent recordings would be empty too.
    EXPECT_GE(readable, 20U) << "the scene and template files were not read";
    EXPECT_TRUE(missing.empty()) << missing.size()
                                 << " captions have no recording (make assets):" << joined(missing);
}

// Puts each caption recording through the checks the words get: length, silence, fading tail, peak
// and loudness.
TEST(Captions, RecordingsSoundLikeTheWords) {
    ASSERT_TRUE(g_setup_error.empty()) << g_setup_error;
    std::vector<std::string> problems;
    const std::vector<Level>& words = word_levels(problems);
    ASSERT_TRUE(problems.empty()) << joined(problems);
    ASSERT_FALSE(words.empty());
    const auto [quietest, loudest] = std::minmax_element(
        words.begin(), words.end(), [](const Level& a, const Level& b) { return a.loudness < b.loudness; });
    // Start at the extremes of the words and are widened by each caption, so the last check covers
    // words and captions as one set.
    double low = quietest->loudness;
    double high = loudest->loudness;
    std::vector<std::string> bad;
    std::size_t count = 0;
    ASSERT_TRUE(std::filesystem::is_directory(kCaptions)) << kCaptions;
    for (const auto& entry : std::filesystem::directory_iterator(kCaptions)) {
        const std::string path = entry.path().string();
        if (entry.path().extension() != ".ogg") {
            bad.push_back(path + ": not a recording");
            continue;
        }
        ++count;
        if (const auto problem = clip_problem(path, kMinWordSeconds, kMaxWordSeconds)) {
            bad.push_back(*problem);
            // Skips the rest for a clip that does not decode. The code below dereferences its own
            // decoding of the same file without a check and relies on this.
            continue;
        }
        if (const auto problem = tail_problem(path)) {
            bad.push_back(*problem + " (does not fade to silence)");
        }
        std::string error;
        const std::optional<Clip> clip = decode_clip(path, error);
        const double loudness = integrated_loudness(clip->samples);
        low = std::min(low, loudness);
        high = std::max(high, loudness);
        if (decibels(clip->peak) > kMaxPeakDbfs) {
            bad.push_back(path + ": peak " + db_text(decibels(clip->peak)) + " dBFS");
        }
        // A single caption may lie up to 1 dB outside the range of the words: with words from
        // -17.0 to -15.5 LUFS, from -18.0 to -14.5. The total spread of 2 dB is checked after the
        // loop and can be the stricter limit.
        if (loudness < quietest->loudness - kWordLoudnessSpreadDb / 2 ||
            loudness > loudest->loudness + kWordLoudnessSpreadDb / 2) {
            bad.push_back(path + ": " + db_text(loudness) + " LUFS, the words are " +
                          db_text(quietest->loudness) + " to " + db_text(loudest->loudness));
        }
    }
    // An empty folder would pass the loop without a single check, so a minimum number of
    // recordings is required.
    EXPECT_GE(count, 20U) << "too few caption recordings in " << kCaptions;
    EXPECT_LE(high - low, kWordLoudnessSpreadDb)
        << "words and captions together range from " << db_text(low) << " to " << db_text(high) << " LUFS";
    EXPECT_TRUE(bad.empty()) << joined(bad);
}

} // namespace
