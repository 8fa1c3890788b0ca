/*
 * Turns names into paths of existing regular files by trying the root directories in order. Names
 * that could leave their directory are refused before the disk is touched. Only picture lookups
 * are remembered, under a mutex; fonts and models are looked for on each call.
 */
#include "platform/resources.h"

namespace fumblo {
namespace {

// Names come from the program's own tables, but keep them inside the root anyway.
bool isPlainName(const std::string& name) {
  // What passes is a single path component; dots inside it are fine, as in "a..b".
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos && name != "." &&
         name != "..";
}

std::optional<std::filesystem::path> existing(const std::filesystem::path& path) {
  std::error_code ec;
  // With the error_code overload a path that cannot be examined counts as absent instead of
  // throwing.
  if (std::filesystem::is_regular_file(path, ec)) return path;
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> DirectoryResources::picturePath(const std::string& name) const {
  const std::lock_guard<std::mutex> guard(lock_);
  if (const auto known = pictures_.find(name); known != pictures_.end()) return known->second;
  // Misses are stored too, as nullopt, so an absent picture is not searched for again. The lock is
  // held during the search, so two threads never search for the same name twice.
  return pictures_.emplace(name, findPicture(name)).first->second;
}

std::optional<std::filesystem::path> DirectoryResources::findPicture(const std::string& name) const {
  if (!isPlainName(name)) return std::nullopt;
  const bool hasExtension = std::filesystem::path(name).has_extension();
  // "kprev_x.jpg" may be provided as any picture format.
  const std::string stem = hasExtension ? std::filesystem::path(name).stem().string() : name;
  // The order of roots outranks the format: a .jpg in the first root beats an .svg in the second.
  // Within a root, "x.jpg" tries that exact file, then x.svg, x.png and x.jpg.
  for (const auto& root : roots_) {
    const auto dir = root / "pictures";
    if (hasExtension) {
      if (auto direct = existing(dir / name)) return direct;
    }
    for (const char* ext : {".svg", ".png", ".jpg"}) {
      if (auto found = existing(dir / (stem + ext))) return found;
    }
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> DirectoryResources::fontPath(const std::string& name,
                                                                  const std::string& extension) const {
  if (!isPlainName(name) || !isPlainName(extension)) return std::nullopt;
  for (const auto& root : roots_) {
    if (auto found = existing(root / "fonts" / (name + "." + extension))) return found;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> DirectoryResources::modelPath(const std::string& name) const {
  if (!isPlainName(name)) return std::nullopt;
  for (const auto& root : roots_) {
    if (auto found = existing(root / "models" / name)) return found;
  }
  return std::nullopt;
}

}  // namespace fumblo
