// The shared random generator: the upper bound is exclusive, empty ranges give their minimum,
// and a seed makes runs repeatable (what --seed promises).
#include "engine/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace engine {
namespace {

TEST(RandomTest, RangeStaysInsideAndReachesEveryValue) {
    Random r(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 1), 5);
}

TEST(RandomTest, SameSeedSameSequence) {
    auto draw = [](Random& r) {
        std::vector<int> v;
        for (int i = 0; i < 20; ++i)
            v.push_back(r.range(0, 1000));
        return v;
    };
    Random a(7), b(8);
    const std::vector<int> first = draw(a);
    b.seed(7);
    EXPECT_EQ(draw(b), first);
    Random::shared().seed(7);
    EXPECT_EQ(draw(Random::shared()), first);
}

} // namespace
} // namespace engine
