#pragma once
// Resources whose files cannot change while the program runs: a page's resources are packed
// into its own file system when it loads, and nothing writes there.
#include "engine/resources.h"

namespace engine {

struct Resources::FixedFiles {
    // From now on each file is looked for once, and a kept template is never read again.
    static void fix(Resources& r) { r.m_files_fixed = true; }
    static bool fixed(const Resources& r) { return r.m_files_fixed; }
};

} // namespace engine
