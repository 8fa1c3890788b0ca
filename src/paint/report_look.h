#pragma once

namespace fumblo {

// How the keyboard hosting the report screen is drawn: points to pixels, and dark.
struct ReportLook {
  double scale = 1;
  bool dark = false;
};

}  // namespace fumblo
