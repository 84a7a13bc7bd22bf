/*
 * Wraps one generator, seeded by the caller for repeatable sequences or from std::random_device,
 * plus a shared instance.
 */
#include "engine/random.h"

namespace engine {

Random::Random(std::optional<std::uint64_t> seed) {
    if (seed) {
        m_engine.seed(*seed);
    } else {
        std::random_device entropy;
        std::seed_seq seq{entropy(), entropy(), entropy(), entropy()};
        m_engine.seed(seq);
    }
}

void Random::seed(std::uint64_t seed) {
    m_engine.seed(seed);
}

int Random::range(int min, int max_exclusive) {
    if (max_exclusive <= min)
        return min;
    // The distribution includes both its ends, so range(0, 3) picks 0, 1 or 2.
    std::uniform_int_distribution<int> pick(min, max_exclusive - 1);
    return pick(m_engine);
}

Random& Random::shared() {
    static Random random;
    return random;
}

} // namespace engine
