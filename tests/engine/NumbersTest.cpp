// Number text that must read and write the same on every C++ library: the runner's options and
// scripts read decimals with readDecimal, the recorder writes floats with shortestText.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Numbers.h"

namespace {

TEST(Numbers, ReadDecimalTakesTheWholeTextInTheDecimalFormOnly) {
    struct Case {
        const char* text;
        std::optional<double> want;
    };
    const Case cases[] = {
        {"0", 0.0},          {"-0", -0.0},       {"12", 12.0},       {"-3.5", -3.5},   {"0.1", 0.1},
        {".5", 0.5},         {"5.", 5.0},        {"1e3", 1000.0},    {"1E-2", 0.01},   {"2.5e+1", 25.0},
        {"007", 7.0},        {"1e-400", 0.0},    // underflows to zero, as from_chars rounds it
        {"", std::nullopt},  {" 1", std::nullopt}, {"1 ", std::nullopt}, {"+1", std::nullopt},
        {"0x10", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e", std::nullopt},
        {"-", std::nullopt}, {".", std::nullopt}, {"1.2.3", std::nullopt}, {"1e400", std::nullopt},
        {"e5", std::nullopt}, {"1,5", std::nullopt}, {"--1", std::nullopt}, {"1e+", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = engine::readDecimal(c.text);
        ASSERT_EQ(got.has_value(), c.want.has_value()) << '"' << c.text << '"';
        if (got) {
            EXPECT_EQ(*got, *c.want) << '"' << c.text << '"';
            EXPECT_EQ(std::signbit(*got), std::signbit(*c.want)) << '"' << c.text << '"';
        }
    }
}

TEST(Numbers, ShortestTextWritesWhatToCharsWrites) {
    struct Case {
        float v;
        const char* want;
    };
    const Case cases[] = {
        {0.f, "0"},
        {-0.f, "-0"},
        {1.f, "1"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},
        {1.f / 3.f, "0.33333334"},
        {100.f, "100"},
        {1e10f, "1e+10"},              // scientific is shorter
        {123456792.f, "123456792"},    // fixed, shorter than "1.2345679e+08", with its exact digits
        {16777216.f, "16777216"},      // a whole number: all its exact digits
        {3e-5f, "3e-05"},
        {0.0001f, "1e-04"},           // one shorter than "0.0001"
        {0.001f, "0.001"},             // as long as "1e-03": fixed
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::shortestText(c.v), c.want) << c.want;
}

#ifdef __GLIBCXX__
// Where the library has floating to_chars (libstdc++), the two agree on a sweep of floats: random
// bit patterns, every power of two with its neighbours (where the nearest short text can miss),
// and small decimals as a game's positions are.
TEST(Numbers, ShortestTextAgreesWithToCharsOnASweep) {
    auto expected = [](float v) {
        char buf[64];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        return ec == std::errc() ? std::string(buf, end) : std::string("?");
    };
    int differ = 0;
    auto check = [&](float v) {
        if (!std::isfinite(v)) return;
        if (engine::shortestText(v) != expected(v) && ++differ <= 10)
            ADD_FAILURE() << expected(v) << " written as " << engine::shortestText(v);
    };
    std::mt19937 bits(28);
    for (int i = 0; i < 50000; ++i) {
        const std::uint32_t b = bits();
        float v;
        std::memcpy(&v, &b, sizeof v);
        check(v);
    }
    for (int e = -149; e <= 127; ++e) {
        const float p = std::ldexp(1.f, e);
        check(p);
        check(std::nextafter(p, 0.f));
        check(std::nextafter(p, std::numeric_limits<float>::infinity()));
    }
    for (int i = -5000; i <= 5000; ++i) check(static_cast<float>(i) / 100.f);
    EXPECT_EQ(differ, 0);
}
#endif

}  // namespace
