#pragma once

#include <functional>

struct _GSettings;

namespace fumblo {

// The session's switch for the on-screen keyboard (GNOME's and Phosh's
// org.gnome.desktop.a11y.applications screen-keyboard-enabled), followed
// live through GSettings where the desktop keeps it: Phosh (which turns it
// on at start on a phone and offers it in its settings and home bar) and
// GNOME sessions, which gnome-session names GNOME when nothing else did.
// Elsewhere (Sway, KWin) nothing keeps that switch, whose default is off,
// so there is none and the keyboard is on; so too where the schema is not
// installed.
class ScreenKeyboardSetting {
 public:
  // Tells each change of the switch, on the main thread.
  // The desktop as XDG_CURRENT_DESKTOP names it (colon-separated).
  ScreenKeyboardSetting(const char* currentDesktop, std::function<void(bool enabled)> changed);
  ~ScreenKeyboardSetting();
  ScreenKeyboardSetting(const ScreenKeyboardSetting&) = delete;
  ScreenKeyboardSetting& operator=(const ScreenKeyboardSetting&) = delete;

  bool enabled() const;

 private:
  static void keyChanged(_GSettings* settings, const char* key, void* self);

  std::function<void(bool)> changed_;
  _GSettings* settings_ = nullptr;
  unsigned long handler_ = 0;
};

}  // namespace fumblo
