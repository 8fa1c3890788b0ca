#pragma once

#include <functional>
#include <string>

namespace fumblo {

// The report screen as the keyboard hosts it over its keys: what it was opened
// with and the two actions it offers. A shell draws it while it exists.
struct ReportHost {
  bool inKeyboard = true;
  std::string progress;  // "고친 오타 N개 · 다음 리포트 M개"
  std::function<void()> onClose;
  std::function<void()> onReset;
};

}  // namespace fumblo
