#pragma once
// Depends on: none.
//
// The game's random draws come from one seedable source, so a run with the same seed and input
// repeats exactly, on every platform and with every C++ library.
//
//   Random(seed) / seed(s)   start the sequence over
//   range(lo, hi)            a whole number in [lo, hi], both included
//   unit()                   a number in [0, 1)
//   signedUnit()             a number in [-1, 1), for the variances of particle emitters
//   rangeOf(bits, lo, hi)    range() and unit() over any source of 64-bit draws (a test feeds
//   unitOf(bits)             chosen bits)
//
// The bits come from std::mt19937_64, whose sequence the C++ standard fixes. The standard's
// distributions are another matter: each library maps bits to a range its own way, so the
// mapping to ranges is done here. It is the one GCC's library uses, so runs recorded with it
// stay as they were: Lemire's multiply-and-shift with a rejection below the bias threshold for
// whole numbers, and one 64-bit draw rounded to float and scaled by 2^-64 for unit().

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }

    // hi < lo gives lo without a draw.
    int range(int lo, int hi) { return rangeOf(gen_, lo, hi); }
    float unit() { return unitOf(gen_); }
    float signedUnit() { return unit() * 2.f - 1.f; }

    template <class Bits>
    static int rangeOf(Bits& bits, int lo, int hi) {
        if (hi < lo) return lo;
        // hi - lo + 1 in 64 bits: at most 2^32, so it never wraps.
        const std::uint64_t span =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - static_cast<std::int64_t>(lo)) + 1;
        Wide product = multiply(draw(bits), span);
        if (product.low < span) {
            const std::uint64_t threshold = (0 - span) % span;  // 2^64 mod span
            while (product.low < threshold) product = multiply(draw(bits), span);
        }
        // product.high < span, so lo + high is within [lo, hi].
        return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(product.high));
    }

    template <class Bits>
    static float unitOf(Bits& bits) {
        // The conversion rounds to nearest, as IEEE 754 fixes; scaling by a power of two is exact.
        const float scaled = static_cast<float>(draw(bits)) * 0x1p-64f;
        // A draw within half a step of 2^64 rounds up to 1: the largest float below 1 instead.
        return scaled < 1.f ? scaled : 0x1.fffffep-1f;
    }

private:
    template <class Bits>
    static std::uint64_t draw(Bits& bits) {
        static_assert(Bits::min() == 0 && Bits::max() == UINT64_MAX, "a source of 64-bit draws");
        return static_cast<std::uint64_t>(bits());
    }

    struct Wide {
        std::uint64_t high;
        std::uint64_t low;
    };
    // The full 128-bit product of two 64-bit numbers, from 32-bit halves (no 128-bit type needed).
    static Wide multiply(std::uint64_t a, std::uint64_t b) {
        const std::uint64_t aLow = a & 0xffffffffu, aHigh = a >> 32;
        const std::uint64_t bLow = b & 0xffffffffu, bHigh = b >> 32;
        const std::uint64_t lowLow = aLow * bLow;
        const std::uint64_t highLow = aHigh * bLow;
        const std::uint64_t lowHigh = aLow * bHigh;
        const std::uint64_t highHigh = aHigh * bHigh;
        const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xffffffffu) + (lowHigh & 0xffffffffu);
        return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
                (middle << 32) | (lowLow & 0xffffffffu)};
    }

    std::mt19937_64 gen_;
};

}  // namespace engine
