#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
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
  std::optional<std::filesystem::path> fontPath(const std::string& name, const std::string& extension) const override;
  std::optional<std::filesystem::path> modelPath(const std::string& name) const override;

 private:
  std::optional<std::filesystem::path> findPicture(const std::string& name) const;

  std::vector<std::filesystem::path> roots_;
  mutable std::mutex lock_;
  mutable std::map<std::string, std::optional<std::filesystem::path>, std::less<>> pictures_;
};

}  // namespace fumblo
