#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

#include "feedback/feedback_events.h"

#include <QCoreApplication>

#include "feedback/feedbackd_feedback.h"

namespace fumblo {
namespace {

TEST(FeedbackEventsTest, EachImpactOfTheKeyboardIsAnEventOfTheTheme) {
  struct Case {
    double intensity;
    FeedbackEvent event;
  };
  // The key-down (0.7) sounds and vibrates as the profile says; the drag's
  // steps (0.4) and the holds (1.0) only ever vibrate.
  const Case cases[] = {
      {0.0, {"button-released", true}}, {0.4, {"button-released", true}}, {0.55, {"button-pressed", false}},
      {0.7, {"button-pressed", false}}, {0.85, {"window-close", true}},   {1.0, {"window-close", true}},
  };
  for (const Case& c : cases) EXPECT_EQ(feedbackEventFor(c.intensity), c.event) << c.intensity;
}

// A session bus that cannot be reached: the keys stay silent, the keyboard
// says so once however many keys are pressed, and nothing fails.
TEST(FeedbackdFeedbackTest, WithoutTheServiceKeysAreSilentAndItIsSaidOnce) {
  const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string previous = saved ? saved : "";
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/fumblo-test-bus", 1);
  std::ostringstream log;
  {
    int argc = 1;
    char name[] = "fumblo_feedback_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    FeedbackdFeedback feedback("fumblo-test", Log("fumblo-test", log));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (log.str().empty() && std::chrono::steady_clock::now() < deadline) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    for (int i = 0; i < 20; ++i) {
      feedback.playInputClick();
      feedback.impact(0.7);
      feedback.prepare();
    }
    QCoreApplication::processEvents();
  }
  if (saved) {
    setenv("DBUS_SESSION_BUS_ADDRESS", previous.c_str(), 1);
  } else {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  EXPECT_EQ(log.str(),
            "fumblo-test: feedback: no session bus, so no feedback service: keys are silent until it is there\n");
}

}  // namespace
}  // namespace fumblo
