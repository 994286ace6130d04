#pragma once
// Depends on: none.
//
// The game's random draws come from one seedable source, so a run with the same seed and input
// repeats exactly.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    // A whole number in [lo, hi], both included.
    int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
    // A number in [0, 1).
    float unit() { return std::uniform_real_distribution<float>(0.f, 1.f)(gen_); }
    // A number in [-1, 1), for the variances of particle emitters.
    float signedUnit() { return unit() * 2.f - 1.f; }

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
