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
// including values another program wrote. A write that fails never stops
// the keyboard; it says so in its result, so that a caller keeping
// something worth more than a setting (what the keyboard learned) can keep
// it and write it again later.
class PreferenceSuite {
 public:
  virtual ~PreferenceSuite() = default;

  virtual std::optional<PreferenceValue> object(const std::string& key) const = 0;
  // Whether the value (or its removal) was stored.
  virtual bool set(const std::string& key, const PreferenceValue& value) = 0;
  virtual bool remove(const std::string& key) = 0;
  virtual std::vector<std::string> keys() const = 0;
  // Runs body so that no other program's write comes between its reads and
  // its writes (one write transaction where the store has them). Returns
  // whether its writes were stored: false when the store stayed locked
  // (body still runs and reads, but each of its writes fails) or the
  // transaction could not be committed (none of its writes is kept).
  virtual bool transact(const std::function<void()>& body) {
    body();
    return true;
  }
  // Whether the suite's stored values can be read now: false for a suite
  // whose file could not be opened (it reads as empty meanwhile).
  virtual bool reachable() const { return true; }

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
