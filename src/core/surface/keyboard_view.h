#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/feedback.h"
#include "platform/graphemes.h"
#include "platform/main_queue.h"
#include "platform/resources.h"
#include "surface/cap_look.h"
#include "surface/geometry.h"
#include "surface/key_cap.h"
#include "surface/key_ids.h"
#include "surface/key_layout.h"
#include "surface/key_popup.h"
#include "surface/keyboard_view_delegate.h"
#include "surface/page.h"
#include "picking/smart_picker.h"
#include "surface/picker.h"
#include "surface/theme_menu.h"
#include "surface/toast_view.h"
#include "theme/kb_theme.h"
#include "theme/theme_store.h"

namespace fumblo {

class Learner;

using TouchId = int64_t;

// One finger at one position, as the platform reports it.
struct Touch {
  TouchId id = 0;
  Point at;
};

// One finger that is down on a key.
struct Pending {
  size_t index = 0;
  std::string id;
  Point point;  // touch-down position as fractions of the view
  std::string raw;
  bool immediate = false;
};

// The keyboard surface as a model: pages and key layout, labels and
// decorations, touch tracking and key picking, hold gestures and the space-bar
// cursor, the theme menu and the banner. A painter draws what it says.
class KeyboardView {
 public:
  static constexpr double kLangHold = 0.5;
  static constexpr double kMascotHold = 0.6;
  static constexpr double kCursorArm = 0.35;
  // Holding a key of the letter pages' top row this long types its digit,
  // when the user has turned that on.
  static constexpr double kDigitHold = 0.35;
  static constexpr double kCursorArmTravel = 28;
  static constexpr double kMascotSlop = 12;
  static constexpr double kCursorStep = 8;
  // How far a cap's or a popup's shadow may reach beyond its frame.
  static constexpr double kShadowReach = 10;

  KeyboardView(MainQueue& queue, Feedback& feedback, const Resources& resources, const ThemeStore& store);
  KeyboardView(const KeyboardView&) = delete;
  KeyboardView& operator=(const KeyboardView&) = delete;

  // Wiring.
  void setDelegate(KeyboardViewDelegate* delegate) { delegate_ = delegate; }
  void setLearner(const Learner* learner) { learner_ = learner; }
  // Which picker decides the keys, and the models the smart one weighs
  // them with, one per letter page (none: the touch alone decides).
  void setPicker(PickerChoice choice) { picker_ = choice; }
  PickerChoice picker() const { return picker_; }
  void setPriors(std::shared_ptr<const KeyPrior> korean, std::shared_ptr<const KeyPrior> english) {
    prior_ = std::move(korean);
    englishPrior_ = std::move(english);
  }
  const KeyHistory& keyHistory() const { return history_; }
  const Learner* learner() const { return learner_; }
  // The model of the page shown.
  const KeyPrior* prior() const {
    return page_ == Page::hangul ? prior_.get() : page_ == Page::english ? englishPrior_.get() : nullptr;
  }
  // The insertion point is somewhere new: the picker forgets the word.
  void restartWord() { history_.restart(); }
  std::function<void()> onReport;

  // Page and shift state, set by the controller.
  Page page() const { return page_; }
  void setPage(Page page) { page_ = page; }
  Page letterPage() const { return letterPage_; }
  void setLetterPage(Page page) { letterPage_ = page; }
  bool shift() const { return shift_; }
  void setShift(bool on);
  bool capsLock() const { return capsLock_; }
  void setCapsLock(bool on);
  bool showGlobe() const { return showGlobe_; }
  void setShowGlobe(bool on) { showGlobe_ = on; }
  Appearance appearance() const { return appearance_; }
  void setAppearance(Appearance appearance);
  // What the focused field is for; some purposes add keys to a page.
  FieldPurpose purpose() const { return purpose_; }
  void setPurpose(FieldPurpose purpose) { purpose_ = purpose; }
  // Which page of emoji the emoji page shows (see EmojiCatalogue::sheets).
  size_t emojiSheet() const { return emojiSheet_; }
  void setEmojiSheet(size_t sheet);
  // Digits on a long press of the top letter row (off unless turned on).
  bool digitHold() const { return digitHold_; }
  void setDigitHold(bool on);

  // Layout.
  std::vector<Row> rows() const { return rowsFor(page_, PageOptions{showGlobe_, purpose_, emojiSheet_}); }
  void rebuild();
  void applyTheme(const KBTheme& theme);
  void refreshLabels();
  std::string label(const std::string& id) const;
  void layoutSubviews(Size size);
  Size size() const { return size_; }
  const KBTheme& theme() const { return theme_; }
  const std::vector<Key>& keys() const { return keys_; }
  const std::vector<KeyCap>& caps() const { return caps_; }
  // The index of the first key with this id on the current page.
  std::optional<size_t> indexOf(const std::string& id) const;
  CapLook capLookAt(size_t index) const;
  Color background() const { return theme_.bg.resolve(appearance_); }
  // The theme's background picture, when it exists.
  std::optional<std::string> backgroundPicture() const;

  // Touches.
  void touchesBegan(const std::vector<Touch>& touches);
  void touchesMoved(const std::vector<Touch>& touches);
  void touchesEnded(const std::vector<Touch>& touches) { end(touches); }
  void touchesCancelled(const std::vector<Touch>& touches) { end(touches); }
  std::optional<Pick> pick(Point p) const;
  const std::map<TouchId, Pending>& pressed() const { return pressed_; }
  const std::map<TouchId, PopupLook>& popups() const { return popups_; }
  bool cursorOn() const { return cursorOn_; }
  // Lets go of every finger without typing anything: the keyboard is going
  // away or something now covers it.
  void forgetTouches();
  // While covered (by the report screen) the keys take no touches.
  void setCovered(bool covered);
  bool covered() const { return covered_; }

  // Theme menu and banner.
  ThemeMenuView& menu() { return menu_; }
  const ThemeMenuView& menu() const { return menu_; }
  void choose(const std::string& item);
  void closeMenu();
  const std::string& menuStatus() const { return menuStatus_; }
  void setMenuStatus(std::string status) { menuStatus_ = std::move(status); }
  ToastView& toast() { return toast_; }
  const ToastView& toast() const { return toast_; }

  // Bumped whenever something a painter shows may have changed.
  uint64_t generation() const { return generation_; }
  // Where it changed since the last clearDirty(): nothing when only part of
  // the view did not, the whole view when none is given.
  std::optional<Rect> dirtyArea() const { return wholeDirty_ ? std::nullopt : dirty_; }
  bool isDirty() const { return wholeDirty_ || dirty_.has_value(); }
  void clearDirty() {
    wholeDirty_ = false;
    dirty_.reset();
  }
  int layoutGeneration() const { return layoutGeneration_; }

 private:
  // A key's label; function: what the id names, read once.
  std::string label(const std::string& id, std::optional<keyid::FunctionKey> function) const;
  std::string functionLabel(keyid::FunctionKey function, const std::string& id) const;
  // Tells the controller a key fired, and the picker what was typed.
  void fire(const std::string& id, Point at, const std::string& raw);
  void end(const std::vector<Touch>& touches);
  void keyDown(const Touch& touch);
  void setCapDown(size_t index, bool down);
  void removePopup(TouchId touch);
  Point fraction(Point p) const;
  void changed() {
    ++generation_;
    wholeDirty_ = true;
  }
  // A change confined to one area, such as a key going down.
  void changedIn(const Rect& area) {
    ++generation_;
    dirty_ = dirty_ ? dirty_->united(area) : area;
  }

  // Hold gestures.
  void startLangHold(TouchId touch);
  void digitHeld(TouchId touch);
  void langHeld();
  void startCursorArm(TouchId touch, Point at);
  void cursorArmed();
  void cursorMoved(double x);
  void openMenuFromHold();
  void stopCursor();
  void forgetTouch(TouchId touch);

  MainQueue& queue_;
  Feedback& feedback_;
  const Resources& resources_;
  const ThemeStore& store_;
  Graphemes graphemes_;  // reused: relabelling runs on every shift change
  KeyboardViewDelegate* delegate_ = nullptr;
  const Learner* learner_ = nullptr;
  PickerChoice picker_ = PickerChoice::designed;
  std::shared_ptr<const KeyPrior> prior_, englishPrior_;
  KeyHistory history_;

  Page page_ = Page::hangul;
  Page letterPage_ = Page::hangul;
  bool shift_ = false;
  bool capsLock_ = false;
  bool showGlobe_ = true;
  FieldPurpose purpose_ = FieldPurpose::unknown;
  size_t emojiSheet_ = 0;
  bool digitHold_ = false;
  Appearance appearance_ = Appearance::light;
  KBTheme theme_ = KBTheme::standard();
  std::vector<Row> specRows_;
  std::vector<Key> keys_;
  std::vector<KeyCap> caps_;
  Size size_;

  std::map<TouchId, Pending> pressed_;
  std::map<TouchId, PopupLook> popups_;

  std::optional<TouchId> langTouch_, holdTouch_, menuTouch_, cursorTouch_;
  Point holdStart_;
  bool cursorOn_ = false;
  bool covered_ = false;
  double cursorLastX_ = 0, cursorPX_ = 0, cursorFX_ = 0;
  Instant cursorT_ = 0;
  int cursorDir_ = 0;
  TaskHandle langTimer_, holdTimer_, cursorTimer_;
  std::map<TouchId, TaskHandle> digitTimers_;

  ThemeMenuView menu_;
  std::string menuStatus_;
  ToastView toast_;
  uint64_t generation_ = 0;
  bool wholeDirty_ = true;
  std::optional<Rect> dirty_;
  int layoutGeneration_ = 0;
};

}  // namespace fumblo
