#include "qt/resource_locations.h"

#include <QCoreApplication>
#include <cstdlib>

namespace fumblo {

std::vector<std::filesystem::path> resourceRoots() {
  if (const char* dir = std::getenv("FUMBLO_RESOURCES"); dir && *dir) return {dir};
  const std::filesystem::path installed =
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "../share/fumblo";
  std::error_code ec;
  if (std::filesystem::is_directory(installed / "pictures", ec)) return {installed};
  return {FUMBLO_SOURCE_RESOURCES, FUMBLO_BUILD_RESOURCES};
}

}  // namespace fumblo
