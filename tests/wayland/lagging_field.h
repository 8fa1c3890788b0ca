#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphemes.h"
#include "platform/utf8.h"
#include "support/manual_queue.h"
#include "wayland/key_outbox.h"
#include "wayland/keymap.h"
#include "wayland/surrounding_text_document.h"

namespace fumblo {

// The length in bytes of text's last code point.
inline size_t utf8LastCodePoint(const std::string& text) {
  return text.size() - previousCodePointStart(text, text.size());
}

// A field like GTK's: requests apply when committed, keys only when its event
// queue runs; it then tells its surrounding text.
class LaggingField : public InputMethodChannel, public KeySink {
 public:
  explicit LaggingField(ManualQueue& queue) : keys(*this, queue), document(*this, keys, queue) {
    keys.prepare();
    for (auto& callback : std::exchange(handled_, {})) callback();
    queue.advance(KeyOutbox::kKeymapSettle);
  }

  void commitString(const std::string& text) override {
    requests.push_back("commit " + text);
    pendingText_ += text;
    if (eachRequest) commit();
  }
  void setPreedit(const std::string& text) override {
    if (eachRequest && text == preedit) return;
    requests.push_back("preedit " + text);
    pendingPreedit_ = text;
    if (eachRequest) {
      preedit = text;
      answer();
    }
  }
  bool appliesEachRequest() const override { return eachRequest; }
  void commit() override {
    if (eachRequest && pendingText_.empty()) return;
    // A key's answer told again, late (GTK does this now and then).
    if (auto again = std::exchange(repeated_, std::nullopt)) answerWith(*again);
    const std::string was = before;
    if (Graphemes().boundaries(before + pendingText_).size() - 1 <= maxCharacters) before += pendingText_;
    pendingText_.clear();
    preedit = pendingPreedit_;
    if (stale) {
      // A browser: the first answer shows the text from before the commit.
      answerWith(was);
      stalePending_ = true;
    } else {
      answer();
    }
  }
  void uploadKeymap(const std::string&) override {}
  // The compositor handles each request at once, unless it lags.
  void whenHandled(std::function<void()> done) override {
    if (compositorLags) {
      handled_.push_back(std::move(done));
    } else {
      done();
    }
  }
  void compositorCatchesUp() {
    for (auto& callback : std::exchange(handled_, {})) callback();
  }
  void tap(uint32_t code, uint32_t) override {
    queuedKeys_.push_back(code);
    if (code == Keymap::code(NamedKey::backspace)) ++backspaces;
  }

  // The field's event queue runs.
  void runKeys() {
    for (uint32_t code : std::exchange(queuedKeys_, {})) {
      if (code == Keymap::code(NamedKey::backspace) && !before.empty() && takesApart) {
        // Firefox: the last code point, and a joiner before it.
        before.resize(before.size() - utf8LastCodePoint(before));
        if (before.ends_with("\u200D")) before.resize(before.size() - 3);
      } else if (code == Keymap::code(NamedKey::backspace) && !before.empty()) {
        before.resize(before.size() - graphemes_.last(before).size());
      } else if (code == Keymap::code(NamedKey::left) && !before.empty()) {
        const auto last = graphemes_.last(before);
        after.insert(0, last);
        before.resize(before.size() - last.size());
      }
      answer();
      if (repeatsKeyAnswers) repeated_ = before;
    }
  }
  void answer() { answerWith(before); }
  // A stale field's later, true answer.
  void catchUp() {
    if (std::exchange(stalePending_, false)) answer();
  }
  void answerWith(const std::string& shownBefore) {
    if (silent) return;
    if (holdsAnswers) {
      heldAnswers_.push_back(shownBefore);
      return;
    }
    tell(shownBefore);
  }
  void tell(const std::string& shownBefore) {
    std::string text = shownBefore + after;
    if (masks) {
      const size_t characters = Graphemes().boundaries(text).size() - 1;
      text.clear();
      for (size_t i = 0; i < characters; ++i) text += "●";
    }
    const auto cursor = static_cast<uint32_t>(masks ? text.size() : shownBefore.size());
    document.fieldSaid({text, cursor, cursor, hint, purpose});
  }
  std::string shown() const { return before + preedit + after; }
  void releaseAnswers() {
    holdsAnswers = false;
    for (const auto& shownBefore : std::exchange(heldAnswers_, {})) answerWith(shownBefore);
  }
  // The held answers told one by one, as a field's queue does: what the
  // keyboard sends meanwhile is answered after them.
  void releaseAnswersInTurn() {
    while (!heldAnswers_.empty()) {
      const std::string next = heldAnswers_.front();
      heldAnswers_.erase(heldAnswers_.begin());
      tell(next);
    }
    holdsAnswers = false;
  }

  std::string before, after, preedit;
  uint32_t hint = 0, purpose = 0;
  bool silent = false;
  bool stale = false;                 // answers each commit first with the text before it
  bool masks = false;                 // answers with its text masked (a password field)
  int backspaces = 0;                 // BackSpace keys sent
  size_t maxCharacters = SIZE_MAX;    // a commit that would go beyond is refused
  bool holdsAnswers = false;          // answers wait for releaseAnswers()
  bool repeatsKeyAnswers = false;     // tells a key's result again at the next commit
  bool compositorLags = false;        // round trips wait for compositorCatchesUp()
  bool takesApart = false;            // BackSpace deletes one code point, not a character
  bool eachRequest = false;           // applies and answers each request as it comes (KWin)
  std::vector<std::string> requests;  // "commit TEXT", "preedit TEXT"
  KeyOutbox keys;
  SurroundingTextDocument document;

 private:
  std::string pendingText_, pendingPreedit_;
  std::vector<std::string> heldAnswers_;
  std::optional<std::string> repeated_;
  bool stalePending_ = false;
  std::vector<uint32_t> queuedKeys_;
  std::vector<std::function<void()>> handled_;
  Graphemes graphemes_;
};

}  // namespace fumblo
