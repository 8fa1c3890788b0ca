#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace fumblo {

// Where the programs find their pictures and fonts: $FUMBLO_RESOURCES; the
// share/fumblo of the prefix the running code was installed under (found
// from the program's, or the input-method plugin's, own file, so an install
// under any prefix finds its own); the source tree's resources together with
// the previews the build renders; or the system's data folders.
std::vector<std::filesystem::path> resourceRoots();

// A file installed under the same prefix as the running code (for example
// "share/doc/fumblo/README.md"), if it is there.
std::optional<std::filesystem::path> installedBesideCode(const std::filesystem::path& relative);

}  // namespace fumblo
