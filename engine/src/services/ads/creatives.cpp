// The local layer's test creatives, drawn with the engine's own UI components.
#include "core/animator_controller.h"
#include "engine/anim.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "input_state.h"
#include "services/ads/ad_layer.h"
#include "services/overlay_builder.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine::ads::detail {
namespace {

using overlay::add_box;
using overlay::add_child;
using overlay::add_label;

// Above the app's panels (10) and the share sheet (900) for full-screen ads; the banner sits
// above the panels but below the share sheet, as a system sheet would cover it.
constexpr int kBannerSortOrder = 800;
constexpr int kFullScreenSortOrder = 1000;
// Where the test banner leads, as a real banner leads to its advertiser's page.
constexpr const char* kBannerClickThrough = "https://example.com/";

using namespace overlay::palette;
// Alpha 0xF0 is 240 of 255, so about 6% of what lies below shows through.
constexpr Color dim = with_alpha(dark, 0xF0);

// Full-screen ads pop in.
const nlohmann::json& pop_in() {
    // Built once and shared by every card. The card grows from 85% to full size in 0.25 s and is
    // fully opaque by 0.15 s; without looping, it pops only once.
    static const nlohmann::json controller = {{"entry", "Open"},
                                              {"clips",
                                               {{"Open",
                                                 {{"length", 0.25},
                                                  {"loop", false},
                                                  {"scale", {{0.0, 0.85}, {0.25, 1.0}}},
                                                  {"alpha", {{0.0, 0.0}, {0.15, 1.0}}}}}}}};
    return controller;
}

std::string targeting(const AdRequest& request) {
    std::string s = request.child_directed() ? "for children" : "general audience";
    if (request.is_test_device(SIMULATOR))
        s += ", test device";
    return s;
}

} // namespace

// --- banner ---

Object& create_banner(const BannerState& banner) {
    Object& root = create_object("AdBanner");
    dont_destroy_on_load(root);
    auto& canvas = root.add_component<Canvas>();
    canvas.sort_order = kBannerSortOrder;
    canvas.background = Color{0, 0, 0, 0};
    auto& view = root.add_component<AdBannerView>();
    view.size = banner.size;
    view.position = banner.position;

    // Laid out in the screen's density-independent units; fit() sets the canvas and height.
    const bool top = banner.position == AdPosition::Top;
    const float y = top ? 1.0f : 0.0f;
    Object& strip = add_child(root, "Strip", {{0, y}, {1, y}, {0.5f, y}, {}, {0, 50}});
    add_box(strip, yellow, 0.0f, 0.0f, true);
    auto& tap = strip.add_component<Button>();
    tap.on_click.push_back({root.handle(), "AdBannerView", "click", std::nullopt});
    // Keys walk the app's own buttons; the ad is for the pointer only.
    tap.keyboard_focus = false;
    Object& badge = add_child(strip, "Badge", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {34, 22}});
    add_box(badge, purple, 6.0f, 0.0f, false);
    Object& mark = add_child(badge, "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
    add_label(mark, "Ad", 14.0f, true, white);
    Object& text = add_child(strip, "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -8}});
    add_label(text, "Test ad: learning English is fun!", 18.0f, true, dark);
    view.fit();
    return root;
}

// Redoes the layout for the current screen size and tells whether anything changed. The last size
// is remembered, so repeated calls cost only a comparison until the screen changes.
bool AdBannerView::fit() {
    const int w = screen_width(), h = screen_height();
    if (w == m_width && h == m_height)
        return false;
    m_width = w;
    m_height = h;
    const float d = density(w, h);
    // Dividing pixels by density gives the canvas its units: at a density of 3, 1080 by 1920
    // pixels become 360 by 640.
    if (auto* canvas = object().get_component<Canvas>())
        canvas->reference_resolution = {static_cast<float>(w) / d, static_cast<float>(h) / d};
    if (Object* strip = object().find_child("Strip")) {
        RectTransform& rect = strip->edit_rect_transform();
        // The anchors already span the full width, so the width delta stays 0 and only the height
        // is chosen.
        rect.size_delta = {0.0f, banner_height(size, w, h)};
    }
    object().world().mark_dirty();
    return true;
}

void AdBannerView::click() {
    log::write("ads: the banner test ad was tapped");
    app::open_url(kBannerClickThrough);
}

// Polls for a resize or rotation.
void AdBannerView::update() {
    fit();
}

// --- full-screen ads ---

Object& create_full_screen(Service service, const AdState& ad) {
    const bool second = service == Service::Second;
    // Like the rest of its input, the back key goes to the ad, not to a panel under it, and its
    // backdrop catches every tap meant for the app below.
    Object& root =
        overlay::create_modal(second ? "AdPlacement" : "AdInterstitial", kFullScreenSortOrder, dim, dark);

    const Color accent = second ? teal : orange;
    Object& card = add_child(root, "Card", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 860}});
    add_box(card, cream, 32.0f, 8.0f, true);
    auto& animator = card.add_component<Animator>();
    set_controller(animator, pop_in());
    animator.awake(); // enters the opening clip now that the controller is set

    Object& badge = add_child(card, "Badge", {{0, 1}, {0, 1}, {0, 1}, {28, -28}, {84, 48}});
    add_box(badge, yellow, 14.0f, 0.0f, false);
    Object& mark = add_child(badge, "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
    add_label(mark, "Ad", 28.0f, true, dark);

    Object& art = add_child(card, "Art", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -110}, {300, 300}});
    add_box(art, accent, 150.0f, 6.0f, false);
    Object& art_label = add_child(art, "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-40, -40}});
    add_label(art_label, "Test ad", 64.0f, true, readable_on(accent));

    Object& title = add_child(card, "Title", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -440}, {-64, 64}});
    add_label(title, second ? "A test ad of the second service" : "A test ad", 40.0f, true, purple_text);
    Object& message = add_child(card, "Message", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -520}, {-80, 120}});
    add_label(message, "In the store version of the app a real ad shows here.", 30.0f, false, dark);
    Object& unit = add_child(card, "Unit", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -650}, {-80, 40}});
    const std::string source =
        second ? "game " + Advertisement::game_id() + ", placement " + ad.unit_id : "unit " + ad.unit_id;
    add_label(unit, source + " (" + targeting(ad.request) + ")", 22.0f, false, dark);

    Object& countdown = add_child(card, "Countdown", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 36}, {-80, 72}});
    Text& countdown_label = add_label(countdown, "", 32.0f, true, accent == teal ? teal_text : pink_text);

    auto& screen = root.add_component<AdFullScreen>();
    World* world = World::current();
    screen.shown_at = world ? world->time() : 0.0;
    screen.countdown = Ref<Text>(&countdown_label);
    screen.card = card.handle();
    screen.update();
    return root;
}

// Gives the world time at which the countdown next needs an update, or nothing once the close
// button is up. With shown_at 10 and the time at 12.3, 2.3 s have passed and the result is 13. The
// small tolerance counts 2.9999999 s as 3, so the answer is 14 and not the moment already reached.
std::optional<double> AdFullScreen::next_tick() const {
    if (m_close_shown)
        return std::nullopt;
    const World* world = World::current();
    const double elapsed = world ? world->time() - shown_at : 0.0;
    // The label changes on every whole second after the ad came up.
    return shown_at + std::floor(elapsed + 1e-6) + 1.0;
}

void AdFullScreen::update() {
    if (m_close_shown) {
        // Once it can be closed, the back key closes it as its close button does.
        if (input::detail::overlay_back_key_down())
            close();
        return;
    }
    const World* world = World::current();
    const double elapsed = world ? world->time() - shown_at : 0.0;
    // Rounds up, so a started second still counts: with 5 seconds to wait and 1.2 elapsed, 3.8
    // shows as 4. The tolerance matches next_tick(), so an update landing a hair before a whole
    // second already shows the lower number.
    const int left = static_cast<int>(std::ceil(static_cast<double>(seconds) - elapsed - 1e-6));
    if (left > 0) {
        if (Text* label = countdown.get()) {
            const std::string text = "You can close this ad in " + std::to_string(left);
            // Several updates fall within one second; the label is touched only when its number
            // changes.
            if (label->text() != text)
                label->set_text(text);
        }
        return;
    }
    show_close_button();
}

// Ends the countdown. The flag is set first, which stops next_tick() and sends later updates to
// the back-key branch, so the button is added only once. If the card is gone no button appears,
// but the back key still closes the ad.
void AdFullScreen::show_close_button() {
    m_close_shown = true;
    if (Text* label = countdown.get())
        label->set_text("Thank you for waiting!");
    Object* parent = card.get();
    if (!parent)
        return;
    // Pinned 20 units inside the card's top right corner; the radius of 48 makes the 96-unit box
    // round.
    Object& button = add_child(*parent, "BtnCloseAd", {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {96, 96}});
    add_box(button, pink, 48.0f, 4.0f, true);
    auto& close_button = button.add_component<Button>();
    // Aimed at the root, where this component lives, not at the button itself.
    close_button.on_click.push_back({object().handle(), "AdFullScreen", "close", std::nullopt});
    close_button.caption = "Close";
    Object& cross = add_child(button, "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
    add_label(cross, "X", 48.0f, true, readable_on(pink));
}

// Reached from the close button or the back key, both available only after the countdown.
// Destroying the root takes the card and backdrop with it.
void AdFullScreen::close() {
    log::write("ads: the " + object().name() + " test ad was closed");
    destroy(object());
}

} // namespace engine::ads::detail
