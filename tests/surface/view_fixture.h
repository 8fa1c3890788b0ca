/*
 * Gives the surface tests a laid out KeyboardView and helpers that aim touches at keys by their
 * id. The constructor connects the delegate and the learner, builds the keys and then lays them
 * out, all before a test body runs. Touches go in through the helpers, and what the view reports
 * collects in the RecordingDelegate.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "learn/learner.h"
#include "platform/feedback.h"
#include "platform/resources.h"
#include "support/manual_queue.h"
#include "support/memory_preferences.h"
#include "support/name_set_resources.h"
#include "support/recording_feedback.h"
#include "surface/design_size.h"
#include "surface/keyboard_view.h"
#include "theme/theme_store.h"

namespace fumblo::testing {

// Records what the view tells its controller, in order.
struct RecordingDelegate final : KeyboardViewDelegate {
  void keyPressed(const std::string& id, Point at, const std::string& raw) override {
    // The raw id is added just when it differs, so an ordinary key reads "press ㅎ".
    events.push_back("press " + id + (raw != id ? " raw " + raw : ""));
    points.push_back(at);
  }
  void moveCursor(int offset) override { events.push_back("move " + std::to_string(offset)); }
  void keyReleased(const std::string& id) override { events.push_back("release " + id); }

  // Leaves an empty log behind but does not touch points, which keeps growing through the test.
  std::vector<std::string> take() { return std::exchange(events, {}); }

  std::vector<std::string> events;
  std::vector<Point> points;
};

// A keyboard view of the designed size on a virtual clock, with a learner it may read.
class ViewTest : public ::testing::Test {
 protected:
  ViewTest() {
    view.setDelegate(&delegate);
    view.setLearner(&learner);
    view.setShowGlobe(true);
    view.rebuild();
    view.layoutSubviews(kDesignSize);
  }

  // The id must be on the current page, since the optional index is used unchecked.
  Rect frameOf(const std::string& id) const { return view.keys().at(*view.indexOf(id)).frame; }
  Point centre(const std::string& id) const {
    const Rect f = frameOf(id);
    return {f.midX(), f.midY()};
  }
  void down(TouchId t, Point p) { view.touchesBegan({{t, p}}); }
  void move(TouchId t, Point p) { view.touchesMoved({{t, p}}); }
  void up(TouchId t, Point p = {}) { view.touchesEnded({{t, p}}); }
  void tap(const std::string& id) {
    // Id 99 keeps a tap apart from fingers 1 and 2, which a test may be holding down.
    down(99, centre(id));
    up(99, centre(id));
  }

  // Members are built in this order, so the queue and the preferences must stay above the store,
  // the learner and the view made from them.
  ManualQueue queue{1767225600.0};
  RecordingFeedback feedback;
  NameSetResources resources;
  MemoryPreferences preferences;
  ThemeStore store{preferences, queue};
  Learner learner{preferences.standard(), queue, std::make_shared<const DayFormatter>("UTC")};
  KeyboardView view{queue, feedback, resources, store};
  RecordingDelegate delegate;
};

}  // namespace fumblo::testing
