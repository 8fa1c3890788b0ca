/*
 * Checks that holding a key of the top letter row long enough types a digit in place of the
 * letter. The first fixture drives a bare view and reads the press and release events its delegate
 * recorded. The second goes through the whole controller and reads the host text, the learner's
 * tap count and the history. Time moves only through the queue, so holds of 0.34 and 0.36 seconds
 * can sit just either side of the switch to the digit.
 */
#include <gtest/gtest.h>

#include "input/controller_fixture.h"
#include "support/recording_feedback.h"
#include "surface/key_ids.h"
#include "surface/view_fixture.h"

namespace fumblo::testing {
namespace {

using namespace keyid;

class DigitHoldTest : public ViewTest {
 protected:
  // Holds a key for a while and lets go; returns what the controller heard.
  std::vector<std::string> hold(const std::string& id, double seconds) {
    down(5, centre(id));
    queue.advance(seconds);
    up(5, centre(id));
    return delegate.take();
  }
  // An empty string means that no bubble is showing. With several up, the first in the map's order
  // is read.
  std::string popupText() const {
    return view.popups().empty() ? std::string() : view.popups().begin()->second.label.text;
  }
};

TEST_F(DigitHoldTest, AHoldOfTheTopRowTypesItsDigit) {
  view.setDigitHold(true);
  const std::vector<std::pair<Page, std::string>> pages{{Page::hangul, "ㅂㅈㄷㄱㅅㅛㅕㅑㅐㅔ"},
                                                        {Page::english, "qwertyuiop"}};
  for (const auto& [page, top] : pages) {
    view.setPage(page);
    view.rebuild();
    const auto keys = Graphemes().split(top);
    for (size_t i = 0; i < keys.size(); ++i) {
      const std::string key(keys[i]);
      // Position gives the digit: the first key is 1, the ninth 9 and the tenth 0.
      const std::string digit(1, "1234567890"[i]);
      SCOPED_TRACE(key);
      EXPECT_EQ(view.caps()[*view.indexOf(key)].hint, digit);
      EXPECT_TRUE(view.caps()[*view.indexOf(key)].hintVisible);
      // Both holds give one press and one release, so the letter must not be reported early and
      // then followed by the digit.
      EXPECT_EQ(hold(key, 0.34), (std::vector<std::string>{"press " + key, "release " + key}));
      EXPECT_EQ(hold(key, 0.36), (std::vector<std::string>{"press " + digit, "release " + digit}));
    }
  }
}

TEST_F(DigitHoldTest, ThePopupShowsTheDigitOnceItWouldTypeIt) {
  view.setDigitHold(true);
  down(5, centre("ㄷ"));
  EXPECT_EQ(popupText(), "ㄷ");
  queue.advance(0.34);
  EXPECT_EQ(popupText(), "ㄷ");
  // This brings the hold to 0.36 seconds in total, just past the switch.
  queue.advance(0.02);
  EXPECT_EQ(popupText(), "3");
  EXPECT_EQ(feedback.impacts.back(), 0.7);
  up(5, centre("ㄷ"));
  EXPECT_TRUE(view.popups().empty());
  // No ㄷ was reported when the finger went down, because the choice between letter and digit was
  // still open.
  EXPECT_EQ(delegate.take(), (std::vector<std::string>{"press 3", "release 3"}));
}

TEST_F(DigitHoldTest, OnlyTheTopLetterRowAndOnlyTheHeldFinger) {
  view.setDigitHold(true);
  EXPECT_EQ(hold("ㅁ", 1.0), (std::vector<std::string>{"press ㅁ", "release ㅁ"}));
  view.setPage(Page::number);
  view.rebuild();
  EXPECT_EQ(hold("-", 1.0), (std::vector<std::string>{"press -", "release -"}));
  view.setPage(Page::hangul);
  view.rebuild();
  // A second finger taps while the first holds ㅂ: each types its own key.
  down(1, centre("ㅂ"));
  // The two waits of 0.2 add up to 0.4 seconds for ㅂ, enough for its digit, while ㅏ goes down and
  // up in between. ㅏ is reported first because ㅂ waits for its own release.
  queue.advance(0.2);
  down(2, centre("ㅏ"));
  up(2, centre("ㅏ"));
  queue.advance(0.2);
  up(1, centre("ㅂ"));
  EXPECT_EQ(delegate.take(), (std::vector<std::string>{"press ㅏ", "release ㅏ", "press 1", "release 1"}));
  // A finger let go before its time leaves no timer for the next one.
  down(1, centre("ㅂ"));
  queue.advance(0.3);
  up(1, centre("ㅂ"));
  down(1, centre("ㅈ"));
  // The time since ㅂ went down is now 0.4 seconds. A timer left over from it would have fired
  // during this hold and turned ㅈ into a digit.
  queue.advance(0.1);
  up(1, centre("ㅈ"));
  EXPECT_EQ(delegate.take(), (std::vector<std::string>{"press ㅂ", "release ㅂ", "press ㅈ", "release ㅈ"}));
}

TEST_F(DigitHoldTest, OffChangesNothing) {
  // The second view gets its own clock and feedback, so advancing one view's time does not run the
  // other's timers.
  ManualQueue otherQueue{1767225600.0};
  RecordingFeedback otherFeedback;
  KeyboardView untouched{otherQueue, otherFeedback, resources, store};
  untouched.rebuild();
  untouched.layoutSubviews(kDesignSize);
  for (const Page page : {Page::hangul, Page::english}) {
    view.setPage(page);
    view.rebuild();
    view.setDigitHold(true);
    // Switching on and then off must also take the hints away again, or the caps would differ from
    // those of the view that was never switched.
    view.setDigitHold(false);
    untouched.setPage(page);
    untouched.rebuild();
    EXPECT_EQ(view.caps(), untouched.caps());
    EXPECT_EQ(hold(page == Page::hangul ? "ㅂ" : "q", 2.0),
              (std::vector<std::string>{page == Page::hangul ? "press ㅂ" : "press q",
                                        page == Page::hangul ? "release ㅂ" : "release q"}));
  }
  EXPECT_EQ(popupText(), "");
}

// The option as the user turns it on in the companion app.
class DigitHoldControllerTest : public ControllerTest {
 protected:
  // The flag goes into the store first, and the keyboard is then hidden and shown so that
  // appearing again picks it up.
  void turnOn() {
    controller.themeStore().setFlag(ThemeStore::kDigitHold, true);
    controller.viewWillDisappear();
    controller.viewWillAppear();
  }
  void hold(const std::string& id, double seconds) {
    const Rect f = frameOf(id);
    controller.view().touchesBegan({{3, {f.midX(), f.midY()}}});
    queue.advance(seconds);
    controller.view().touchesEnded({{3, {f.midX(), f.midY()}}});
    queue.advance(0.1);
  }
};

TEST_F(DigitHoldControllerTest, IsOffUntilTurnedOnAndTheDigitIsNoLetterTap) {
  hold("ㅂ", 0.5);
  EXPECT_EQ(host(), "ㅂ");
  EXPECT_FALSE(controller.view().digitHold());
  turnOn();
  EXPECT_TRUE(controller.view().digitHold());
  touch({kBack});
  // Counted after the switch and the BACK, so the ㅂ typed earlier is not part of the difference.
  const int64_t tapsBefore = controller.learner().data.taps;
  touch({"ㄱ", "ㅏ"});
  hold("ㅂ", 0.36);
  hold("ㅈ", 0.36);
  touch({"ㅏ"});
  EXPECT_EQ(host(), "가12ㅏ");
  // Each letter is confirmed by the next key: ㄱ and ㅏ; the digits never.
  EXPECT_EQ(controller.learner().data.taps, tapsBefore + 2);
  // The five entries are ㄱ, ㅏ, 1, 2 and ㅏ, so indices 2 and 3 are the digits, which hold no value.
  EXPECT_EQ(controller.history().size(), 5u);
  EXPECT_FALSE(controller.history()[2].has_value());
  EXPECT_FALSE(controller.history()[3].has_value());
  // On the English page: q held is 1.
  touch({kLang});
  hold("q", 0.36);
  // At 0.34 seconds the hold is too short, so p stays a letter where a longer one would give 0.
  hold("p", 0.34);
  EXPECT_EQ(host(), "가12ㅏ1p");
}

}  // namespace
}  // namespace fumblo::testing
