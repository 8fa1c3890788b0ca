#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace fumblo {

// Makes the display font available to the process once. The registration
// itself is the toolkit's; the shell passes it in.
class ThemeFont {
 public:
  static inline const char* kFontName = "Jua-Regular";
  static inline const char* kResourceName = "Jua-Theme";
  static inline const char* kResourceExtension = "ttf";

  using Locate = std::function<std::optional<std::filesystem::path>()>;
  using RegisterFile = std::function<void(const std::filesystem::path&)>;

  // Looks for the font file and registers it, the first time only: the flag
  // is set before looking, so a missing file is never looked for again.
  static void registerOnce(const Locate& locate, const RegisterFile& registerFile);
  static bool registered();
};

}  // namespace fumblo
