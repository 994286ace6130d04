#pragma once
// Depends on: none.
//
// Numbers to text and back, the same on every platform and C++ library (some libraries lack
// floating-point std::from_chars / std::to_chars).
//
//   readDecimal(text)   the whole text as a decimal number ([-]digits[.digits][e[+-]digits]),
//                       correctly rounded; nullopt for anything else, or a non-finite result
//   shortestText(v)     the shortest text that reads back as v, as std::to_chars(float) writes it

#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::optional<double> readDecimal(std::string_view text);
std::string shortestText(float v);

}  // namespace engine
