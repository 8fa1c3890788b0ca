#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "wayland/field_prediction.h"
#include "wayland/field_text.h"

namespace fumblo {

// How a field told the text one of the keyboard's edits leaves.
enum class ToldAs {
  exactly,
  // Told differently: a browser's editable element shows a space at the end
  // of a line as a no-break space, a field may tell only a window of its
  // text (LibreOffice, a browser's text area) or show a preedit in it, and
  // a masked field tells only how long its text is.
  otherwise,
  // The text, with the cursor where it was before the edit.
  cursorLagging,
};

// An answer to the edits waiting: the oldest count of them are applied.
struct AppliedEdits {
  size_t count;
  ToldAs how;
};

// Reads a field's answer against what the keyboard predicted it holds. It
// only compares: what the answer leads to is the document's to decide.
class AnswerReading {
 public:
  // recentPreedits: the last preedits shown, which a browser may tell as
  // text; preeditShows: whether one shows now; masked: whether the field
  // masks its text.
  AnswerReading(const FieldPrediction& prediction, const std::deque<std::string>& recentPreedits, bool preeditShows,
                bool masked)
      : prediction_(prediction), recentPreedits_(recentPreedits), preeditShows_(preeditShows), masked_(masked) {}

  // The edits the answer shows applied, among the sent ones still waiting.
  std::optional<AppliedEdits> applied(const TextAround& said, size_t sent) const;
  // Whether it tells the text the field last told (a masked field: as long
  // as it). Some fields (browsers) first answer a commit with the text from
  // before it, or with a preedit it showed.
  bool unchanged(const TextAround& said) const;
  // Whether it tells a text the field told before the last one (a
  // browser's stale answer).
  bool former(const TextAround& said) const;

 private:
  // Whether the field tells the text, or the text and a preedit shown
  // lately at its cursor (both with plain spaces).
  bool tellsWithPreedit(const TextAround& field, const TextAround& text) const;
  // A window of text that tells it from the field's last known text.
  bool windowOfOnly(const TextAround& field, const TextAround& text) const;

  const FieldPrediction& prediction_;
  const std::deque<std::string>& recentPreedits_;
  bool preeditShows_;
  bool masked_;
};

}  // namespace fumblo
