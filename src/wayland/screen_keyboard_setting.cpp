#include "wayland/screen_keyboard_setting.h"

#include <gio/gio.h>

#include <sstream>
#include <string>

namespace fumblo {
namespace {
constexpr const char* kSchema = "org.gnome.desktop.a11y.applications";
constexpr const char* kKey = "screen-keyboard-enabled";

bool keepsTheSwitch(const char* currentDesktop) {
  std::istringstream names(currentDesktop ? currentDesktop : "");
  for (std::string name; std::getline(names, name, ':');) {
    if (name == "Phosh" || name == "GNOME") return true;
  }
  return false;
}
}  // namespace

ScreenKeyboardSetting::ScreenKeyboardSetting(const char* currentDesktop, std::function<void(bool)> changed)
    : changed_(std::move(changed)) {
  if (!keepsTheSwitch(currentDesktop)) return;
  // GSettings aborts the program on a schema it does not know: look first.
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, kSchema, TRUE) : nullptr;
  if (!schema) return;
  if (g_settings_schema_has_key(schema, kKey)) {
    settings_ = g_settings_new_full(schema, nullptr, nullptr);
    handler_ = g_signal_connect(settings_, "changed::screen-keyboard-enabled",
                                G_CALLBACK(&ScreenKeyboardSetting::keyChanged), this);
  }
  g_settings_schema_unref(schema);
}

ScreenKeyboardSetting::~ScreenKeyboardSetting() {
  if (!settings_) return;
  g_signal_handler_disconnect(settings_, handler_);
  g_object_unref(settings_);
}

bool ScreenKeyboardSetting::enabled() const { return !settings_ || g_settings_get_boolean(settings_, kKey); }

void ScreenKeyboardSetting::keyChanged(_GSettings*, const char*, void* self) {
  auto& setting = *static_cast<ScreenKeyboardSetting*>(self);
  if (setting.changed_) setting.changed_(setting.enabled());
}

}  // namespace fumblo
