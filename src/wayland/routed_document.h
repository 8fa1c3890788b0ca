#pragma once

#include <functional>

#include "platform/text_document.h"

namespace fumblo {

// The document the keyboard types into, standing for whichever way text
// reaches the program at the moment: the focused field's input method, or
// plain keys where no field speaks one.
class RoutedDocument final : public TextDocument {
 public:
  explicit RoutedDocument(TextDocument& initial) : target_(&initial) {}
  void route(TextDocument& target) { target_ = &target; }

  void insertText(std::string_view text) override { target_->insertText(text); }
  void deleteBackward() override { target_->deleteBackward(); }
  void replaceBackward(size_t count, std::string_view text) override { target_->replaceBackward(count, text); }
  std::optional<std::string> contextBeforeInput() const override { return target_->contextBeforeInput(); }
  std::optional<std::string> contextAfterInput() const override { return target_->contextAfterInput(); }
  bool hasSelection() const override { return target_->hasSelection(); }
  bool reflectsEditsAtOnce() const override { return target_->reflectsEditsAtOnce(); }
  bool hasText() const override { return target_->hasText(); }
  void adjustTextPosition(int offset) override { target_->adjustTextPosition(offset); }
  bool needsInputModeSwitchKey() const override { return target_->needsInputModeSwitchKey(); }
  // The next keyboard is the system's business: the panel makes way.
  void advanceToNextInputMode() override {
    if (onNextInputMode) onNextInputMode();
  }
  bool isPrivate() const override { return target_->isPrivate(); }
  bool capitalizesSentences() const override { return target_->capitalizesSentences(); }
  bool lastEditLandedElsewhere() const override { return target_->lastEditLandedElsewhere(); }

  std::function<void()> onNextInputMode;

 private:
  TextDocument* target_;
};

}  // namespace fumblo
