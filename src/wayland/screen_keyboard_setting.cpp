/*
 * Reads and watches the desktop's switch for the on-screen keyboard through GSettings, loaded at
 * run time. The constructor goes on only if the desktop keeps the switch, GIO loads, and the
 * schema and key exist. If one of these fails, settings_ stays null and enabled() answers true, so
 * the keyboard works where there is no switch. A change of the key reaches the owner through
 * keyChanged().
 */
#include "wayland/screen_keyboard_setting.h"

#include <dlfcn.h>
#include <gio/gio.h>

#include <optional>
#include <sstream>
#include <string>

namespace fumblo {
namespace {
constexpr const char* kSchema = "org.gnome.desktop.a11y.applications";
constexpr const char* kKey = "screen-keyboard-enabled";

// GSettings is loaded only where the desktop keeps the switch: elsewhere the
// keyboard never maps GIO and the libraries it brings along (about 1 MB
// resident, and their loading at every start).
struct Gio {
  // The types come from GIO's own header through decltype, which names the functions without
  // linking to them, so a call through the table is still checked by the compiler.
  decltype(&g_settings_schema_source_get_default) defaultSource = nullptr;
  decltype(&g_settings_schema_source_lookup) lookup = nullptr;
  decltype(&g_settings_schema_has_key) hasKey = nullptr;
  decltype(&g_settings_schema_unref) unrefSchema = nullptr;
  decltype(&g_settings_new_full) newSettings = nullptr;
  decltype(&g_settings_get_boolean) getBoolean = nullptr;
  decltype(&g_signal_connect_data) connect = nullptr;
  decltype(&g_signal_handler_disconnect) disconnect = nullptr;
  decltype(&g_object_unref) unref = nullptr;
};

template <typename Function>
bool find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// Loaded once and kept: GObject's types cannot be unloaded. None where GIO
// is not installed, which is as if the schema were not.
const Gio* gio() {
  // The static runs the loading once and remembers a failure too, so a system without GIO is not
  // searched again.
  static const std::optional<Gio> loaded = []() -> std::optional<Gio> {
    void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return std::nullopt;
    Gio calls;
    const bool complete = find(library, "g_settings_schema_source_get_default", calls.defaultSource) &&
                          find(library, "g_settings_schema_source_lookup", calls.lookup) &&
                          find(library, "g_settings_schema_has_key", calls.hasKey) &&
                          find(library, "g_settings_schema_unref", calls.unrefSchema) &&
                          find(library, "g_settings_new_full", calls.newSettings) &&
                          find(library, "g_settings_get_boolean", calls.getBoolean) &&
                          find(library, "g_signal_connect_data", calls.connect) &&
                          find(library, "g_signal_handler_disconnect", calls.disconnect) &&
                          find(library, "g_object_unref", calls.unref);
    // One missing function discards the whole table, so callers test only the pointer from gio()
    // and not each entry.
    if (!complete) return std::nullopt;
    return calls;
  }();
  return loaded ? &*loaded : nullptr;
}

// The variable is a list separated by colons, and one exact match is enough: "ubuntu:GNOME"
// matches on its second name, "KDE" not at all. An unset variable reads as an empty list and gives
// false.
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
  const Gio* calls = gio();
  if (!calls) return;
  // GSettings aborts the program on a schema it does not know: look first.
  GSettingsSchemaSource* source = calls->defaultSource();
  // TRUE also searches the parent sources, so a schema installed system-wide is found behind a
  // user's own.
  GSettingsSchema* schema = source ? calls->lookup(source, kSchema, TRUE) : nullptr;
  if (!schema) return;
  // An installed schema may lack the key, and reading an unknown key aborts the program just as an
  // unknown schema does.
  if (calls->hasKey(schema, kKey)) {
    settings_ = calls->newSettings(schema, nullptr, nullptr);
    handler_ = calls->connect(settings_, "changed::screen-keyboard-enabled",
                              G_CALLBACK(&ScreenKeyboardSetting::keyChanged), this, nullptr, GConnectFlags{});
  }
  // The settings object keeps its own reference to the schema, so the one from the lookup is given
  // back whether or not the key was found.
  calls->unrefSchema(schema);
}

ScreenKeyboardSetting::~ScreenKeyboardSetting() {
  if (!settings_) return;
  // The handler holds a bare pointer to this object, so it is disconnected before the reference
  // goes. gio() cannot be null here, as settings_ is set only after it loaded.
  gio()->disconnect(settings_, handler_);
  gio()->unref(settings_);
}

bool ScreenKeyboardSetting::enabled() const { return !settings_ || gio()->getBoolean(settings_, kKey); }

void ScreenKeyboardSetting::keyChanged(_GSettings*, const char*, void* self) {
  auto& setting = *static_cast<ScreenKeyboardSetting*>(self);
  if (setting.changed_) setting.changed_(setting.enabled());
}

}  // namespace fumblo
