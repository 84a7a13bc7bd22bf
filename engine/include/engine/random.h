#pragma once
#include <cstdint>
#include <optional>
#include <random>

namespace engine {

// The shared random generator. Seeded from entropy unless a seed is given (--seed).
class Random {
  public:
    explicit Random(std::optional<std::uint64_t> seed = std::nullopt);
    void seed(std::uint64_t seed);
    // Uniform integer in [min, max_exclusive); min when the range is empty.
    int range(int min, int max_exclusive);

    static Random& shared();

  private:
    std::mt19937_64 m_engine;
};

} // namespace engine
