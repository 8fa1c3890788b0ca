// Whole keyboard sessions from arbitrary bytes: touches, key ids, waits, host
// edits, cursor moves, context behaviours and the life cycle. After every
// step: no counter is negative, the host text stays valid UTF-8, and the text
// before the cursor ends with the word being composed unless the host changed it.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/utf8.h"
#include "support/headless_keyboard.h"
#include "surface/key_ids.h"

namespace {

using namespace fumblo;

// Turns the fuzz input into choices. Reading past the end gives 0 instead of failing, so a step
// that starts on the last byte still gets all its arguments.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Covers 0 to 1 with both ends included, since byte 255 gives exactly 1.0.
  double unit() { return byte() / 255.0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

const std::vector<std::string>& hostTexts() {
  static const std::vector<std::string> texts{"", "안녕", "Hello. ", "가\n", "👍🏽 ", "ok?"};
  return texts;
}

// Picked by a byte modulo the list's length, so adding, removing or reordering entries changes
// what a saved input replays. The last two, ★ and the compound vowel ㅘ, go in as ids beside the
// plain letters and the function keys.
const std::vector<std::string>& ids() {
  static const std::vector<std::string> list{"ㄱ",        "ㅏ",   "ㄴ",  "ㅛ",     "ㄹ",    "ㅇ",   "ㅎ",    "ㅐ",
                                             "a",         "s",    "1",   ".",      "SPACE", "BACK", "SHIFT", "LANG",
                                             "LANG_HOLD", "MODE", "SYM", "RETURN", "GLOBE", "★",    "ㅘ"};
  return list;
}

void check(const KeyboardViewController& controller, const MemoryTextDocument& document, bool hostChanged) {
  const LearnData& d = controller.learner().data;
  // The English counters are optional, and an absent one counts as 0. The values are signed, so a
  // take-back that goes one too far shows up here as -1.
  for (const int64_t v : {d.taps, d.fixes, d.learned, d.dirH, d.dirV, d.fixesEn.value_or(0), d.tapsEn.value_or(0)}) {
    if (v < 0) std::abort();
  }
  if (d.daily) {
    for (const auto& [day, tally] : *d.daily) {
      for (const int64_t v : tally) {
        if (v < 0) std::abort();
      }
    }
  }
  if (!isValidUtf8(document.text())) std::abort();
  // An empty shown() passes trivially, because every text ends with the empty string.
  if (!hostChanged && !endsWith(document.textBeforeCursor(), controller.shown())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HeadlessKeyboard keyboard;
  ManualQueue& queue = keyboard.queue;
  MemoryTextDocument& document = keyboard.document;
  KeyboardViewController& controller = keyboard.controller;
  bool hostChanged = false;
  Reader in(data, size);
  while (!in.done()) {
    // Each round uses up at least this byte, so the loop ends on every input. Byte 14 gives 14 %
    // 12 = 2, a key event; byte 15 gives 3, a touch.
    const uint8_t op = in.byte() % 12;
    switch (op) {
      case 0:
      case 1:
      case 2: {  // a key event straight from the view
        const std::string& id = ids()[in.byte() % ids().size()];
        // When the byte is a multiple of four, the nearest key is drawn separately from the picked
        // one, which is how a correction arises; otherwise both are the same key.
        const std::string& raw = in.byte() % 4 == 0 ? ids()[in.byte() % ids().size()] : id;
        controller.keyPressed(id, {in.unit(), in.unit()}, raw);
        controller.keyReleased(id);
        break;
      }
      case 3: {  // a touch
        const TouchId finger = in.byte() % 3;
        // x runs from -5 to 395 and y from -5 to 245, so some points have negative coordinates.
        // Phases are drawn independently, so a finger may move, end or be cancelled without having
        // begun.
        const Point p{in.unit() * 400 - 5, in.unit() * 250 - 5};
        switch (in.byte() % 4) {
          case 0:
            controller.view().touchesBegan({{finger, p}});
            break;
          case 1:
            controller.view().touchesMoved({{finger, p}});
            break;
          case 2:
            controller.view().touchesEnded({{finger, p}});
            break;
          default:
            controller.view().touchesCancelled({{finger, p}});
            break;
        }
        break;
      }
      case 4:
        queue.advance(in.unit() * 2);
        break;
      case 5:
        queue.advance(in.unit() * 12);
        break;
      case 6:  // the host replaces its text
        document.setText(hostTexts()[in.byte() % hostTexts().size()]);
        hostChanged = true;
        controller.textDidChange();
        break;
      case 7:  // the host moves its cursor
        document.adjustTextPosition(static_cast<int>(in.byte() % 7) - 3);
        hostChanged = true;
        controller.selectionDidChange();
        break;
      case 8:
        controller.moveCursor(static_cast<int>(in.byte() % 7) - 3);
        break;
      case 9: {
        // All three settings are written every time, so the modes never combine: 0 hides the
        // context, 1 limits it to 0 to 3, 2 delays it by 0.2, and 3 restores plain behaviour.
        const uint8_t mode = in.byte() % 4;
        document.setContextAbsent(mode == 0);
        document.setContextLimit(mode == 1 ? std::optional<size_t>(in.byte() % 4) : std::nullopt);
        document.setContextLag(mode == 2 ? 0.2 : 0);
        break;
      }
      case 10:
        controller.viewWillDisappear();
        controller.viewWillAppear();
        break;
      default:
        if (controller.reportHost()) {
          controller.closeReport();
        } else {
          controller.showReport();
        }
        break;
    }
    // A host edit may separate the composed word from the cursor, so the check on it is suspended
    // until no tokens are left. Clearing the flag before check() makes that same step strict
    // again.
    if (controller.tokens().empty()) hostChanged = false;
    check(controller, document, hostChanged);
  }
  return 0;
}
