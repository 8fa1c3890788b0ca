#pragma once

#include <functional>

struct _GSettings;

namespace fumblo {

// The session's switch for the on-screen keyboard (GNOME's and Phosh's
// org.gnome.desktop.a11y.applications screen-keyboard-enabled), followed
// live through GSettings. Where the schema is not installed there is no
// switch, and the keyboard is on.
class ScreenKeyboardSetting {
 public:
  // Tells each change of the switch, on the main thread.
  explicit ScreenKeyboardSetting(std::function<void(bool enabled)> changed);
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
