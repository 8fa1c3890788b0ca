/*
 * Builds the typed lookups on the virtual object(), which each calls once. The optional ones
 * demand the exact stored type, while the number and boolean ones convert between bool, integer
 * and double.
 */
#include "platform/preference_suite.h"

namespace fumblo {
namespace {

template <class T>
std::optional<T> as(const std::optional<PreferenceValue>& value) {
  // No conversion here: a stored integer does not read as a string, and a missing value gives the
  // same nullopt as a wrong type.
  if (value && std::holds_alternative<T>(*value)) return std::get<T>(*value);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> PreferenceSuite::string(const std::string& key) const {
  return as<std::string>(object(key));
}

std::optional<Bytes> PreferenceSuite::data(const std::string& key) const { return as<Bytes>(object(key)); }

std::optional<BoolMap> PreferenceSuite::boolMap(const std::string& key) const { return as<BoolMap>(object(key)); }

std::optional<IntMap> PreferenceSuite::intMap(const std::string& key) const { return as<IntMap>(object(key)); }

double PreferenceSuite::doubleForKey(const std::string& key) const {
  const auto value = object(key);
  if (!value) return 0;
  // A stored true reads as 1 and an integer 3 as 3.0, but the string "3" reads as 0.
  if (const auto* d = std::get_if<double>(&*value)) return *d;
  if (const auto* i = std::get_if<int64_t>(&*value)) return static_cast<double>(*i);
  if (const auto* b = std::get_if<bool>(&*value)) return *b ? 1 : 0;
  return 0;
}

bool PreferenceSuite::boolForKey(const std::string& key) const {
  const auto value = object(key);
  if (!value) return false;
  if (const auto* b = std::get_if<bool>(&*value)) return *b;
  if (const auto* i = std::get_if<int64_t>(&*value)) return *i != 0;
  // Any nonzero number is true, 0.5 included.
  if (const auto* d = std::get_if<double>(&*value)) return *d != 0;
  return false;
}

}  // namespace fumblo
