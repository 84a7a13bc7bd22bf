// Reachable and readable: every screen and panel of the real app, at 720x1280 and 540x960, walked
// headless through its automation. Every tap target is at least 48 dp on both sides (or has that
// much room around it), every text stands out from what is drawn behind it, and right and wrong
// answers are told apart by more than colour. The colours come from the dump (what the frame
// draws) and are checked again against the pixels of a screenshot.
//
// Contrast is WCAG's ratio of relative luminances: at least 4.5:1, or 3:1 for large text. Large
// is at least 24 dp, or 18.66 dp in bold, a dp being 1/360 of the screen's width (the app's
// canvas is 720 units wide, so 48 and 37.33 of its units).
#include "app_steps.h"
#include "driver.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#ifdef FLASHCARDS_BINARY

namespace {

using e2e::answer;
using e2e::app_config;
using e2e::ok;
using e2e::root_named;
using nlohmann::json;

struct Rgb {
    int r = 0, g = 0, b = 0, a = 255;
    int distance(const Rgb& o) const {
        return std::max({std::abs(r - o.r), std::abs(g - o.g), std::abs(b - o.b)});
    }
};

Rgb parse_colour(const std::string& hex) {
    Rgb c;
    unsigned r = 0, g = 0, b = 0, a = 255;
    if (hex.size() == 9)
        std::sscanf(hex.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a);
    else
        std::sscanf(hex.c_str(), "#%02x%02x%02x", &r, &g, &b);
    c.r = static_cast<int>(r);
    c.g = static_cast<int>(g);
    c.b = static_cast<int>(b);
    c.a = static_cast<int>(a);
    return c;
}

std::string colour_text(const Rgb& c) {
    char s[8];
    std::snprintf(s, sizeof s, "#%02X%02X%02X", c.r, c.g, c.b);
    return s;
}

double luminance(const Rgb& c) {
    const auto lin = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrast(const Rgb& a, const Rgb& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A colour with its alpha drawn over an opaque one.
Rgb over(const Rgb& top, const Rgb& below) {
    const double a = top.a / 255.0;
    const auto mix = [a](int t, int b) { return static_cast<int>(std::lround(t * a + b * (1 - a))); };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 255};
}

// A screenshot's pixels, decoded from the PNG the app wrote.
struct Picture {
    int w = 0, h = 0;
    std::vector<Rgb> px;
    const Rgb& at(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
};

Picture load_png(const std::string& file) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        ADD_FAILURE() << file << ": " << IMG_GetError();
        return p;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) {
        ADD_FAILURE() << file << ": " << SDL_GetError();
        return p;
    }
    p.w = s->w;
    p.h = s->h;
    p.px.resize(static_cast<std::size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < p.w; ++x)
            p.px[static_cast<std::size_t>(y) * p.w + x] = {row[4 * x], row[4 * x + 1], row[4 * x + 2], 255};
    }
    SDL_FreeSurface(s);
    return p;
}

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    bool overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};
Box box_of(const json& r) {
    return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

void collect(const json& node, std::vector<const json*>& out) {
    out.push_back(&node);
    for (const json& child : node.at("children"))
        collect(child, out);
}

bool has_component(const json& node, const char* type) {
    const json& c = node.at("components");
    return std::find(c.begin(), c.end(), type) != c.end();
}

// What the text at `node` looks like in the screenshot: its background is the colour most of the
// pixels of its line box have, its ink the pixel furthest from that.
struct Seen {
    Rgb background, ink;
};
Seen seen_in(const Picture& shot, const Box& b) {
    std::map<std::uint32_t, int> counts;
    const int x0 = std::max(0, static_cast<int>(std::ceil(b.x))),
              y0 = std::max(0, static_cast<int>(std::ceil(b.y)));
    const int x1 = std::min(shot.w, static_cast<int>(b.x + b.w)),
              y1 = std::min(shot.h, static_cast<int>(b.y + b.h));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb& c = shot.at(x, y);
            ++counts[static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b)];
        }
    Seen s;
    if (counts.empty())
        return s;
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    s.background = {static_cast<int>(most->first >> 16), static_cast<int>(most->first >> 8 & 255),
                    static_cast<int>(most->first & 255)};
    s.ink = s.background;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (shot.at(x, y).distance(s.background) > s.ink.distance(s.background))
                s.ink = shot.at(x, y);
    return s;
}

// Checks what one screen shows: the sizes of its tap targets and the contrast of its texts.
// Returns how many texts were checked.
int check_screen(e2e::Driver& app, const std::string& name, int width) {
    SCOPED_TRACE(name + " at width " + std::to_string(width));
    // Kept for a person to look at when asked for.
    const char* keep = std::getenv("E2E_SNAPSHOTS");
    const std::string file =
        ((keep ? std::filesystem::path(keep) : app.folder()) / (name + "_" + std::to_string(width) + ".png"))
            .string();
    ok(app, "screenshot " + file);
    const json dump = ok(app, "dump");
    const Picture shot = load_png(file);
    const double dp = width / 360.0;
    const double target = 48 * dp - 0.05;

    std::vector<const json*> nodes;
    for (const json& root : dump.at("objects"))
        collect(root, nodes);
    std::vector<std::pair<const json*, Box>> targets;
    for (const json* n : nodes)
        if (n->value("active", false) && has_component(*n, "Button"))
            targets.push_back({n, box_of(n->at("rect"))});

    for (const auto& [node, r] : targets) {
        if (r.w >= target && r.h >= target)
            continue;
        // Smaller than that, it needs the room around it: a 48 dp square on its centre
        // touches no other target.
        const Box room{r.x + r.w / 2 - target / 2, r.y + r.h / 2 - target / 2, target, target};
        for (const auto& [other, o] : targets)
            EXPECT_FALSE(other != node && room.overlaps(o))
                << node->at("path") << " is " << r.w << "x" << r.h << " px with " << other->at("path")
                << " within 48 dp";
    }

    int texts = 0;
    for (const json* n : nodes) {
        // A text under a panel's backdrop or an overlay is not meant to be read while it is open.
        if (!n->value("active", false) || !n->contains("text_color") || n->value("text", "").empty() ||
            n->value("covered", false))
            continue;
        ++texts;
        const std::string what = n->at("path").get<std::string>() + " '" + n->value("text", "") + "'";
        const Rgb background = parse_colour(n->at("background").get<std::string>());
        const Rgb text = over(parse_colour(n->at("text_color").get<std::string>()), background);
        const double size_dp = n->at("text_px").get<double>() / dp;
        const bool large = size_dp >= 24.0 || (n->at("bold").get<bool>() && size_dp >= 18.66);
        const double needed = large ? 3.0 : 4.5;
        const double ratio = contrast(text, background);
        EXPECT_GE(ratio, needed) << what << ": " << colour_text(text) << " on " << colour_text(background)
                                 << ", " << size_dp << " dp" << (n->at("bold").get<bool>() ? " bold" : "");

        // The screenshot shows the same: the background the dump names, and letters that reach
        // (nearly) the text's colour.
        const Seen seen = seen_in(shot, box_of(n->at("text_rect")));
        EXPECT_LE(seen.background.distance(background), 2)
            << what << ": the dump says " << colour_text(background) << ", the screenshot shows "
            << colour_text(seen.background);
        EXPECT_LE(seen.ink.distance(text), 40) << what << ": drawn in " << colour_text(text)
                                               << ", the darkest/lightest pixel is " << colour_text(seen.ink);
        EXPECT_GE(contrast(seen.ink, seen.background), needed) << what << " in the screenshot";
    }
    return texts;
}

const json* node_at(const json& dump, const std::string& path) {
    return e2e::find_in_dump(dump, path);
}

// The fill and label colours of the quiz's answer buttons, in order.
std::vector<std::string> answer_looks(const json& dump) {
    std::vector<std::string> looks;
    if (const json* answers = node_at(dump, "Canvas/Answers"))
        for (const json& b : answers->at("children")) {
            std::string look = b.value("fill", "?");
            for (const json& c : b.at("children"))
                look += " " + c.value("text_color", "");
            looks.push_back(look);
        }
    return looks;
}

std::string quiz_word(const json& dump) {
    const std::string picture = e2e::sprite_at(dump, "Canvas/Card/ImgQuiz");
    return picture.substr(picture.rfind('/') + 1);
}

std::string size_arg(int width) {
    return width == 720 ? "720x1280" : "540x960";
}

class AppAccess : public ::testing::TestWithParam<int> {};

TEST_P(AppAccess, EveryScreenAndPanelIsReachableAndReadable) {
    const int width = GetParam();
    e2e::Driver app(app_config("all", {"--size", size_arg(width)}));
    ok(app, "frames 2");
    ok(app, "wait 1.2"); // the banner and the full-screen ads have loaded
    int texts = 0;
    ASSERT_NE(root_named(ok(app, "dump"), "AdBanner"), nullptr);
    texts += check_screen(app, "home", width);
    // The switches off: white with dark words.
    ok(app, "tap Canvas/Header/BtnMusic");
    ok(app, "tap Canvas/Header/BtnEffects");
    ok(app, "wait 0.5");
    EXPECT_EQ(e2e::text_at(ok(app, "dump"), "Canvas/Header/BtnMusic/State"), "OFF");
    texts += check_screen(app, "home_switches_off", width);
    ok(app, "tap Canvas/Header/BtnMusic");
    ok(app, "tap Canvas/Header/BtnEffects");

    ok(app, "tap Canvas/ButtonBar/BtnCredits");
    ok(app, "wait 1");
    ASSERT_NE(root_named(ok(app, "dump"), "UICredits"), nullptr);
    texts += check_screen(app, "credits", width);
    ok(app, "tap UICredits/Panel/BtnCloseMenu");
    ok(app, "wait 1");

    // The grown-ups' progress view, behind a hold and the gate, and its question before a reset.
    e2e::open_progress(app);
    texts += check_screen(app, "progress", width);
    ok(app, "tap UIProgress/Panel/BtnReset");
    ok(app, "frames 2");
    texts += check_screen(app, "progress_reset", width);
    ok(app, "tap UIProgress/Panel/Confirm/Box/BtnResetNo");
    ok(app, "tap UIProgress/Panel/BtnClose");
    ok(app, "wait 1");

    ok(app, "tap Canvas/ButtonBar/BtnRateUs");
    ok(app, "wait 0.5");
    ASSERT_NE(root_named(ok(app, "dump"), "ParentalGate"), nullptr);
    texts += check_screen(app, "gate", width);
    // A wrong answer's pause, its countdown in the pad's place.
    ASSERT_NE(e2e::answer_gate(app, false), "");
    ok(app, "frames 2");
    texts += check_screen(app, "gate_paused", width);
    ok(app, "tap ParentalGate/Panel/BtnGateCancel");
    ok(app, "frames 2");

    ok(app, std::string("tap ") + e2e::home_tiles + "[0]");
    ok(app, "wait 0.5");
    texts += check_screen(app, "flashcards", width);
    ok(app, "set-pref KEY_RATE_US_COUNT 19");
    ok(app, std::string("tap ") + e2e::card_path + "[2]");
    ok(app, "wait 1");
    ASSERT_NE(root_named(ok(app, "dump"), "UIRateUs"), nullptr);
    texts += check_screen(app, "rate_us", width);
    ok(app, "tap UIRateUs/Panel/BtnClose");
    ok(app, "wait 1");
    // No more prompts in the way of the quiz's answers.
    ok(app, "set-pref KEY_ALREADY_RATE_US 1");

    // The first way back brings the interstitial; its close button comes after the countdown.
    ok(app, "tap Canvas/Header/BtnBack");
    ok(app, "wait 1");
    ASSERT_NE(root_named(ok(app, "dump"), "AdInterstitial"), nullptr);
    texts += check_screen(app, "interstitial_countdown", width);
    ok(app, "wait 5");
    ASSERT_NE(node_at(ok(app, "dump"), "AdInterstitial/Card/BtnCloseAd"), nullptr);
    texts += check_screen(app, "interstitial", width);
    ok(app, "tap AdInterstitial/Card/BtnCloseAd");
    ok(app, "frames 2");

    // The quiz of the occupations, whose answers have the longest words.
    ok(app, std::string("tap ") + e2e::home_tiles + "[1]");
    ok(app, "tap Canvas/ButtonBar/BtnQuiz");
    ok(app, "wait 0.5");
    json dump = ok(app, "dump");
    ASSERT_EQ(dump.value("scene", ""), "Quiz");
    texts += check_screen(app, "quiz", width);
    const std::vector<std::string> looks = answer_looks(dump);
    ASSERT_EQ(looks.size(), 4u);

    // Right and wrong: the badge says it with a mark and words as well as its colour, and the
    // answer buttons keep their colours whichever was pressed.
    std::map<bool, std::pair<std::string, std::string>> badge;
    for (const bool right : {true, false}) {
        const std::string word = quiz_word(ok(app, "dump"));
        answer(app, right);
        ok(app, "frames 1");
        dump = ok(app, "dump");
        const json* shown = node_at(dump, "Canvas/Card/Badge");
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->value("active", false));
        badge[right] = {e2e::sprite_at(dump, "Canvas/Card/Badge/Mark"),
                        e2e::text_at(dump, "Canvas/Card/Badge/TxtBadge")};
        EXPECT_EQ(answer_looks(dump), looks) << (right ? "after a right answer" : "after a wrong one");
        texts += check_screen(app, right ? "quiz_right" : "quiz_wrong", width);
        if (!right) {
            EXPECT_EQ(badge[false].second, "It was:");
            EXPECT_EQ(e2e::slug(e2e::text_at(dump, "Canvas/Card/Badge/TxtWord")), word);
            EXPECT_EQ(e2e::sprite_at(dump, "Canvas/Card/Badge/Picture/ImgCard"),
                      "Flashcards/Occupation/" + word);
        }
    }
    EXPECT_NE(badge[true].first, badge[false].first) << "a tick and a cross";
    EXPECT_NE(badge[true].second, badge[false].second);

    // The rest of the questions ("3 / 52": 50 to go).
    const std::string progress = e2e::text_at(ok(app, "dump"), "Canvas/Status/Progress/TxtProgress");
    const int questions = std::atoi(progress.substr(progress.find('/') + 1).c_str());
    ASSERT_GT(questions, 2) << progress;
    for (int i = 2; i < questions; ++i)
        answer(app, true);
    ok(app, "wait 1");
    ASSERT_NE(root_named(ok(app, "dump"), "UIQuizGameEnd"), nullptr);
    // The one missed card listed, and the practice round it opens, to its own end.
    dump = ok(app, "dump");
    ASSERT_TRUE(node_at(dump, "UIQuizGameEnd/Panel/BtnPractise") &&
                node_at(dump, "UIQuizGameEnd/Panel/BtnPractise")->value("active", false));
    texts += check_screen(app, "result", width);
    ok(app, "tap UIQuizGameEnd/Panel/BtnPractise");
    ok(app, "wait 1");
    EXPECT_EQ(e2e::text_at(ok(app, "dump"), "Canvas/Status/Progress/TxtProgress"), "1 / 1");
    texts += check_screen(app, "practice", width);
    answer(app, true);
    ok(app, "wait 1");
    ASSERT_NE(root_named(ok(app, "dump"), "UIQuizGameEnd"), nullptr);
    texts += check_screen(app, "practice_end", width);
    ok(app, "tap UIQuizGameEnd/Panel/BtnShare");
    ok(app, "wait 0.5");
    ASSERT_NE(root_named(ok(app, "dump"), "ShareSheet"), nullptr) << app.log();
    texts += check_screen(app, "share", width);
    EXPECT_GT(texts, 100) << "the walk saw the texts of every screen";
}

// Listen and find, before and after answers (the badge of a wrong one, or of a right one).
TEST_P(AppAccess, ListenAndFindIsReachableAndReadable) {
    const int width = GetParam();
    e2e::Driver app(app_config("banner", {"--size", size_arg(width)}));
    ok(app, "frames 2");
    ok(app, std::string("tap ") + e2e::home_tiles + "[6]");
    ok(app, "wait 0.5");
    ok(app, "tap Canvas/ButtonBar/BtnListen");
    ok(app, "wait 0.5");
    ASSERT_EQ(ok(app, "dump").value("scene", ""), "Listen");
    check_screen(app, "listen", width);
    ok(app, "key 1");
    ok(app, "key 2");
    ok(app, "frames 3");
    EXPECT_EQ(e2e::text_at(ok(app, "dump"), "Canvas/Status/Progress/TxtProgress"), "3 / 12");
    check_screen(app, "listen_answered", width);
}

TEST_P(AppAccess, TheSecondServicesAdIsReadableToo) {
    const int width = GetParam();
    e2e::Driver app(app_config("second", {"--size", size_arg(width)}));
    ok(app, "frames 2");
    ok(app, "wait 1.2");
    ok(app, std::string("tap ") + e2e::home_tiles + "[4]");
    ok(app, "tap Canvas/Header/BtnBack");
    ok(app, "wait 1");
    ASSERT_NE(root_named(ok(app, "dump"), "AdPlacement"), nullptr);
    check_screen(app, "placement_countdown", width);
    ok(app, "wait 5");
    ASSERT_NE(node_at(ok(app, "dump"), "AdPlacement/Card/BtnCloseAd"), nullptr);
    check_screen(app, "placement", width);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AppAccess, ::testing::Values(720, 540),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Width" + std::to_string(info.param);
                         });

} // namespace

#endif
