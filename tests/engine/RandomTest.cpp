// The random source maps its bits to ranges with its own arithmetic: the same seed gives the
// same draws with every C++ library, and the draws are the ones GCC's library gave before.

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using engine::Random;

// Chosen 64-bit draws, in order, then a counter.
struct ChosenBits {
    using result_type = std::uint64_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return UINT64_MAX; }
    std::vector<result_type> values;
    std::size_t next = 0;
    result_type operator()() { return next < values.size() ? values[next++] : next++; }
};

struct Span {
    int lo, hi;
};
// The game's own ranges, and the edges: one value, negative, the widest, odd and even spans.
const Span kSpans[] = {{0, 1},        {0, 5},       {1, 9},           {0, INT_MAX}, {560, 720},
                       {-7, 7},       {3, 3},       {INT_MIN, INT_MAX}, {INT_MIN, 0}, {0, 2},
                       {-1000000, 1}, {0, 1 << 30}, {5, INT_MAX}};

TEST(Random, SameSeedSameDrawsAndTheFirstDrawsOfSeedSeven) {
    Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
        ASSERT_EQ(a.unit(), b.unit());
    }
    // Written down from GCC's library: any library, any processor must draw these.
    Random r(7);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(r.range(0, 5));
    EXPECT_EQ(ints, (std::vector<int>{4, 5, 0, 5, 0, 0}));
    EXPECT_EQ(r.range(0, INT_MAX), 1787829487);
    EXPECT_EQ(r.unit(), 0x1.cd29ecp-1f);
}

TEST(Random, RangesStayWithinTheirBoundsAndReachBoth) {
    Random r(3);
    for (const Span& s : kSpans) {
        bool sawLo = false, sawHi = false;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.range(s.lo, s.hi);
            ASSERT_GE(v, s.lo);
            ASSERT_LE(v, s.hi);
            sawLo |= v == s.lo;
            sawHi |= v == s.hi;
        }
        if (static_cast<long long>(s.hi) - s.lo < 10) {
            EXPECT_TRUE(sawLo && sawHi) << s.lo << ".." << s.hi;
        }
    }
    EXPECT_EQ(r.range(4, 2), 4);  // an empty range gives its low end
}

TEST(Random, UnitIsBelowOneEvenForTheHighestDraws) {
    ChosenBits bits{{UINT64_MAX, UINT64_MAX - (1ull << 38), 0, 1ull << 63}};
    EXPECT_EQ(Random::unitOf(bits), 0x1.fffffep-1f);
    EXPECT_EQ(Random::unitOf(bits), 0x1.fffffep-1f);
    EXPECT_EQ(Random::unitOf(bits), 0.f);
    EXPECT_EQ(Random::unitOf(bits), 0.5f);
}

#if defined(__GLIBCXX__)
// Under GCC's library the standard distributions are the reference, draw for draw: runs
// recorded before the source did its own arithmetic repeat unchanged.
TEST(Random, DrawsAsGccLibraryDistributionsDo) {
    for (std::uint64_t seed : {0ull, 1ull, 7ull, 42ull, 1234567ull, 0xdeadbeefcafeull}) {
        for (const Span& s : kSpans) {
            Random ours(seed);
            std::mt19937_64 theirs(seed);
            for (int i = 0; i < 500; ++i) {
                ASSERT_EQ(ours.range(s.lo, s.hi), std::uniform_int_distribution<int>(s.lo, s.hi)(theirs))
                    << "seed " << seed << " range " << s.lo << ".." << s.hi << " draw " << i;
                ASSERT_EQ(ours.unit(), std::uniform_real_distribution<float>(0.f, 1.f)(theirs))
                    << "seed " << seed << " draw " << i;
            }
        }
    }
}

TEST(Random, RejectsTheBiasedDrawsAsGccLibraryDoes) {
    // A draw whose product with the span has a low half below 2^64 mod span is drawn again: with
    // span 3 (threshold 1) a draw of 0, with span 6 (threshold 4) also 2^63 (low half 0).
    const std::vector<std::uint64_t> draws = {0,      0,      1ull << 63, (1ull << 62) + 1, UINT64_MAX,
                                              1ull << 63, 12345, 0,       UINT64_MAX / 3 + 1};
    for (const Span& s : {Span{0, 2}, Span{0, 5}, Span{-3, 2}, Span{10, 12}}) {
        ChosenBits ours{draws}, theirs{draws};
        for (int i = 0; i < 6; ++i) {
            ASSERT_EQ(Random::rangeOf(ours, s.lo, s.hi), std::uniform_int_distribution<int>(s.lo, s.hi)(theirs))
                << s.lo << ".." << s.hi << " draw " << i;
            ASSERT_EQ(ours.next, theirs.next) << "as many bits drawn, draw " << i;
        }
    }
    ChosenBits ours{draws}, theirs{draws};
    for (std::size_t i = 0; i < draws.size(); ++i)
        ASSERT_EQ(Random::unitOf(ours), std::uniform_real_distribution<float>(0.f, 1.f)(theirs)) << i;
}
#endif

}  // namespace
