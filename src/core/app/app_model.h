#pragma once

#include <string>
#include <utility>
#include <vector>

#include "theme/kb_theme.h"
#include "theme/theme_store.h"

namespace fumblo {

// The companion app's screen: the chosen theme and cap shape, the theme
// cards with their preview pictures, and the fixed texts. The practice field
// stores nothing, so it has no state here.
class AppModel {
 public:
  struct Group {
    std::string id;
    std::string title;
  };

  // Reads the chosen theme and cap once, as the screen is created.
  explicit AppModel(const ThemeStore& store);

  const std::string& themeId() const { return themeId_; }
  CapShape capId() const { return capId_; }
  void chooseTheme(const std::string& id);
  void chooseCap(CapShape cap);
  bool isChosen(const std::string& themeId) const { return themeId == themeId_; }
  // The smart picker, off unless the user turns it on; the keyboard reads
  // it each time it is shown.
  bool smartPicking() const { return store_.flag(ThemeStore::kSmartPick); }
  void setSmartPicking(bool on) const { store_.setFlag(ThemeStore::kSmartPick, on); }
  static const std::string& smartPickingText();
  // Digits on a long press of the top letter row, off unless turned on.
  bool digitHold() const { return store_.flag(ThemeStore::kDigitHold); }
  void setDigitHold(bool on) const { store_.setFlag(ThemeStore::kDigitHold, on); }
  static const std::string& digitHoldTitle();
  static const std::string& digitHoldText();

  static const std::vector<Group>& groups();
  static std::vector<KBTheme> themes(const std::string& group);
  // The preview picture of a theme card: colour themes show the chosen cap.
  std::string previewName(const KBTheme& theme) const;

  // Where the keyboard runs: on a phone it is the system keyboard (fumblo-osk),
  // on a desktop a window of its own or the input method of Qt programs.
  enum class Place { phone, desktop };
  static const std::vector<std::string>& setupSteps(Place place);
  // The guide behind the setup steps' button: how to make Fumblo the
  // keyboard on each kind of Linux session, the one the app runs in first.
  // phoshScript is where register-phosh-osk is installed.
  struct GuideSection {
    std::string id;
    std::string title;
    std::vector<std::string> steps;
  };
  static std::vector<GuideSection> guide(Place place, const std::string& phoshScript);
  static const std::string& versionLine();
  static const std::string& learningText();
  static const std::string& retroFooter();

 private:
  const ThemeStore& store_;
  std::string themeId_;
  CapShape capId_;
};

}  // namespace fumblo
