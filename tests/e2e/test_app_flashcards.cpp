// The flashcards screen, the rate-us prompt and the ads of the real app, driven headless through
// its automation commands as a user would: tiles, card taps and their sounds, the prompt on the
// twentieth tap, the full-screen ads on the way back, the banner, and scrolling a long grid.
#include "app_steps.h"
#include "driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#ifdef FLASHCARDS_BINARY

namespace {

using e2e::app_config;
using e2e::card_path;
using e2e::content_path;
using e2e::home_tiles;
using e2e::label_in;
using e2e::ok;
using e2e::root_named;
using e2e::roots_named;
using e2e::sprite_in;
using nlohmann::json;

// A rectangle as the dump gives it: left, top, width, height in window pixels, with y growing
// downwards. The banner test depends on that when it takes y + h as the bottom edge.
struct Box {
    double x, y, w, h;
    // The comparisons are strict, so boxes that merely touch do not overlap: one spanning y 0 to
    // 100 and one starting at y 100 are clear of each other.
    bool overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    // Gives the part of this box that lies inside o. When they are apart the size is held at zero
    // instead of going negative: x 0, w 10 clipped to x 20, w 5 has left 20, right 10 and so width
    // 0. The result still has a position, so callers must check its size before using it.
    Box clipped(const Box& o) const {
        const double left = std::max(x, o.x), top = std::max(y, o.y);
        const double right = std::min(x + w, o.x + o.w), bottom = std::min(y + h, o.y + o.h);
        return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
    }
};
// A node without a rect makes at() throw, so a wrong node ends the test instead of passing as an
// empty box.
Box box_of(const json& node) {
    const json& r = node.at("rect");
    return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

// Every active object with a Button under `node`.
void buttons(const json& node, std::vector<const json*>& out) {
    // The node itself is tested before its children. The pointers collected point into the
    // caller's dump, which has to outlive the vector.
    const auto& types = node.at("components");
    // An inactive object is left out, but the walk still goes on into its children.
    if (node.value("active", false) && std::find(types.begin(), types.end(), "Button") != types.end())
        out.push_back(&node);
    if (node.contains("children")) // by reference: the pointers must stay valid
        for (const json& child : node.at("children"))
            buttons(child, out);
}

// From the home screen into category `index`.
void open_category(e2e::Driver& app, int index) {
    // The index counts from 0 in the order of the home tiles: 0 is Animal, 2 is Food, 6 is Zodiac.
    // The app must be on the home screen with nothing covering it, or the tap lands elsewhere.
    ok(app, "tap " + std::string(home_tiles) + "[" + std::to_string(index) + "]");
    // Callers dump the new screen or tap its cards straight away, so the scene change has to be
    // finished before this returns.
    ok(app, "frames 3");
}

} // namespace

TEST(AppFlashcards, ATileTapOpensTheCategoryWithItsCardsInOrder) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    open_category(app, 2);
    // The dump stays in a variable because the nodes found below are pointers into it.
    const json dump = ok(app, "dump");
    EXPECT_EQ(dump.value("scene", ""), "Flashcards");
    const json* content = e2e::find_in_dump(dump, content_path);
    ASSERT_NE(content, nullptr);
    const json& tiles = content->at("children");
    // This has to be an ASSERT: the indexes below go up to 57, and reading past the end of a const
    // json array is undefined.
    ASSERT_EQ(tiles.size(), 58u);
    EXPECT_EQ(label_in(tiles[0]), "Bacon");
    // Candy cane comes before Candy, so the cards are not in plain alphabetical order. Sorting
    // them by label would break these two checks.
    EXPECT_EQ(label_in(tiles[5]), "Candy cane");
    EXPECT_EQ(label_in(tiles[6]), "Candy");
    EXPECT_EQ(label_in(tiles[57]), "Yogurt");
    EXPECT_EQ(sprite_in(tiles[21]), "Flashcards/Food/gingerbread-man");
    // Checking the whole grid catches a single card with a picture from another category, which
    // the sampled labels above would miss.
    for (const json& tile : tiles) {
        EXPECT_EQ(tile.at("name"), "FlashcardPreview");
        EXPECT_TRUE(sprite_in(tile).starts_with("Flashcards/Food/")) << tile.dump();
    }
    const json* title = e2e::find_in_dump(dump, "Canvas/Header/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->value("text", ""), "Food");
    EXPECT_NE(e2e::find_in_dump(dump, "Canvas/Header/BtnBack"), nullptr);
    EXPECT_NE(e2e::find_in_dump(dump, "Canvas/ButtonBar/BtnQuiz"), nullptr);
    // The home screen has this root too, so exactly one here means the change of scene neither
    // dropped the music nor started it a second time.
    EXPECT_EQ(roots_named(dump, "BGM"), 1u);
}

// The stored count is followed from 1 to 20: no prompt at 19, one at 20, and no further counting
// while the prompt covers the cards.
TEST(AppFlashcards, ACardTapPlaysAClickAndTheWordAndTheTwentiethOpensTheRateUsPrompt) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    open_category(app, 6);
    ok(app, std::string("tap ") + card_path + "[0]");
    json dump = ok(app, "dump");
    // The dump is taken right after the tap, with no frames or waits in between, so that both
    // sounds are still there to be counted.
    EXPECT_EQ(roots_named(dump, "EffectAudio"), 2u) << "the click and the word";
    // The fallback of -1 keeps a key that was never written apart from a stored 0.
    EXPECT_EQ(ok(app, "prefs").at("prefs").value("KEY_RATE_US_COUNT", -1), 1);
    EXPECT_NE(app.log().find("Rate us count1"), std::string::npos);

    // i runs from 1 to 18, which with the tap above makes 19. The remainder keeps the card index
    // between 0 and 11: i = 12 taps card 0 again and i = 18 taps card 6.
    for (int i = 1; i < 19; ++i)
        ok(app, std::string("tap ") + card_path + "[" + std::to_string(i % 12) + "]");
    ok(app, "frames 1");
    EXPECT_EQ(roots_named(ok(app, "dump"), "UIRateUs"), 0u) << "19 taps";
    // The twentieth tap. Half a second then gives the prompt time to come up before its buttons
    // are looked for.
    ok(app, std::string("tap ") + card_path + "[3]");
    ok(app, "wait 0.5");
    dump = ok(app, "dump");
    ASSERT_EQ(roots_named(dump, "UIRateUs"), 1u);
    EXPECT_NE(e2e::find_in_dump(dump, "UIRateUs/Panel/BtnClose"), nullptr);
    EXPECT_NE(e2e::find_in_dump(dump, "UIRateUs/Panel/BtnOK"), nullptr);
    EXPECT_EQ(ok(app, "prefs").at("prefs").value("KEY_RATE_US_COUNT", -1), 20);

    // The prompt takes taps meant for the cards below it.
    const json blocked = ok(app, std::string("tap ") + card_path + "[0]");
    // The reply to a tap tells what was hit, so a reply without a card's name means that the card
    // did not get it. The count staying at 20 confirms it.
    EXPECT_EQ(blocked.dump().find("FlashcardPreview"), std::string::npos) << blocked.dump();
    EXPECT_EQ(ok(app, "prefs").at("prefs").value("KEY_RATE_US_COUNT", -1), 20);

    // Escape closes it with a click, after its closing animation.
    ok(app, "wait 3");
    // The wait lets the sounds of the earlier taps run out. Without this zero, the one sound
    // expected after escape could be left over from a card.
    EXPECT_EQ(roots_named(ok(app, "dump"), "EffectAudio"), 0u);
    ok(app, "key escape");
    ok(app, "frames 2");
    dump = ok(app, "dump");
    EXPECT_EQ(roots_named(dump, "EffectAudio"), 1u);
    ok(app, "wait 0.5");
    EXPECT_EQ(roots_named(ok(app, "dump"), "UIRateUs"), 0u);
    // Closing the prompt leaves the key unset, not set to 0. The OK button is what stores a 1, as
    // the next test shows.
    EXPECT_EQ(ok(app, "prefs").at("prefs").count("KEY_ALREADY_RATE_US"), 0u);
}

// Covers the other way out of the prompt: OK stores the answer, leads to the store page through
// the gate, and ends the counting for later taps.
TEST(AppFlashcards, OkOnThePromptStoresTheAnswerAndTheCountStops) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    // Starting at 39 makes a single card tap reach 40, where the prompt comes up again as it does
    // at 20. This saves 39 taps.
    ok(app, "set-pref KEY_RATE_US_COUNT 39");
    open_category(app, 4);
    ok(app, std::string("tap ") + card_path + "[0]");
    ok(app, "wait 0.5");
    ok(app, "tap UIRateUs/Panel/BtnOK");
    // The store page waits for a grown-up, who answers the gate.
    ok(app, "frames 1");
    EXPECT_EQ(app.log().find("open url: http"), std::string::npos) << app.log();
    // The flag asks for the right sum. The returned text is empty on failure, so comparing it with
    // "" checks that there was a gate to answer.
    EXPECT_NE(e2e::answer_gate(app, true), "") << app.log();
    ok(app, "wait 0.5");
    EXPECT_NE(app.log().find("open url: https://play.google.com/store/apps/details?"), std::string::npos)
        << app.log();
    json prefs = ok(app, "prefs").at("prefs");
    EXPECT_EQ(prefs.value("KEY_ALREADY_RATE_US", -1), 1);
    EXPECT_EQ(prefs.value("KEY_RATE_US_COUNT", -1), 40);
    EXPECT_EQ(roots_named(ok(app, "dump"), "UIRateUs"), 0u);
    // With the answer stored, another card tap has to leave the count at 40 where it would
    // otherwise become 41.
    ok(app, std::string("tap ") + card_path + "[1]");
    EXPECT_EQ(ok(app, "prefs").at("prefs").value("KEY_RATE_US_COUNT", -1), 40);
}

TEST(AppFlashcards, BackShowsTheInterstitialWhoseCloseButtonComesAfterTheCountdown) {
    e2e::Driver app(app_config("all"));
    ok(app, "frames 2");
    // Tests that expect an ad let the app run for over a second after launch before they go on.
    ok(app, "wait 1.2");
    open_category(app, 0);
    ok(app, "tap Canvas/Header/BtnBack");
    ok(app, "frames 2");
    json dump = ok(app, "dump");
    EXPECT_EQ(dump.value("scene", ""), "Home");
    ASSERT_EQ(roots_named(dump, "AdInterstitial"), 1u);
    // During the countdown the button cannot be found in the dump at all. After the wait of five
    // seconds below it must be both present and active.
    EXPECT_EQ(e2e::find_in_dump(dump, "AdInterstitial/Card/BtnCloseAd"), nullptr);
    // It covers the home screen: a tap on a tile goes nowhere.
    const json blocked = ok(app, std::string("tap ") + home_tiles + "[0]");
    EXPECT_EQ(blocked.dump().find("FlashcardMenu"), std::string::npos) << blocked.dump();
    EXPECT_EQ(ok(app, "dump").value("scene", ""), "Home");

    // This wait has to outlast the countdown. A longer countdown in the app needs a longer wait
    // here and in the next test.
    ok(app, "wait 5");
    dump = ok(app, "dump");
    const json* close = e2e::find_in_dump(dump, "AdInterstitial/Card/BtnCloseAd");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->value("active", false));
    ok(app, "tap AdInterstitial/Card/BtnCloseAd");
    ok(app, "frames 2");
    dump = ok(app, "dump");
    EXPECT_EQ(roots_named(dump, "AdInterstitial"), 0u);
    // The home screen is back in charge.
    ok(app, std::string("tap ") + home_tiles + "[1]");
    ok(app, "frames 3");
    EXPECT_EQ(ok(app, "dump").value("scene", ""), "Flashcards");
}

// With this setting the way back shows AdPlacement in place of AdInterstitial, and the same
// countdown rule is tried with the back key instead of the close button.
TEST(AppFlashcards, WithOnlyTheSecondServiceBackShowsItsPlacement) {
    e2e::Driver app(app_config("second"));
    ok(app, "frames 2");
    ok(app, "wait 1.2");
    open_category(app, 5);
    ok(app, "tap Canvas/Header/BtnBack");
    ok(app, "frames 2");
    json dump = ok(app, "dump");
    EXPECT_EQ(roots_named(dump, "AdPlacement"), 1u);
    EXPECT_EQ(roots_named(dump, "AdInterstitial"), 0u);
    EXPECT_EQ(roots_named(dump, "AdBanner"), 0u) << "no banner fill";
    // The back key does nothing while the countdown runs, and closes the ad once it can be closed.
    ok(app, "key escape");
    ok(app, "frames 2");
    dump = ok(app, "dump");
    EXPECT_EQ(roots_named(dump, "AdPlacement"), 1u);
    EXPECT_EQ(dump.value("scene", ""), "Home");
    ok(app, "wait 5");
    ASSERT_NE(e2e::find_in_dump(ok(app, "dump"), "AdPlacement/Card/BtnCloseAd"), nullptr);
    // The same key that was ignored above now closes the ad, and one press closes nothing more:
    // the scene is still Home and the app still runs.
    ok(app, "key escape");
    ok(app, "frames 2");
    dump = ok(app, "dump");
    EXPECT_EQ(roots_named(dump, "AdPlacement"), 0u);
    EXPECT_EQ(dump.value("scene", ""), "Home");
    EXPECT_TRUE(app.running()) << "the back key reached the home screen";
}

TEST(AppFlashcards, TheBannerSitsAtTheBottomClearOfEveryButton) {
    // The first two sizes share the shape 9:16 at different scales, the third is taller and the
    // fourth is wider. The app is started afresh for each size.
    for (const std::string size : {"720x1280", "540x960", "720x1600", "900x1280"}) {
        e2e::Driver app(app_config("banner", {"--size", size}));
        ok(app, "frames 2");
        ok(app, "wait 1.2");
        // The size is split at the x: "720x1600" gives a width of 720 and a height of 1600.
        const int width = std::stoi(size.substr(0, size.find('x')));
        const int height = std::stoi(size.substr(size.find('x') + 1));
        // Home has to come first, because open_category reaches the second screen by tapping a
        // home tile in the same run.
        for (const std::string scene : {"Home", "Flashcards"}) {
            if (scene == "Flashcards")
                open_category(app, 2);
            const json dump = ok(app, "dump");
            EXPECT_EQ(dump.value("scene", ""), scene);
            const json* banner = root_named(dump, "AdBanner");
            ASSERT_NE(banner, nullptr) << size;
            const json* strip = e2e::find_in_dump(dump, "AdBanner/Strip");
            ASSERT_NE(strip, nullptr);
            const Box b = box_of(*strip);
            EXPECT_NEAR(b.x, 0, 1) << size;
            EXPECT_NEAR(b.w, width, 1) << size;
            EXPECT_NEAR(b.y + b.h, height, 1) << size << ": at the bottom edge";
            EXPECT_GT(b.h, 0) << size;
            std::vector<const json*> found;
            // The banner's own tree is left out, as a button inside it would count as covered by
            // the banner.
            for (const json& root : dump.at("objects"))
                if (root.at("name") != "AdBanner")
                    buttons(root, found);
            // With no buttons found the loop below would pass without checking anything.
            EXPECT_FALSE(found.empty());
            // A tile reaches the screen only where the scroll view's viewport shows it.
            const json* viewport = e2e::find_in_dump(dump, "Canvas/Scroll View/Viewport");
            ASSERT_NE(viewport, nullptr);
            for (const json* button : found) {
                // A dumped rect is not cut to the viewport. A tile at y 1050 with height 200 in a
                // viewport ending at 1100 counts only from 1050 to 1100, so a banner at 1180 does
                // not cover it.
                Box seen = box_of(*button);
                if (button->at("path").get<std::string>().starts_with("Canvas/Scroll View/Viewport/"))
                    seen = seen.clipped(box_of(*viewport));
                // The size checks are needed because a fully hidden tile keeps a position: one at
                // y 1200 clipped to a viewport ending at 1100 has height 0, yet overlaps() would
                // still report a banner spanning 1180 to 1280.
                EXPECT_FALSE(seen.w > 0 && seen.h > 0 && seen.overlaps(b))
                    << size << " " << scene << ": the banner covers " << button->at("path") << " "
                    << button->at("rect");
            }
        }
    }
}

TEST(AppFlashcards, ALongGridScrollsByDragAndATapScrollsTheLastCardIntoView) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    open_category(app, 2);
    // Takes a new dump on each call, since a dump is a snapshot and would not show the scrolling.
    auto first_tile_y = [&] {
        const json dump = ok(app, "dump");
        const json* content = e2e::find_in_dump(dump, content_path);
        return content ? box_of(content->at("children").at(0)).y : 0.0;
    };
    const double start = first_tile_y();
    // The finger moves up by 500 pixels in half a second, and the wait lets the grid come to rest.
    // The check asks for more than 400, which leaves some slack.
    ok(app, "drag 360 900 360 400 0.5");
    ok(app, "wait 1.5");
    const double dragged = first_tile_y();
    EXPECT_LT(dragged, start - 400) << "the content follows the finger up";

    // The last of the 58 cards is tapped by its path, not by a point on the screen. The reply must
    // name that very card, so a hit on a neighbour fails.
    const json tap = ok(app, std::string("tap ") + card_path + "[57]");
    EXPECT_NE(tap.dump().find("FlashcardPreview[57]"), std::string::npos) << tap.dump();
    const json dump = ok(app, "dump");
    EXPECT_EQ(roots_named(dump, "EffectAudio"), 2u);
    const json* viewport = e2e::find_in_dump(dump, "Canvas/Scroll View/Viewport");
    const json* content = e2e::find_in_dump(dump, content_path);
    ASSERT_TRUE(viewport && content);
    const json& last = content->at("children").at(57);
    EXPECT_EQ(label_in(last), "Yogurt");
    const Box v = box_of(*viewport), t = box_of(last);
    // Both edges are checked, with one pixel of tolerance, so a card that is only partly visible
    // fails.
    EXPECT_GE(t.y, v.y - 1);
    EXPECT_LE(t.y + t.h, v.y + v.h + 1) << "Yogurt is scrolled fully into view";
    EXPECT_NE(app.log().find("Rate us count1"), std::string::npos);
}

TEST(AppFlashcards, AHeldCardLooksPressedBouncesWhenLetGoAndShowsTheSpeakerWhileItSpeaks) {
    e2e::Driver app(app_config());
    ok(app, "frames 2");
    open_category(app, 0);
    const std::string card = std::string(card_path);
    // Returns "-" when the node lacks the key and "<no path>" when the node itself is missing, so
    // a failure shows which it was. The dump must hold these flags as strings, because value()
    // throws on another type.
    const auto field = [&](const std::string& path, const char* key) {
        const json dump = ok(app, "dump");
        const json* node = e2e::find_in_dump(dump, path);
        return node ? node->value(key, std::string("-")) : std::string("<no ") + path + ">";
    };
    // A speaker missing from the dump and an inactive one both count as not shown.
    const auto speaker_shown = [&] {
        const json dump = ok(app, "dump");
        const json* node = e2e::find_in_dump(dump, card + "/Card/Speaker");
        return node && node->value("active", false);
    };
    EXPECT_EQ(field(card, "pressed"), "false");
    EXPECT_FALSE(speaker_shown());

    // Press and release are separate commands, unlike tap, so that the state of a held card can be
    // looked at in between.
    ok(app, "press " + card);
    ok(app, "frames 3");
    EXPECT_EQ(field(card, "pressed"), "true") << "held";
    EXPECT_EQ(field(card, "bounce"), "-");
    EXPECT_FALSE(speaker_shown()) << "nothing plays before the finger is lifted";
    // Letting go is what makes it a tap: the reply names the card, and the bounce and the word
    // start from here.
    EXPECT_EQ(ok(app, "release").value("tapped", ""), card);
    EXPECT_EQ(field(card, "pressed"), "false");
    EXPECT_EQ(field(card, "bounce"), "true") << "let go";
    EXPECT_TRUE(speaker_shown()) << "the word plays";
    ok(app, "wait 0.2");
    // Once the bounce is over the key is gone from the dump, so the fallback "-" is expected and
    // not "false".
    EXPECT_EQ(field(card, "bounce"), "-") << "the bounce is over within 0.2 s";
    ok(app, "wait 3");
    EXPECT_FALSE(speaker_shown()) << "the word has ended";

    // Buttons bounce too; with the effects off no word plays and no speaker shows.
    ok(app, "tap Canvas/Header/BtnBack");
    ok(app, "frames 3");
    // The effects switch is on the home screen, so the test goes back there, turns the effects off
    // and enters the category again.
    ok(app, "tap Canvas/Header/BtnEffects");
    EXPECT_EQ(field("Canvas/Header/BtnEffects", "bounce"), "true");
    ok(app, "wait 0.3");
    open_category(app, 0);
    ok(app, "tap " + card + "[1]");
    EXPECT_FALSE(speaker_shown());
}

#endif
