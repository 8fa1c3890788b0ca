#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/graphemes.h"
#include "platform/text_document.h"

namespace fumblo {

// A field of another program, reached through Qt's input-method protocol:
// what the field holds comes from input-method queries, edits go to it as
// input-method commits with replacement ranges, cursor moves as selection
// attributes. Nothing is ever held back as preedit, so the field always
// shows exactly what the keyboard wrote.
class QtFieldDocument final : public TextDocument {
 public:
  // The field edits go to; null when no field has focus.
  void setField(QObject* field) { field_ = field; }
  QObject* field() const { return field_; }

  void insertText(std::string_view text) override;
  void deleteBackward() override;
  void replaceBackward(size_t count, std::string_view text) override;
  std::optional<std::string> contextBeforeInput() const override;
  std::optional<std::string> contextAfterInput() const override;
  bool hasSelection() const override;
  // A field answers its queries from its own state: every commit shows at once.
  bool reflectsEditsAtOnce() const override { return true; }
  bool hasText() const override;
  void adjustTextPosition(int offset) override;
  // There is no system switcher to lean on: the keyboard shows its own key.
  bool needsInputModeSwitchKey() const override { return true; }
  void advanceToNextInputMode() override;
  // Password and other sensitive fields ask for hidden or unpredicted input.
  bool isPrivate() const override;
  bool capitalizesSentences() const override;
  // The input-method hints the field gives (what it is for, what it hides).
  Qt::InputMethodHints hints() const;

  // Called when the keyboard should make way for the next one.
  std::function<void()> onNextInputMode;

 private:
  // The field's text around the cursor, in UTF-16 units as Qt counts them.
  struct Surrounding {
    QString text;
    int cursor = 0;
    int anchor = 0;
  };
  std::optional<Surrounding> surrounding() const;
  // The last count characters before the cursor, in UTF-16 units.
  int unitsOfLast(const Surrounding& around, size_t count) const;
  // Text beyond the surrounding text's edges (other paragraphs), when the
  // field tells it.
  QString textBefore(const Surrounding& around) const;
  QString textAfter(const Surrounding& around) const;
  void commit(const QString& text, int replaceFrom = 0, int replaceLength = 0);
  void placeCursor(int position);
  void pressReturn();

  QPointer<QObject> field_;
  Graphemes graphemes_;
};

}  // namespace fumblo
