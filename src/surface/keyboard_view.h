#pragma once

#include "surface/page.h"
#include "theme/kb_theme.h"

namespace fumblo {

// The keyboard surface as a model: which page is shown and the shift state.
// The controller owns it, sets its page and shift state and asks it to
// rebuild; the layout itself grows on this type.
class KeyboardView {
 public:
  Page page() const { return page_; }
  void setPage(Page page) { page_ = page; }
  Page letterPage() const { return letterPage_; }
  void setLetterPage(Page page) { letterPage_ = page; }

  bool shift() const { return shift_; }
  void setShift(bool on);
  bool capsLock() const { return capsLock_; }
  void setCapsLock(bool on);
  bool showGlobe() const { return showGlobe_; }
  void setShowGlobe(bool on) { showGlobe_ = on; }

  const KBTheme& theme() const { return theme_; }
  void applyTheme(const KBTheme& theme) { theme_ = theme; }

  // Lays the keys out again for the current page.
  void rebuild();
  // Updates the key labels after a shift or caps lock change.
  void refreshLabels();

  // How often the keys were laid out and relabelled; a painter repaints when these move.
  int layoutGeneration() const { return layoutGeneration_; }
  int labelGeneration() const { return labelGeneration_; }

 private:
  Page page_ = Page::hangul;
  Page letterPage_ = Page::hangul;
  bool shift_ = false;
  bool capsLock_ = false;
  bool showGlobe_ = false;
  KBTheme theme_ = KBTheme::standard();
  int layoutGeneration_ = 0;
  int labelGeneration_ = 0;
};

}  // namespace fumblo
