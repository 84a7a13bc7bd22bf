// Checks the app's content as it lies on disk: the card table has the catalogue's shape, and every
// card picture, card recording, effect and the music decode with SDL and look usable. Each failing
// check names the files at fault, so a broken asset can be found and remade.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kResources = FLASHCARDS_RESOURCES_DIR;
const std::string kCardTable = FLASHCARDS_CARD_TABLE;

constexpr int kCategoryCount = 10;
constexpr std::array<int, kCategoryCount> kCategorySizes{50, 50, 58, 48, 20, 30, 12, 20, 43, 48};
constexpr int kCardCount = 379;

constexpr int kMinPictureSide = 192;
constexpr double kMinWordSeconds = 0.2;
constexpr double kMaxWordSeconds = 3.0;
// A recording or effect whose loudest sample stays under this fraction of full scale is taken
// for silence (or for a clip that was never normalised).
constexpr double kMinPeak = 0.1;

struct Card {
    int line = 0;
    int category = -1;
    std::string folder;
    std::string word;
    std::string slug;

    std::string picture_path() const { return kResources + "/Flashcards/" + folder + "/" + slug + ".png"; }
    std::string sound_path() const { return kResources + "/Sounds/" + folder + "/" + slug + ".ogg"; }
};

struct CardTable {
    std::vector<Card> cards;
    std::vector<std::string> problems;  // Rows that could not be read, with their line numbers.
};

std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, '\t')) {
        cells.push_back(cell);
    }
    if (!line.empty() && line.back() == '\t') {
        cells.emplace_back();
    }
    return cells;
}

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
        ++number;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::vector<std::string> cells = split_tabs(line);
        if (column.empty()) {
            for (std::size_t i = 0; i < cells.size(); ++i) {
                column[cells[i]] = i;
            }
            width = cells.size();
            for (const char* name : {"category", "folder", "word", "slug"}) {
                if (column.count(name) == 0) {
                    table.problems.push_back(path + ": the header has no column " + name);
                    return table;
                }
            }
            continue;
        }
        if (cells.size() != width) {
            table.problems.push_back("line " + std::to_string(number) + ": " + std::to_string(cells.size()) +
                                     " cells, the header has " + std::to_string(width));
            continue;
        }
        Card card;
        card.line = number;
        const std::string& category = cells[column["category"]];
        const auto parsed = std::from_chars(category.data(), category.data() + category.size(), card.category);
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
    if (column.empty()) {
        table.problems.push_back(path + ": no header row");
    }
    return table;
}

const CardTable& card_table() {
    static const CardTable table = read_card_table(kCardTable);
    return table;
}

std::vector<Card> cards_of(int category) {
    std::vector<Card> cards;
    for (const Card& card : card_table().cards) {
        if (card.category == category) {
            cards.push_back(card);
        }
    }
    return cards;
}

std::string folder_of(int category) {
    const std::vector<Card> cards = cards_of(category);
    return cards.empty() ? "Category" + std::to_string(category) : cards.front().folder;
}

std::string expected_slug(const std::string& word) {
    std::string slug = word;
    for (char& c : slug) {
        c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return slug;
}

bool letters_and_single_spaces(const std::string& word) {
    if (word.empty() || word.front() == ' ' || word.back() == ' ' || word.find("  ") != std::string::npos) {
        return false;
    }
    return std::all_of(word.begin(), word.end(),
                       [](char c) { return c == ' ' || std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += "\n  " + line;
    }
    return text;
}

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
AudioSpec g_audio;
std::string g_setup_error;

class SdlEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // No sound card is needed (nor wanted) to decode the clips.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_AUDIO) != 0) {
            g_setup_error = std::string("SDL_Init: ") + SDL_GetError();
            return;
        }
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
        m_audio_open = true;
        if (Mix_QuerySpec(&g_audio.frequency, &g_audio.format, &g_audio.channels) == 0) {
            g_setup_error = std::string("Mix_QuerySpec: ") + Mix_GetError();
        } else if (g_audio.format != AUDIO_S16SYS && g_audio.format != AUDIO_F32SYS) {
            g_setup_error = "the audio device uses a sample format this check does not read";
        }
    }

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

[[maybe_unused]] ::testing::Environment* const g_sdl = ::testing::AddGlobalTestEnvironment(new SdlEnvironment);

// A decoded clip: the first channel as floats in [-1, 1].
struct Clip {
    std::vector<float> samples;
    double seconds = 0.0;
    double peak = 0.0;
};

std::optional<Clip> decode_clip(const std::string& path, std::string& error) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        error = Mix_GetError();
        return std::nullopt;
    }
    const bool floats = g_audio.format == AUDIO_F32SYS;
    const std::size_t sample_bytes = floats ? sizeof(float) : sizeof(Sint16);
    const std::size_t frame_bytes = sample_bytes * static_cast<std::size_t>(g_audio.channels);
    const std::size_t frames = chunk->alen / frame_bytes;
    Clip clip;
    clip.samples.reserve(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const Uint8* at = chunk->abuf + i * frame_bytes;
        float value = 0.0F;
        if (floats) {
            std::memcpy(&value, at, sizeof value);
        } else {
            Sint16 raw = 0;
            std::memcpy(&raw, at, sizeof raw);
            value = static_cast<float>(raw) / 32768.0F;
        }
        clip.samples.push_back(value);
        clip.peak = std::max(clip.peak, static_cast<double>(std::fabs(value)));
    }
    clip.seconds = static_cast<double>(frames) / g_audio.frequency;
    Mix_FreeChunk(chunk);
    return clip;
}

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
constexpr double kMaxFill = 0.95;

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The bounding box of the pixels that are not fully transparent; empty when none is drawn.
std::optional<Box> drawn_area(SDL_Surface* picture) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        return std::nullopt;
    }
    int left = rgba->w;
    int top = rgba->h;
    int right = -1;
    int bottom = -1;
    const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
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
    SDL_FreeSurface(rgba);
    if (right < 0) {
        return std::nullopt;
    }
    return Box{left, top, right - left + 1, bottom - top + 1};
}

// What is wrong with how a picture sits in its frame, if anything.
std::optional<std::string> padding_problem(const std::string& path) {
    SDL_Surface* picture = IMG_Load(path.c_str());
    if (picture == nullptr) {
        return path + ": does not load (" + IMG_GetError() + ")";
    }
    const int side = std::max(picture->w, picture->h);
    const std::optional<Box> area = drawn_area(picture);
    SDL_FreeSurface(picture);
    if (!area) {
        return path + ": nothing is drawn";
    }
    const double fill = static_cast<double>(std::max(area->width, area->height)) / side;
    if (fill < kMinFill || fill > kMaxFill) {
        std::ostringstream out;
        out << path << ": drawn area " << area->width << "x" << area->height << " at (" << area->left << ", "
            << area->top << ") fills " << std::lround(fill * 100) << " % of the " << side << " px frame";
        return out.str();
    }
    return std::nullopt;
}

TEST(CardTable, HasTheCatalogueShape) {
    const CardTable& table = card_table();
    ASSERT_TRUE(table.problems.empty()) << kCardTable << joined(table.problems);
    EXPECT_EQ(static_cast<int>(table.cards.size()), kCardCount);

    std::array<int, kCategoryCount> sizes{};
    std::vector<std::string> problems;
    std::map<std::string, int> category_of_folder;
    for (const Card& card : table.cards) {
        if (card.category < 0 || card.category >= kCategoryCount) {
            problems.push_back("line " + std::to_string(card.line) + ": category " + std::to_string(card.category) +
                               " is out of range");
            continue;
        }
        ++sizes[static_cast<std::size_t>(card.category)];
        const auto [it, added] = category_of_folder.emplace(card.folder, card.category);
        if (!added && it->second != card.category) {
            problems.push_back("line " + std::to_string(card.line) + ": folder " + card.folder +
                               " belongs to two categories");
        }
        if (card.folder != folder_of(card.category)) {
            problems.push_back("line " + std::to_string(card.line) + ": folder " + card.folder + " in category " +
                               std::to_string(card.category) + " whose folder is " + folder_of(card.category));
        }
    }
    EXPECT_EQ(sizes, kCategorySizes);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(CardTable, SlugsFollowTheWordsAndNoWordRepeatsInACategory) {
    std::vector<std::string> problems;
    std::map<std::pair<int, std::string>, int> first_line;
    for (const Card& card : card_table().cards) {
        const std::string where = "line " + std::to_string(card.line) + " (" + card.word + "): ";
        if (!letters_and_single_spaces(card.word)) {
            problems.push_back(where + "the word must be letters and single spaces");
        }
        if (card.slug != expected_slug(card.word)) {
            problems.push_back(where + "slug '" + card.slug + "', expected '" + expected_slug(card.word) + "'");
        }
        const auto [it, added] = first_line.emplace(std::make_pair(card.category, card.word), card.line);
        if (!added) {
            problems.push_back(where + "repeats the word of line " + std::to_string(it->second));
        }
    }
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// The drawn area is measured to the outermost pixel that is not fully clear, so a faint edge or a
// picture running into the frame's border counts in full.
TEST(CardPictures, DrawnAreaReachesTheOutermostVisiblePixel) {
    struct Case {
        const char* what;
        std::vector<std::array<int, 3>> pixels;  // x, y, alpha
        std::optional<std::array<int, 4>> area;  // left, top, width, height
    };
    const std::vector<Case> cases{
        {"nothing drawn", {}, std::nullopt},
        {"one faint pixel", {{5, 7, 1}}, std::array<int, 4>{5, 7, 1, 1}},
        {"corner to corner", {{0, 0, 255}, {15, 15, 40}}, std::array<int, 4>{0, 0, 16, 16}},
        {"a wide shape", {{2, 6, 255}, {13, 9, 255}}, std::array<int, 4>{2, 6, 12, 4}},
    };
    for (const Case& c : cases) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
        for (const auto& [x, y, alpha] : c.pixels) {
            const SDL_Rect dot{x, y, 1, 1};
            SDL_FillRect(surface, &dot, SDL_MapRGBA(surface->format, 0, 0, 0, static_cast<Uint8>(alpha)));
        }
        const std::optional<Box> area = drawn_area(surface);
        SDL_FreeSurface(surface);
        ASSERT_EQ(area.has_value(), c.area.has_value()) << c.what;
        if (area) {
            EXPECT_EQ((std::array<int, 4>{area->left, area->top, area->width, area->height}), *c.area) << c.what;
        }
    }
}

class CategoryContent : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(g_setup_error.empty()) << g_setup_error;
        m_cards = cards_of(GetParam());
        ASSERT_FALSE(m_cards.empty()) << "category " << GetParam() << " has no cards in " << kCardTable;
    }

    std::vector<Card> m_cards;
};

TEST_P(CategoryContent, PicturesDecodeSquareAndLargeEnough) {
    std::vector<std::string> bad;
    for (const Card& card : m_cards) {
        const std::string path = card.picture_path();
        SDL_Surface* picture = IMG_Load(path.c_str());
        if (picture == nullptr) {
            bad.push_back(path + ": does not load (" + IMG_GetError() + ")");
            continue;
        }
        if (picture->w != picture->h || picture->w < kMinPictureSide) {
            bad.push_back(path + ": " + std::to_string(picture->w) + "x" + std::to_string(picture->h) +
                          ", expected a square of at least " + std::to_string(kMinPictureSide) + " px");
        }
        SDL_FreeSurface(picture);
    }
    EXPECT_TRUE(bad.empty()) << bad.size() << " of " << m_cards.size() << " pictures are unusable:" << joined(bad);
}

TEST_P(CategoryContent, PicturesFillTheirFrameWithTheSamePadding) {
    std::vector<std::string> bad;
    for (const Card& card : m_cards) {
        if (const auto problem = padding_problem(card.picture_path())) {
            bad.push_back(*problem);
        }
    }
    EXPECT_TRUE(bad.empty()) << bad.size() << " of " << m_cards.size() << " pictures do not fill "
                             << kMinFill * 100 << "-" << kMaxFill * 100 << " % of their frame:" << joined(bad);
}

TEST_P(CategoryContent, NoTwoPicturesAreTheSameFile) {
    std::map<std::string, std::string> path_of_bytes;
    std::vector<std::string> same;
    for (const Card& card : m_cards) {
        const std::string path = card.picture_path();
        const std::optional<std::string> bytes = file_bytes(path);
        if (!bytes) {
            continue;  // A missing picture is reported by the decoding check.
        }
        const auto [it, added] = path_of_bytes.emplace(*bytes, path);
        if (!added) {
            same.push_back(path + " is the same file as " + it->second);
        }
    }
    EXPECT_TRUE(same.empty()) << joined(same);
}

TEST_P(CategoryContent, RecordingsDecodeAndLastLikeOneSpokenWord) {
    std::vector<std::string> bad;
    for (const Card& card : m_cards) {
        if (const auto problem = clip_problem(card.sound_path(), kMinWordSeconds, kMaxWordSeconds)) {
            bad.push_back(*problem);
        }
    }
    EXPECT_TRUE(bad.empty()) << bad.size() << " of " << m_cards.size() << " recordings are unusable:"
                             << joined(bad);
}

INSTANTIATE_TEST_SUITE_P(Categories, CategoryContent, ::testing::Range(0, kCategoryCount),
                         [](const ::testing::TestParamInfo<int>& info) { return folder_of(info.param); });

struct EffectCase {
    const char* path;  // Resource path, as the sound manager loads it.
    double min_seconds;
    double max_seconds;
};

constexpr std::array<EffectCase, 5> kEffects{{
    {"Sounds/dufus_cartoon_mallet_melody", 15.0, 300.0},
    {"Sounds/click4", 0.02, 0.2},
    {"Sounds/Correct", 0.2, 1.5},
    {"Sounds/Wrong", 0.2, 1.5},
    {"Sounds/stadium_soccer_crowd_short_cheer", 1.0, 5.0},
}};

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
    constexpr std::size_t kAround = 4;
    ASSERT_GT(samples.size(), 1000 * kAround) << path;
    std::vector<float> steps;
    steps.reserve(samples.size());
    for (std::size_t i = 1; i < samples.size(); ++i) {
        steps.push_back(std::fabs(samples[i] - samples[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    const float usual_step = steps[steps.size() * 99 / 100];

    std::vector<float> seam(samples.end() - kAround, samples.end());
    seam.insert(seam.end(), samples.begin(), samples.begin() + kAround);
    float seam_step = 0.0F;
    for (std::size_t i = 1; i < seam.size(); ++i) {
        seam_step = std::max(seam_step, std::fabs(seam[i] - seam[i - 1]));
    }
    EXPECT_LE(seam_step, usual_step) << path << ": around the seam the loop steps by " << seam_step
                                     << "; 99 in 100 steps inside it are at most " << usual_step;
}

}  // namespace
