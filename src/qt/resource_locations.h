#pragma once

#include <filesystem>
#include <vector>

namespace fumblo {

// Where the programs find their pictures and fonts: $FUMBLO_RESOURCES, the
// installed share/fumblo beside the program, or the source tree's resources
// together with the previews the build renders.
std::vector<std::filesystem::path> resourceRoots();

}  // namespace fumblo
