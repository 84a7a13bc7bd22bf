#include "engine/services/ads.h"
#include "services/ads/ad_layer.h"

namespace engine::ads {

std::shared_ptr<RewardBasedVideoAd> RewardBasedVideoAd::instance() {
    // Never destroyed: a library may end the process with exit() while the app runs (Xlib does
    // when the display goes), and no static destructor may then act on engine state.
    static const auto* shared = new std::shared_ptr<RewardBasedVideoAd>(new RewardBasedVideoAd());
    return *shared;
}

RewardBasedVideoAd::RewardBasedVideoAd()
    : m_state(std::make_shared<detail::AdState>(detail::Service::Rewarded)) {}

RewardBasedVideoAd::~RewardBasedVideoAd() = default;

void RewardBasedVideoAd::load_ad(const AdRequest& request, std::string unit_id) {
    m_state->unit_id = std::move(unit_id);
    m_state->start_load(request);
    detail::Layer::get().track(m_state);
}

bool RewardBasedVideoAd::is_loaded() const {
    return m_state->loaded();
}

const std::string& RewardBasedVideoAd::unit_id() const {
    return m_state->unit_id;
}

} // namespace engine::ads
