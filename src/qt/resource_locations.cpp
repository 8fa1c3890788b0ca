#include "qt/resource_locations.h"

#include <QCoreApplication>
#include <cstdlib>

namespace fumblo {

std::vector<std::filesystem::path> resourceRoots() {
  if (const char* dir = std::getenv("FUMBLO_RESOURCES"); dir && *dir) return {dir};
  std::error_code ec;
  const std::filesystem::path besideProgram =
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "../share/fumblo";
  if (std::filesystem::is_directory(besideProgram / "pictures", ec)) return {besideProgram};
  // A build that has not been installed reads the source tree and its own
  // rendered pictures.
  if (std::filesystem::is_directory(std::filesystem::path(FUMBLO_SOURCE_RESOURCES) / "pictures", ec)) {
    return {FUMBLO_SOURCE_RESOURCES, FUMBLO_BUILD_RESOURCES};
  }
  // Inside another program, as its input method: where the keyboard was installed.
  return {FUMBLO_INSTALLED_RESOURCES};
}

}  // namespace fumblo
