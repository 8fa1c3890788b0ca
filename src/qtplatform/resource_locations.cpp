#include "qtplatform/resource_locations.h"

#include <dlfcn.h>

#include <QStandardPaths>
#include <cstdlib>

namespace fumblo {
namespace {

// How far above the running code's file its install prefix may lie:
// bin/PROGRAM is one level, lib/ARCH/qt6/plugins/platforminputcontexts/PLUGIN five.
constexpr int kPrefixLevels = 5;

// The file holding this code: the program, or the plugin a program loaded.
std::filesystem::path codeFile() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&codeFile), &info) == 0 || !info.dli_fname) return {};
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, ec);
  return ec ? std::filesystem::path() : file;
}

}  // namespace

std::optional<std::filesystem::path> installedBesideCode(const std::filesystem::path& relative) {
  std::error_code ec;
  std::filesystem::path dir = codeFile().parent_path();
  for (int level = 0; level < kPrefixLevels && !dir.empty(); ++level) {
    dir = dir.parent_path();
    if (std::filesystem::exists(dir / relative, ec)) return dir / relative;
    if (dir == dir.root_path()) break;
  }
  return std::nullopt;
}

std::vector<std::filesystem::path> resourceRoots() {
  if (const char* dir = std::getenv("FUMBLO_RESOURCES"); dir && *dir) return {dir};
  if (const auto pictures = installedBesideCode("share/fumblo/pictures")) return {pictures->parent_path()};
  // A build that has not been installed reads the source tree and its own
  // rendered pictures.
  std::error_code ec;
  if (std::filesystem::is_directory(std::filesystem::path(FUMBLO_SOURCE_RESOURCES) / "pictures", ec)) {
    return {FUMBLO_SOURCE_RESOURCES, FUMBLO_BUILD_RESOURCES};
  }
  // A plugin installed in a Qt folder outside the keyboard's prefix: the
  // system's data folders ($XDG_DATA_DIRS).
  for (const QString& dir :
       QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "fumblo", QStandardPaths::LocateDirectory)) {
    const std::filesystem::path root = dir.toStdString();
    if (std::filesystem::is_directory(root / "pictures", ec)) return {root};
  }
  return {};
}

}  // namespace fumblo
