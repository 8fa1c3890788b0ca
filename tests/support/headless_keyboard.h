#pragma once

#include "input/keyboard_view_controller.h"
#include "platform/feedback.h"
#include "platform/resources.h"
#include "support/manual_queue.h"
#include "support/memory_preferences.h"
#include "support/memory_text_document.h"
#include "support/name_set_resources.h"
#include "support/recording_feedback.h"
#include "surface/design_size.h"

namespace fumblo {

// A whole keyboard with nothing outside it: a virtual clock, an in-memory
// field and suites, recorded feedback. For tools, benchmarks and fuzzing.
struct HeadlessKeyboard {
  explicit HeadlessKeyboard(Size size = kDesignSize) {
    controller.viewDidLoad();
    controller.view().layoutSubviews(size);
    controller.viewWillLayoutSubviews();
    controller.viewWillAppear();
  }

  ManualQueue queue;
  MemoryTextDocument document{&queue};
  MemoryPreferences preferences;
  RecordingFeedback feedback;
  NameSetResources resources;
  KeyboardViewController controller{{queue, document, preferences, feedback, resources}};
};

}  // namespace fumblo
