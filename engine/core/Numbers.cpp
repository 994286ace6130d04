#include "engine/core/Numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal form from_chars reads in its general format, and nothing else (no spaces, no '+',
// no hexadecimal, no inf or nan), so that strtod sees only what it reads the same everywhere.
bool isDecimal(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    size_t digits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t exponent = 0;
        while (i < t.size() && isDigit(t[i])) ++i, ++exponent;
        if (exponent == 0) return false;
    }
    return i == t.size();
}

// digits d1d2...dn and exponent e for the value 0.d1d2...dn * 10^e, of |v| to n digits
// (correctly rounded by printf), as (digits, exponent of the first digit).
struct Decimal {
    std::string digits;  // no leading zero, no trailing zeros
    int point;           // the value is 0.digits * 10^point
};

Decimal toDigits(double v, int n) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*e", n - 1, v);  // d.ddde±x
    Decimal d;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (isDigit(*p)) d.digits += *p;
    d.point = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Appended piece by piece: GCC 12 takes a literal + a temporary string here for an overlapping
// copy (-Wrestrict) in a release build.
std::string textOf(const Decimal& d) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) text.append(".").append(d.digits, 1);
    text += 'e';
    text += std::to_string(d.point - 1);
    return text;
}

float readFloat(const Decimal& d) { return std::strtof(textOf(d).c_str(), nullptr); }

}  // namespace

std::optional<double> readDecimal(std::string_view text) {
    if (!isDecimal(text) || text.size() > 400) return std::nullopt;
    const std::string copy(text);
    // strtod is correctly rounded in glibc and musl (emscripten); the game never changes the C
    // locale, so the point is '.'.
    const double v = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::string shortestText(float v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    const std::string sign = v < 0 ? "-" : "";
    const double a = std::fabs(static_cast<double>(v));
    const float target = std::fabs(v);
    // The fewest digits that read back as v; of those, the nearest to v (printf's rounding
    // gives it, but next to a power of two the nearest can miss while a neighbour reads back).
    Decimal best;
    for (int n = 1; n <= 9; ++n) {
        const Decimal nearest = toDigits(a, n);
        if (readFloat(nearest) == target) { best = nearest; break; }
        bool found = false;
        for (int step : {-1, 1}) {
            // The n-digit neighbour of the nearest one, one unit in its last place away.
            char buf[48];
            const double unit = std::pow(10.0, nearest.point - n);
            std::snprintf(buf, sizeof buf, "%.*e", n - 1, std::stod("0." + nearest.digits + "e" + std::to_string(nearest.point)) + step * unit);
            Decimal d = toDigits(std::strtod(buf, nullptr), n);
            if (static_cast<int>(d.digits.size()) <= n && readFloat(d) == target) { best = d; found = true; break; }
        }
        if (found) break;
    }
    // Fixed or scientific, whichever is shorter (fixed on a tie), as to_chars chooses.
    const int n = static_cast<int>(best.digits.size()), point = best.point;
    std::string fixed;
    if (point <= 0) fixed = "0." + std::string(static_cast<size_t>(-point), '0') + best.digits;
    else if (point >= n) {
        // A whole number is written with all its digits, exact (as to_chars does), not padded
        // with zeros: as long, so the choice below stands.
        char whole[48];
        std::snprintf(whole, sizeof whole, "%.0f", a);
        fixed = whole;
    }
    else fixed = best.digits.substr(0, static_cast<size_t>(point)) + "." + best.digits.substr(static_cast<size_t>(point));
    const int e = point - 1;
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    const std::string scientific =
        best.digits.substr(0, 1) + (n > 1 ? "." + best.digits.substr(1) : "") + exponent;
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

}  // namespace engine
