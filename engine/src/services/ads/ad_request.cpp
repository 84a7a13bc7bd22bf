/*
 * Builds ad requests step by step and holds the process-wide default for child-directed treatment.
 * A builder copies that default when constructed, so changing it later affects only new builders.
 */
#include "engine/services/ads.h"

#include <algorithm>

namespace engine::ads {
namespace {
bool g_child_directed_default = true;
}

void set_child_directed_default(bool child_directed) {
    g_child_directed_default = child_directed;
}

bool child_directed_default() {
    return g_child_directed_default;
}

AdRequest::Builder::Builder()
    : m_child_directed(g_child_directed_default) {}

AdRequest::Builder& AdRequest::Builder::add_test_device(std::string device_id) {
    // A device id added twice is kept once, in first-added order.
    if (std::find(m_test_devices.begin(), m_test_devices.end(), device_id) == m_test_devices.end())
        m_test_devices.push_back(std::move(device_id));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::tag_for_child_directed_treatment(bool child_directed) {
    m_child_directed = child_directed;
    return *this;
}

// Copies rather than moves, so the builder can be changed and used again without touching requests
// already built.
AdRequest AdRequest::Builder::build() const {
    AdRequest request;
    request.m_test_devices = m_test_devices;
    request.m_child_directed = m_child_directed;
    return request;
}

bool AdRequest::is_test_device(std::string_view device_id) const {
    return std::find(m_test_devices.begin(), m_test_devices.end(), device_id) != m_test_devices.end();
}

} // namespace engine::ads
