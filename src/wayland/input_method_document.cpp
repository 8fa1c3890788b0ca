#include "wayland/input_method_document.h"

#include <algorithm>

namespace fumblo {
namespace {

// text-input content hints and purposes.
constexpr uint32_t kHintLowercase = 0x8;
constexpr uint32_t kHintHiddenText = 0x40;
constexpr uint32_t kHintSensitiveData = 0x80;
enum Purpose : uint32_t {
  normal = 0, alpha, digits, number, phone, url, email, name, password, pin, date, time, datetime, terminal
};

bool sameTail(std::string_view a, std::string_view b) { return utf8Tail(a) == utf8Tail(b); }
bool sameHead(std::string_view a, std::string_view b) { return utf8Head(a) == utf8Head(b); }

}  // namespace

std::optional<InputMethodDocument::Around> InputMethodDocument::split(const FieldState& state) {
  if (!state.text) return std::nullopt;
  const std::string& text = *state.text;
  const size_t start = std::min<size_t>(std::min(state.cursor, state.anchor), text.size());
  const size_t end = std::min<size_t>(std::max(state.cursor, state.anchor), text.size());
  return Around{text.substr(0, start), text.substr(start, end - start), text.substr(end)};
}

bool InputMethodDocument::sameAround(const Around& field, const Around& predicted) {
  // A field may hand only a window of a long text: compare what the
  // keyboard ever looks at.
  return field.selected == predicted.selected && sameTail(field.before, predicted.before) &&
         sameHead(field.after, predicted.after);
}

void InputMethodDocument::reset(const FieldState& state) {
  leave();
  state_ = state;
  known_ = split(state);
}

void InputMethodDocument::leave() {
  keys_.dropQueued();
  answered(predicted_.size());
}

void InputMethodDocument::answered(size_t count) {
  predicted_.erase(predicted_.begin(), predicted_.begin() + static_cast<long>(count));
  answered_ += count;
  keys_.release(answered_);
}

void InputMethodDocument::fieldSaid(const FieldState& state) {
  state_ = state;
  known_ = split(state);
  if (known_) {
    // The answer to one of the keyboard's edits: the later ones are still on
    // their way. Anything else is the field's own change and counts as is.
    for (size_t i = 0; i < predicted_.size(); ++i) {
      if (predicted_[i] && sameAround(*known_, *predicted_[i])) {
        answered(i + 1);
        return;
      }
    }
  }
  answered(predicted_.size());
}

void InputMethodDocument::predict(std::optional<Around> next) {
  predicted_.push_back(std::move(next));
  ++made_;
  if (predicted_.size() > kMaxUnanswered) {
    // A field that never answers: take the oldest guess as known.
    known_ = std::move(predicted_.front());
    answered(1);
  }
}

void InputMethodDocument::pressKey(NamedKey key, std::optional<Around> next) {
  keys_.press(key);
  predict(std::move(next));
  keys_.barrier(made_, kKeyAnswerWait);
}

void InputMethodDocument::insertText(std::string_view text) {
  size_t start = 0;
  while (start <= text.size()) {
    const size_t newline = text.find('\n', start);
    const std::string piece(text.substr(start, newline == std::string_view::npos ? text.npos : newline - start));
    std::optional<Around> next = current();
    if (!piece.empty()) {
      keys_.run([this, piece] {
        channel_.commitString(piece);
        channel_.commit();
      });
      if (next) {
        next->before += piece;
        next->selected.clear();
      }
      predict(std::move(next));
    }
    if (newline == std::string_view::npos) break;
    // Fields give Return a meaning of their own (a new line, sending a form).
    next = current();
    if (next) {
      next->before += '\n';
      next->selected.clear();
    }
    pressKey(NamedKey::enter, std::move(next));
    start = newline + 1;
  }
}

void InputMethodDocument::deleteBackward() {
  // The field's own BackSpace, not a request to delete surrounding bytes:
  // some toolkits count that request in characters, not bytes, and would
  // delete more than one syllable.
  std::optional<Around> next = current();
  if (next) {
    if (!next->selected.empty()) {
      next->selected.clear();
    } else {
      next->before.resize(next->before.size() - graphemes_.last(next->before).size());
    }
  }
  pressKey(NamedKey::backspace, std::move(next));
}

void InputMethodDocument::adjustTextPosition(int offset) {
  if (offset == 0) return;
  std::optional<Around> next = current();
  for (int step = 1; step < std::abs(offset); ++step) keys_.press(offset < 0 ? NamedKey::left : NamedKey::right);
  if (next) {
    // An arrow first collapses a selection to its edge.
    int steps = std::abs(offset);
    if (!next->selected.empty()) {
      if (offset < 0) {
        next->after = next->selected + next->after;
      } else {
        next->before += next->selected;
      }
      next->selected.clear();
      --steps;
    }
    for (; steps > 0; --steps) {
      if (offset < 0 && !next->before.empty()) {
        const std::string_view last = graphemes_.last(next->before);
        next->after.insert(0, last);
        next->before.resize(next->before.size() - last.size());
      } else if (offset > 0 && !next->after.empty()) {
        const size_t first = graphemes_.boundaries(utf8Head(next->after, 64))[1];
        next->before += next->after.substr(0, first);
        next->after.erase(0, first);
      }
    }
  }
  pressKey(offset < 0 ? NamedKey::left : NamedKey::right, std::move(next));
}

std::optional<std::string> InputMethodDocument::contextBeforeInput() const {
  const auto& around = current();
  if (!around) return std::nullopt;
  return std::string(utf8Tail(around->before));
}

std::optional<std::string> InputMethodDocument::contextAfterInput() const {
  const auto& around = current();
  if (!around) return std::nullopt;
  return std::string(utf8Head(around->after));
}

bool InputMethodDocument::hasSelection() const {
  const auto& around = current();
  return around && !around->selected.empty();
}

bool InputMethodDocument::hasText() const {
  const auto& around = current();
  return !around || !around->before.empty() || !around->selected.empty() || !around->after.empty();
}

bool InputMethodDocument::isPrivate() const {
  return state_.purpose == password || state_.purpose == pin ||
         (state_.hint & (kHintHiddenText | kHintSensitiveData)) != 0;
}

bool InputMethodDocument::capitalizesSentences() const {
  if (isPrivate() || (state_.hint & kHintLowercase) != 0) return false;
  switch (state_.purpose) {
    case digits: case number: case phone: case url: case email: case date: case time: case datetime:
    case terminal:
      return false;
    default:
      return true;
  }
}

}  // namespace fumblo
