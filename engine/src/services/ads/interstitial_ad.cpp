/*
 * Loads an interstitial and shows it on request. The state is shared with the ad layer from
 * load_ad() on, and show() only logs a line unless the ad is loaded and no other full-screen ad is
 * up.
 */
#include "engine/log.h"
#include "engine/services/ads.h"
#include "services/ads/ad_layer.h"

namespace engine::ads {

InterstitialAd::InterstitialAd(std::string unit_id)
    : m_state(std::make_shared<detail::AdState>(detail::Service::Interstitial)) {
    m_state->unit_id = std::move(unit_id);
}

InterstitialAd::~InterstitialAd() = default;

void InterstitialAd::load_ad(const AdRequest& request) {
    m_state->start_load(request);
    detail::Layer::get().track(m_state);
}

bool InterstitialAd::is_loaded() const {
    return m_state->loaded();
}

void InterstitialAd::show() {
    if (!m_state->loaded()) {
        log::write("ads: the interstitial '" + m_state->unit_id + "' is not loaded, nothing shown");
        return;
    }
    detail::Layer& layer = detail::Layer::get();
    // Returning before use() leaves the loaded ad unspent, so a later show() can still present it.
    if (layer.full_screen_up()) {
        log::write("ads: a full-screen ad is already up, the interstitial '" + m_state->unit_id + "' waits");
        return;
    }
    // The layer reads the state to build the ad, so it is marked used only afterwards.
    layer.show_full_screen(detail::Service::Interstitial, *m_state);
    m_state->use();
}

const std::string& InterstitialAd::unit_id() const {
    return m_state->unit_id;
}

} // namespace engine::ads
