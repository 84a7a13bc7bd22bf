#include "engine/services/ads.h"
#include "services/ads/ad_layer.h"

namespace engine::ads {

std::shared_ptr<RewardBasedVideoAd> RewardBasedVideoAd::instance() {
    static const std::shared_ptr<RewardBasedVideoAd> shared(new RewardBasedVideoAd());
    return shared;
}

RewardBasedVideoAd::RewardBasedVideoAd() : m_state(std::make_shared<detail::AdState>(detail::Service::Rewarded)) {}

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

}
