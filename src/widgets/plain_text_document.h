#pragma once

#include <QPlainTextEdit>
#include <QPointer>

#include "platform/graphemes.h"
#include "platform/text_document.h"

namespace fumblo {

// The host field of the keyboard window: edits at the text cursor of a
// QPlainTextEdit, deleting and moving by user-perceived characters.
class PlainTextDocument final : public TextDocument {
 public:
  explicit PlainTextDocument(QPlainTextEdit* edit) : edit_(edit) {}

  void insertText(std::string_view text) override;
  void deleteBackward() override;
  void replaceBackward(size_t count, std::string_view text) override;
  std::optional<std::string> contextBeforeInput() const override;
  std::optional<std::string> contextAfterInput() const override;
  bool hasSelection() const override;
  bool reflectsEditsAtOnce() const override { return true; }
  bool hasText() const override;
  void adjustTextPosition(int offset) override;
  bool needsInputModeSwitchKey() const override { return true; }
  void advanceToNextInputMode() override;

  // Called when the keyboard should make way for the next one.
  std::function<void()> onNextInputMode;

 private:
  // A cursor holding the last count characters before the text cursor.
  QTextCursor selectLast(size_t count);

  QPointer<QPlainTextEdit> edit_;
  Graphemes graphemes_;
};

}  // namespace fumblo
