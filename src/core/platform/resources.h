#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fumblo {

// Pictures and the display font, looked up by name. A picture that is not
// there is simply not drawn.
class Resources {
 public:
  virtual ~Resources() = default;
  virtual bool hasPicture(const std::string& name) const = 0;
  // The file behind a picture, for painters that load it.
  virtual std::optional<std::filesystem::path> picturePath(const std::string& name) const = 0;
  virtual std::optional<std::filesystem::path> fontPath(const std::string& name,
                                                        const std::string& extension) const = 0;
  // A shipped data model (models/NAME), or none when it is not installed.
  virtual std::optional<std::filesystem::path> modelPath(const std::string& name) const = 0;
};

// A fixed set of picture names, for tests and headless sessions.
class NameSetResources final : public Resources {
 public:
  NameSetResources() = default;
  explicit NameSetResources(std::set<std::string> names) : names_(std::move(names)) {}
  bool hasPicture(const std::string& name) const override { return names_.count(name) > 0; }
  std::optional<std::filesystem::path> picturePath(const std::string&) const override {
    return std::nullopt;
  }
  std::optional<std::filesystem::path> fontPath(const std::string&, const std::string&) const override {
    return std::nullopt;
  }
  std::optional<std::filesystem::path> modelPath(const std::string& name) const override {
    const auto it = models_.find(name);
    if (it == models_.end()) return std::nullopt;
    return it->second;
  }
  void add(const std::string& name) { names_.insert(name); }
  void addModel(const std::string& name, std::filesystem::path file) { models_[name] = std::move(file); }

 private:
  std::set<std::string> names_;
  std::map<std::string, std::filesystem::path> models_;
};

// Files under resource directories, the first that has a name wins:
// pictures/NAME.{svg,png,jpg} (a name that already ends in an extension may
// be any of these) and fonts/NAME.EXT. The installed files do not change
// while the program runs, so each picture name is looked up on disk once:
// painters ask for the same names on every frame.
class DirectoryResources final : public Resources {
 public:
  explicit DirectoryResources(std::filesystem::path root) : roots_{std::move(root)} {}
  explicit DirectoryResources(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}
  bool hasPicture(const std::string& name) const override { return picturePath(name).has_value(); }
  std::optional<std::filesystem::path> picturePath(const std::string& name) const override;
  std::optional<std::filesystem::path> fontPath(const std::string& name,
                                                const std::string& extension) const override;
  std::optional<std::filesystem::path> modelPath(const std::string& name) const override;

 private:
  std::optional<std::filesystem::path> findPicture(const std::string& name) const;

  std::vector<std::filesystem::path> roots_;
  mutable std::mutex lock_;
  mutable std::map<std::string, std::optional<std::filesystem::path>, std::less<>> pictures_;
};

}  // namespace fumblo
