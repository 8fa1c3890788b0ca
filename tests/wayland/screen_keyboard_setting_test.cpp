// The on-screen keyboard switch, over GSettings' memory back-end: no dconf,
// no session bus, the schema as installed.
#include "wayland/screen_keyboard_setting.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace fumblo {
namespace {

// Leaves each test with the switch on and no change notice pending, or skips it where the schema
// is missing.
class ScreenKeyboardSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the first GSettings object exists, since GIO picks its default back-end once per
    // process.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    // Looked up first because g_settings_new aborts the process on a schema that is not installed.
    GSettingsSchema* schema =
        source ? g_settings_schema_source_lookup(source, "org.gnome.desktop.a11y.applications", TRUE) : nullptr;
    if (!schema) GTEST_SKIP() << "gsettings-desktop-schemas is not installed";
    g_settings_schema_unref(schema);
    settings_ = g_settings_new("org.gnome.desktop.a11y.applications");
    g_settings_set_boolean(settings_, "screen-keyboard-enabled", TRUE);
    settle();
  }
  void TearDown() override {
    // Still null when SetUp skipped the test, as TearDown runs then too.
    if (settings_) g_object_unref(settings_);
  }
  void turn(bool on) {
    g_settings_set_boolean(settings_, "screen-keyboard-enabled", on);
    settle();
  }
  // Runs what GSettings queued for the main loop.
  static void settle() {
    // FALSE keeps an idle context from blocking; the loop ends once nothing is dispatched, or
    // after 100 rounds.
    for (int i = 0; i < 100 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
  }
  GSettings* settings_ = nullptr;
};

TEST_F(ScreenKeyboardSettingTest, PhoshAndGnomeSessionsFollowTheSwitchLive) {
  for (const char* desktop : {"Phosh:GNOME", "GNOME", "Phosh"}) {
    std::vector<bool> told;
    ScreenKeyboardSetting setting(desktop, [&](bool on) { told.push_back(on); });
    EXPECT_TRUE(setting.enabled()) << desktop;
    turn(false);
    EXPECT_FALSE(setting.enabled()) << desktop;
    turn(true);
    EXPECT_TRUE(setting.enabled()) << desktop;
    // Neither construction nor a repeated value adds an entry: one call per change, in order.
    EXPECT_EQ(told, (std::vector<bool>{false, true})) << desktop;
  }
}

TEST_F(ScreenKeyboardSettingTest, OtherDesktopsHaveNoSwitchAndTheKeyboardIsOn) {
  // The last two merely contain a known name, so a substring match would fail here.
  for (const char* desktop : {"sway", "KDE", "", "XPhosh", "GNOME-Flashback"}) {
    std::vector<bool> told;
    ScreenKeyboardSetting setting(desktop, [&](bool on) { told.push_back(on); });
    turn(false);
    EXPECT_TRUE(setting.enabled()) << desktop;
    EXPECT_TRUE(told.empty()) << desktop;
    // Back on, so the next pass's turn(false) is a real change again.
    turn(true);
  }
  ScreenKeyboardSetting unnamed(nullptr, {});
  turn(false);
  EXPECT_TRUE(unnamed.enabled());
}

}  // namespace
}  // namespace fumblo
