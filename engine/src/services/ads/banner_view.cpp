/*
 * Keeps a banner's unit id, size and position in one shared state object, which load_ad() also
 * hands to the ad layer. The on-screen object is reached through that state's overlay reference,
 * so destroying the view takes the visible banner down too.
 */
#include "engine/object.h"
#include "engine/services/ads.h"
#include "engine/world.h"
#include "services/ads/ad_layer.h"

namespace engine::ads {

BannerView::BannerView(std::string unit_id, AdSize size, AdPosition position)
    : m_state(std::make_shared<detail::BannerState>()) {
    m_state->unit_id = std::move(unit_id);
    m_state->size = size;
    m_state->position = position;
}

BannerView::~BannerView() {
    // Null when no banner is on screen, and then there is nothing to take down.
    if (Object* overlay = m_state->overlay.get())
        overlay->world().destroy(*overlay);
}

void BannerView::load_ad(const AdRequest& request) {
    m_state->start_load(request);
    detail::Layer::get().track_banner(m_state);
}

bool BannerView::is_loaded() const {
    return m_state->loaded();
}

const std::string& BannerView::unit_id() const {
    return m_state->unit_id;
}

AdSize BannerView::size() const {
    return m_state->size;
}

AdPosition BannerView::position() const {
    return m_state->position;
}

float banner_height(AdSize size, int screen_width, int screen_height) {
    if (size == AdSize::Banner)
        return 50.0f;
    // Measured at the screen's density every screen is at least 640 units high; only one over
    // twice as tall as wide reaches past 720.
    const float tall = static_cast<float>(screen_height) / detail::density(screen_width, screen_height);
    // Exactly 720 units still gives 50; 800 units gives 90.
    return tall <= 720.0f ? 50.0f : 90.0f;
}

} // namespace engine::ads
