#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace fumblo {

using Bytes = std::vector<uint8_t>;
using BoolMap = std::map<std::string, bool>;
using IntMap = std::map<std::string, int64_t>;
using PreferenceValue = std::variant<bool, int64_t, double, std::string, Bytes, BoolMap, IntMap>;

// A key-value preference suite. Every read sees the newest committed value,
// including values another program wrote. Writes that fail are dropped
// silently: preferences never stop the keyboard.
class PreferenceSuite {
 public:
  virtual ~PreferenceSuite() = default;

  virtual std::optional<PreferenceValue> object(const std::string& key) const = 0;
  virtual void set(const std::string& key, const PreferenceValue& value) = 0;
  virtual void remove(const std::string& key) = 0;
  virtual std::vector<std::string> keys() const = 0;
  // Runs body so that no other program's write comes between its reads and
  // its writes (one write transaction where the store has them).
  virtual void transact(const std::function<void()>& body) { body(); }

  // Typed lookups: absent, or present with another type, reads as nothing.
  std::optional<std::string> string(const std::string& key) const;
  std::optional<Bytes> data(const std::string& key) const;
  std::optional<BoolMap> boolMap(const std::string& key) const;
  std::optional<IntMap> intMap(const std::string& key) const;
  // Numbers and booleans convert; anything else (or nothing) reads as 0 / false.
  double doubleForKey(const std::string& key) const;
  bool boolForKey(const std::string& key) const;
};

// Opens preference suites: the program's own suite and named shared ones.
class Preferences {
 public:
  virtual ~Preferences() = default;
  // The running program's own suite; always available (in memory if need be).
  virtual std::shared_ptr<PreferenceSuite> standard() = 0;
  // A named suite, or nullptr when it cannot be opened.
  virtual std::shared_ptr<PreferenceSuite> suite(const std::string& name) = 0;
  virtual std::optional<std::string> bundleIdentifier() const = 0;
  virtual std::string appGroupIdentifier() const = 0;
};

}  // namespace fumblo
