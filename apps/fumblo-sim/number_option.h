#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace fumblo::sim {

// A command-line value read as a number only when all of it is one:
// "5x", "", " 5" and "abc" are not numbers; non-finite values are refused.
template <class Number>
std::optional<Number> parseNumber(const std::string& text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<Number>) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

}  // namespace fumblo::sim
