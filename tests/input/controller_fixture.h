#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "input/keyboard_view_controller.h"
#include "platform/feedback.h"
#include "platform/resources.h"
#include "support/manual_queue.h"
#include "support/memory_preferences.h"
#include "support/memory_text_document.h"
#include "support/name_set_resources.h"
#include "support/recording_feedback.h"
#include "surface/design_size.h"

namespace fumblo::testing {

// A controller over an in-memory host field, on a virtual clock, shown once.
class ControllerTest : public ::testing::Test {
 protected:
  ControllerTest() {
    controller.viewDidLoad();
    controller.view().layoutSubviews(kDesignSize);
    controller.viewWillLayoutSubviews();
    controller.viewWillAppear();
  }

  // Presses each key as a touch-up would deliver it, picked = nearest.
  void press(std::initializer_list<std::string> ids, double gap = 0.1) {
    for (const auto& id : ids) {
      controller.keyPressed(id, {0.5, 0.5}, id);
      controller.keyReleased(id);
      queue.advance(gap);
    }
  }

  // Touches the centre of a key (or a point) on the keyboard view, down and up.
  void touch(std::initializer_list<std::string> ids, double gap = 0.1) {
    for (const auto& id : ids) {
      const Rect f = controller.view().keys().at(*controller.view().indexOf(id)).frame;
      touchAt({f.midX(), f.midY()}, gap);
    }
  }
  void touchAt(Point p, double gap = 0.1) {
    controller.view().touchesBegan({{1, p}});
    controller.view().touchesEnded({{1, p}});
    queue.advance(gap);
  }
  Rect frameOf(const std::string& id) const {
    return controller.view().keys().at(*controller.view().indexOf(id)).frame;
  }

  std::string host() const { return document.text(); }

  ManualQueue queue{1767225600.0};
  MemoryTextDocument document{&queue};
  MemoryPreferences preferences;
  RecordingFeedback feedback;
  NameSetResources resources;
  KeyboardViewController controller{{queue, document, preferences, feedback, resources}};
};

}  // namespace fumblo::testing
