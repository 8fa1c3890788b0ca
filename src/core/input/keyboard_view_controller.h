#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hangul/hangul.h"
#include "input/keyboard_services.h"
#include "input/tap_meta.h"
#include "learn/anniversary.h"
#include "learn/learner.h"
#include "platform/graphemes.h"
#include "report/report_host.h"
#include "surface/design_size.h"
#include "surface/keyboard_view.h"
#include "theme/theme_store.h"

namespace fumblo {

// Running totals of this controller's own repairs, for tools that measure it.
struct ControllerStats {
  int64_t endingRepairs = 0;
  int64_t endingTakeBacks = 0;
};

// The keyboard's controller: turns key events into edits of the host text.
// The Korean word being typed is kept as jamo tokens and rewritten in the
// host after every keystroke with the fewest deletions and one insertion.
class KeyboardViewController final : public KeyboardViewDelegate {
 public:
  static constexpr double kKeyboardHeight = kDesignHeight;
  static constexpr double kReportHeight = 330;
  static inline const std::string kResetDoneKey = "fe.resetDone";

  explicit KeyboardViewController(KeyboardServices services);
  KeyboardViewController(const KeyboardViewController&) = delete;
  KeyboardViewController& operator=(const KeyboardViewController&) = delete;

  // From the keyboard view.
  void keyPressed(const std::string& id, Point at, const std::string& raw) override;
  void moveCursor(int offset) override;
  void keyReleased(const std::string& id) override;

  // From the host.
  void viewDidLoad();
  void viewWillLayoutSubviews();
  void viewWillAppear();
  void viewDidAppear() {}
  void viewWillDisappear();
  void textDidChange();
  void selectionDidChange() { textDidChange(); }
  // The host gave the keyboard another field: the word being typed stays
  // behind in the old one.
  void fieldDidChange();
  // What the focused field is for, where the host tells: a number field
  // opens on the number page, an address field on the English page, and
  // the next text field goes back to the letter page the user had. Call it
  // before fieldDidChange(); unknown changes nothing.
  void setFieldPurpose(FieldPurpose purpose);
  // Whether the current field is private: typed into, never learned from.
  bool privateField() const { return privateField_; }
  // Measuring tools choose the picker themselves instead of the setting.
  void overridePicker(std::optional<PickerChoice> choice) {
    pickerOverride_ = choice;
    applyPicker();
  }

  // The report screen over the keyboard.
  void showReport();
  void closeReport();
  void resetFromKeyboard();
  const ReportHost* reportHost() const { return reportHost_.get(); }
  const ControllerStats& stats() const { return stats_; }

  // Read-only views for the shell, the tools and tests.
  const KeyboardView& view() const { return kv_; }
  KeyboardView& view() { return kv_; }
  Learner& learner() { return learner_; }
  const ThemeStore& themeStore() const { return themeStore_; }
  const Learner& learner() const { return learner_; }
  const hangul::Tokens& tokens() const { return tokens_; }
  const std::string& shown() const { return shown_; }
  // The keyboard's height in points, fitted to the screen's height.
  double keyboardHeight() const;
  // The height of the screen the keyboard is shown on, in points (a short
  // screen gets a lower keyboard).
  void setScreenHeight(double points) { screenHeight_ = points; }
  bool isRepeating() const { return repeatTimer_.active(); }
  const std::deque<TapEntry>& history() const { return history_; }
  const std::deque<TapEntry>& delBuf() const { return delBuf_; }

 private:
  // Key handling.
  void dispatchKey(const std::string& id, Point at, const std::string& raw);
  // id: the key's own id, which names an emoji tab's group.
  void pressFunctionKey(keyid::FunctionKey key, const std::string& id);
  void pressShift();
  // Runs one of the keyboard's own edits of the field: checks for changes
  // made behind its back first, marks where the field stands after.
  void ownEdit(const std::function<void()>& edit);
  void typeLetter(const std::string& id, Point at, const std::string& raw);
  void typeEnglish(const std::string& id, Point at, const std::string& raw);
  void typeChar(const std::string& text);
  void typeSpace();
  void backspace();
  void switchLanguage();
  void showEmojiSheet(size_t sheet);
  void pressBack();
  void stopRepeat();

  // The current word in the host.
  void applyTokens();
  void cutLongWord(const std::string& text);
  void dropWord();
  void autoCap();
  void checkExternalChange();
  bool fieldChangedBehindUs() const;
  bool holdsWord(std::string_view context) const;
  void verifyWord();
  void markField();
  // The word from the field's own cursor on, where the field typed the
  // keyboard's last edit there: false when it is no word of Korean.
  bool keepWordTypedElsewhere();
  std::string context() const;
  void insertText(std::string_view text);

  // Retype learning: the tap history, the deletion buffer and what a
  // retyped neighbour teaches.
  void retypeLearn(const std::string& id);
  void confirmPrev();
  void pushHistory(TapEntry meta);
  void moveToDelBuf(int n);
  void learnAt(const std::string& key, double fx, double fy, double rate);
  bool adjacent(const std::string& a, const std::string& b) const;
  const Key* letterKey(const std::string& id) const;
  void clearRetype();
  void syncPrivacy();
  // Reads the picker setting; the letter models are loaded the first time
  // the smart picker is on, and never given to it in a private field.
  void applyPicker();
  // Reads the options the user may turn on in the companion app.
  void applyOptions();
  // The view gets the letter models, none in a private field.
  void givePriors();
  void saveSoon();

  // The word-ending check: 해료 -> 해요 while typing, taken back when rejected.
  void endWordCheck();
  void endCheck();
  void takeBackEndingFix();
  void rejectEndingFix(const EndingFix& fix);

  // Counting and the events that follow.
  void countFix(bool english);
  void takeBackFix(bool english);
  void updateMenuStatus();
  void checkCountMilestone();
  void showBanner(const BannerText& text);
  void showBannerSoon(const BannerText& text);
  void runAppearanceEvents();

  KeyboardServices services_;
  ThemeStore themeStore_;
  Graphemes graphemes_;

  Learner learner_;
  KeyboardView kv_;
  hangul::Tokens tokens_;
  std::string shown_;
  // The characters the last edit of the word added at its end, nothing
  // deleted: where the field typed them at a cursor of its own, they are
  // the word from there on.
  std::string lastAdded_;
  Instant lastEditAt_ = kDistantPast;
  std::deque<TapEntry> history_;
  std::deque<TapEntry> delBuf_;
  size_t reIdx_ = 0;
  Instant delT_ = kDistantPast;
  TaskHandle repeatStart_;
  TaskHandle repeatTimer_;
  bool composing_ = false;
  // True while a key event is being handled: the field's notifications then
  // report the keyboard's own edits.
  bool handlingKey_ = false;
  // Where the field stood after the keyboard's own last edit (bounded ends of
  // the text around the cursor), to notice edits and cursor moves made behind
  // its back. `before` is kept only for fields that answer at once.
  struct FieldMark {
    std::optional<std::string> before;
    std::optional<std::string> after;
  };
  std::optional<FieldMark> mark_;
  bool privateField_ = false;
  std::shared_ptr<const KeyPrior> prior_, englishPrior_;
  std::optional<PickerChoice> pickerOverride_;
  std::optional<EndingFix> lastAuto_;
  std::optional<EndingFix> endWatch_;
  std::optional<double> kbHeight_;
  std::optional<double> screenHeight_;
  std::unique_ptr<ReportHost> reportHost_;
  std::vector<TaskHandle> delayedBanners_;
  ControllerStats stats_;
  // The page on screen was chosen by the field's purpose, not by the user:
  // the next text field goes back to the letter page the user had.
  bool pageFromPurpose_ = false;
  Page userLetterPage_ = Page::hangul;
  Instant lastShiftAt_ = kDistantPast;
  Instant lastSpaceAt_ = kDistantPast;
};

}  // namespace fumblo
