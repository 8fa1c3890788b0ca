/*
 * Advances the label generation when shift or caps lock really changes, and both the layout and
 * label generations on a rebuild.
 */
#include "surface/keyboard_view.h"

namespace fumblo {

void KeyboardView::setShift(bool on) {
  if (shift_ == on) return;
  shift_ = on;
  refreshLabels();
}

void KeyboardView::setCapsLock(bool on) {
  if (capsLock_ == on) return;
  capsLock_ = on;
  refreshLabels();
}

void KeyboardView::rebuild() {
  ++layoutGeneration_;
  refreshLabels();
}

void KeyboardView::refreshLabels() { ++labelGeneration_; }

}  // namespace fumblo
