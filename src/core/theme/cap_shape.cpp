/*
 * Translates between cap shapes and their ids through one table, searched in both directions so
 * that the two cannot disagree. Matching is exact, and an unknown id gives nothing, which leaves
 * the fallback to the caller.
 */
#include "theme/cap_shape.h"

#include <array>
#include <ostream>
#include <utility>

namespace fumblo {
namespace {

// A new shape needs a row here and a larger array size; references to these strings stay valid
// because the table is static.
const std::array<std::pair<CapShape, std::string>, 5>& shapeIds() {
  static const std::array<std::pair<CapShape, std::string>, 5> ids{{
      {CapShape::jelly, "jelly"},
      {CapShape::round, "round"},
      {CapShape::clear, "clear"},
      {CapShape::clay, "clay"},
      {CapShape::sa, "sa"},
  }};
  return ids;
}

}  // namespace

std::optional<CapShape> capShapeNamed(std::string_view id) {
  for (const auto& [shape, name] : shapeIds()) {
    if (name == id) return shape;
  }
  return std::nullopt;
}

const std::string& capShapeId(CapShape shape) {
  for (const auto& [each, name] : shapeIds()) {
    if (each == shape) return name;
  }
  return shapeIds().front().second;  // not reached: every shape has an id
}

std::ostream& operator<<(std::ostream& out, CapShape shape) { return out << capShapeId(shape); }

}  // namespace fumblo
