#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/preference_suite.h"
#include "platform/sqlite_preferences.h"

namespace fumblo {

// Preference suites that live in memory for as long as this object, for
// tests and headless sessions. Names can be refused to act out a suite that
// cannot be opened.
class MemoryPreferences final : public Preferences {
 public:
  explicit MemoryPreferences(std::optional<std::string> bundleIdentifier = "app.fumblo.keyboard",
                             std::string appGroupIdentifier = "group.app.fumblo")
      : bundleIdentifier_(std::move(bundleIdentifier)), appGroup_(std::move(appGroupIdentifier)) {}

  std::shared_ptr<PreferenceSuite> standard() override {
    if (!standard_) standard_ = SqlitePreferenceSuite::inMemory();
    return standard_;
  }
  std::shared_ptr<PreferenceSuite> suite(const std::string& name) override {
    if (refused_.count(name)) return nullptr;
    auto& suite = named_[name];
    if (!suite) suite = SqlitePreferenceSuite::inMemory();
    return suite;
  }
  std::optional<std::string> bundleIdentifier() const override { return bundleIdentifier_; }
  std::string appGroupIdentifier() const override { return appGroup_; }

  void refuse(const std::string& name) { refused_.insert(name); }
  // Every suite handed out so far, the program's own first.
  std::vector<std::shared_ptr<PreferenceSuite>> opened() {
    std::vector<std::shared_ptr<PreferenceSuite>> out{standard()};
    for (const auto& [name, suite] : named_) out.push_back(suite);
    return out;
  }

 private:
  std::optional<std::string> bundleIdentifier_;
  std::string appGroup_;
  std::shared_ptr<PreferenceSuite> standard_;
  std::map<std::string, std::shared_ptr<PreferenceSuite>> named_;
  std::set<std::string> refused_;
};

}  // namespace fumblo
