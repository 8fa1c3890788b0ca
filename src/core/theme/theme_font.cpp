#include "theme/theme_font.h"

#include <atomic>

namespace fumblo {
namespace {

std::atomic<bool> registeredFlag{false};  // once per process, never cleared

}  // namespace

void ThemeFont::registerOnce(const Locate& locate, const RegisterFile& registerFile) {
  if (registeredFlag.exchange(true)) return;
  if (const auto path = locate()) registerFile(*path);
}

bool ThemeFont::registered() { return registeredFlag.load(); }

}  // namespace fumblo
