#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace fumblo {

// The shapes a key cap is drawn in. The shared settings and the catalogue
// name them by id; the shape is read from its id once, where the setting is
// read, and written back as its id only where it is stored or shown.
enum class CapShape { jelly, round, clear, clay, sa };

// The shape an id names; none for an id no shape has.
std::optional<CapShape> capShapeNamed(std::string_view id);
// The id a shape is stored and shown by: "jelly", "round", "clear", "clay", "sa".
const std::string& capShapeId(CapShape shape);
// Writes the id, for logs and test messages.
std::ostream& operator<<(std::ostream& out, CapShape shape);

}  // namespace fumblo
