#pragma once

#include <memory>

#include "learn/day_formatter.h"
#include "platform/feedback.h"
#include "platform/main_queue.h"
#include "platform/preference_suite.h"
#include "platform/resources.h"
#include "platform/text_document.h"

namespace fumblo {

// What the host gives the keyboard: its clock and queue, the text field being
// edited, the preference suites, feedback and pictures. All must outlive the
// controller.
struct KeyboardServices {
  MainQueue& queue;
  TextDocument& document;
  Preferences& preferences;
  Feedback& feedback;
  const Resources& resources;
  std::shared_ptr<const DayFormatter> days = std::make_shared<const DayFormatter>();
};

}  // namespace fumblo
