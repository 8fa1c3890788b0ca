#include "app/app_model.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "build_settings.h"
#include "input/keyboard_view_controller.h"
#include "platform/feedback.h"
#include "platform/resources.h"
#include "platform/sqlite_preferences.h"
#include "platform/temp_dir.h"
#include "support/manual_queue.h"
#include "support/memory_preferences.h"
#include "support/memory_text_document.h"
#include "support/name_set_resources.h"
#include "support/recording_feedback.h"

namespace fumblo {
namespace {

class AppModelTest : public ::testing::Test {
 protected:
  ManualQueue clock;
  MemoryPreferences preferences{"app.fumblo", "group.app.fumblo"};
  ThemeStore store{preferences, clock};
};

TEST_F(AppModelTest, NothingStoredChoosesCreamAndJelly) {
  const AppModel app(store);
  EXPECT_TRUE(app.isChosen("default"));
  EXPECT_EQ(KBTheme::colors().front().name, "크림");
  EXPECT_EQ(app.capId(), CapShape::jelly);
  EXPECT_EQ(KBTheme::caps().front().second, "젤리");
  EXPECT_EQ(AppModel::themes("color").size(), 10u);
  EXPECT_EQ(AppModel::themes("retro").front().id, "cherry");
}

TEST_F(AppModelTest, ACapChangesOnlyTheColourPreviews) {
  AppModel app(store);
  const KBTheme mint = KBTheme::find("mint", CapShape::jelly);
  const KBTheme cherry = KBTheme::find("cherry", CapShape::jelly);
  EXPECT_EQ(app.previewName(mint), "theme_mint_jelly");
  app.chooseCap(CapShape::round);
  EXPECT_EQ(store.capId(), CapShape::round);
  EXPECT_EQ(app.previewName(mint), "theme_mint_round");
  EXPECT_EQ(app.previewName(cherry), "theme_cherry");
  EXPECT_TRUE(app.isChosen("default"));
}

TEST_F(AppModelTest, TappingACardStoresTheThemeAndMovesTheMark) {
  AppModel app(store);
  app.chooseTheme("oled");
  EXPECT_EQ(store.currentId(), "oled");
  EXPECT_TRUE(app.isChosen("oled"));
  EXPECT_FALSE(app.isChosen("default"));
  EXPECT_EQ(store.capId(), CapShape::jelly);
}

TEST(AppAndKeyboard, TwoProcessesShareTheSettings) {
  testing::TempDir dir;
  // The app, in a process of its own: a theme, a cap and a wipe request.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ManualQueue clock(2000);
    SqlitePreferences preferences(dir.path(), build::kAppBundleId, build::kAppGroup);
    const ThemeStore store(preferences, clock);
    AppModel app(store);
    app.chooseTheme("lavender");
    app.chooseCap(CapShape::clay);
    store.requestReset();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // The keyboard, shown afterwards, with something learned already.
  ManualQueue queue(3000);
  MemoryTextDocument document(&queue);
  SqlitePreferences preferences(dir.path(), build::kKeyboardBundleId, build::kAppGroup);
  RecordingFeedback feedback;
  NameSetResources resources;
  KeyboardViewController keyboard({queue, document, preferences, feedback, resources});
  keyboard.learner().data.fixes = 50;
  keyboard.viewDidLoad();
  keyboard.viewWillAppear();
  EXPECT_EQ(keyboard.view().theme().id, "lavender");
  EXPECT_EQ(keyboard.view().theme().cap, CapShape::clay);
  EXPECT_EQ(keyboard.learner().data.fixes, 0);  // the wipe was carried out
  keyboard.learner().data.fixes = 5;
  keyboard.viewWillDisappear();
  keyboard.viewWillAppear();
  EXPECT_EQ(keyboard.learner().data.fixes, 5);  // and only once
}

// The guide says how the keyboard is turned on where the app runs: on a
// phone it is chosen as the system keyboard, on a desktop it is a window or
// the input method of Qt programs. Neither sends the user to a terminal.
TEST(AppSetupTest, StepsFitWhereTheKeyboardRuns) {
  const auto& phone = AppModel::setupSteps(AppModel::Place::phone);
  const auto& desktop = AppModel::setupSteps(AppModel::Place::desktop);
  const auto mentions = [](const std::vector<std::string>& steps, const std::string& word) {
    for (const auto& step : steps) {
      if (step.find(word) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(mentions(phone, "register-phosh-osk"));
  EXPECT_FALSE(mentions(phone, "QT_IM_MODULE"));
  EXPECT_TRUE(mentions(desktop, "QT_IM_MODULE"));
  EXPECT_FALSE(mentions(desktop, "register-phosh-osk"));
  for (const auto* steps : {&phone, &desktop}) {
    EXPECT_FALSE(mentions(*steps, "터미널"));
    EXPECT_EQ(steps->back(), "한/A 키: 한글↔영어 · 꾹 누르면 다른 키보드로");
  }
}

// The app's version line names the build's version, the one the programs'
// --version and the packages give, not a number of its own.
TEST(AppVersionTest, TheVersionLineNamesTheBuildsVersion) {
  const std::string& line = AppModel::versionLine();
  EXPECT_EQ(line.rfind(std::string("버전 ") + build::kVersion + " (", 0), 0u) << line;
  EXPECT_NE(std::string(build::kVersion), "");
}

// The guide says, in Korean, how to make Fumblo the keyboard on each kind
// of Linux session, the one the app runs in first, with the installed
// script's own path; it never speaks of another platform.
TEST(AppSetupTest, TheGuideLeadsWithWhereTheAppRuns) {
  const std::string script = "/opt/x/share/fumblo/phosh/register-phosh-osk";
  struct Case {
    AppModel::Place place;
    const char* first;
  };
  for (const Case& c : {Case{AppModel::Place::phone, "phosh"}, Case{AppModel::Place::desktop, "qt"}}) {
    const auto sections = AppModel::guide(c.place, script);
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections.front().id, c.first);
    std::set<std::string> ids;
    for (const auto& section : sections) {
      ids.insert(section.id);
      EXPECT_FALSE(section.steps.empty()) << section.id;
      for (const auto& step : section.steps) {
        for (const char* other : {"iPhone", "아이폰", "iOS", "앱스토어"})
          EXPECT_EQ(step.find(other), std::string::npos) << step;
      }
    }
    EXPECT_EQ(ids, (std::set<std::string>{"phosh", "plasma", "qt", "sway"}));
    const auto phosh = std::find_if(sections.begin(), sections.end(), [](const auto& s) { return s.id == "phosh"; });
    EXPECT_NE(phosh->steps.front().find(script), std::string::npos) << phosh->steps.front();
    EXPECT_NE(phosh->steps.back().find(script + " --remove"), std::string::npos);
  }
}

}  // namespace
}  // namespace fumblo
