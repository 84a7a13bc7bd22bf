#pragma once
// The frame steps of Resources::warm(), which only the engine runs.
#include "engine/resources.h"

namespace engine {

struct Resources::WarmStep {
    // Whether some are asked for and not loaded yet.
    static bool asked(const Resources& r) { return !r.m_warm_asked.empty(); }
    // Loads what was asked for, together (the start of a frame, after the press was drawn), and
    // gives what it loaded (the resources hold it as well).
    static std::vector<std::shared_ptr<Asset>> load(Resources& r);
    // Lets go of what was loaded (a frame's end, once no tap may want it).
    static void release(Resources& r) { r.m_warm.clear(); }
};

} // namespace engine
