/*
 * Answers resource lookups from names held in memory. Pictures are known by name alone and have no
 * path, fonts are absent, and models map a name to a path. Lookups see whatever was added before
 * them.
 */
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/resources.h"

namespace fumblo {

// A fixed set of picture names, for tests and headless sessions.
class NameSetResources final : public Resources {
 public:
  NameSetResources() = default;
  explicit NameSetResources(std::set<std::string> names) : names_(std::move(names)) {}
  bool hasPicture(const std::string& name) const override { return names_.count(name) > 0; }
  std::optional<std::filesystem::path> picturePath(const std::string&) const override { return std::nullopt; }
  std::optional<std::filesystem::path> fontPath(const std::string&, const std::string&) const override {
    return std::nullopt;
  }
  // The path comes back as it was registered, with no check that the file exists.
  std::optional<std::filesystem::path> modelPath(const std::string& name) const override {
    const auto it = models_.find(name);
    if (it == models_.end()) return std::nullopt;
    return it->second;
  }
  void add(const std::string& name) { names_.insert(name); }
  // Adding the same name again replaces its path.
  void addModel(const std::string& name, std::filesystem::path file) { models_[name] = std::move(file); }

 private:
  std::set<std::string> names_;
  std::map<std::string, std::filesystem::path> models_;
};

}  // namespace fumblo
