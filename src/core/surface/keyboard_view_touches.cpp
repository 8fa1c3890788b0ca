// Touch tracking, hold gestures and the theme menu's finger gesture.
#include <cmath>

#include "surface/key_ids.h"
#include "surface/keyboard_view.h"

namespace fumblo {

using keyid::FunctionKey;

// A side of 1 point or less counts as 1, so a size of zero cannot cause a division by zero. On a
// 400 by 200 view the point (100, 50) gives (0.25, 0.25).
Point KeyboardView::fraction(Point p) const {
  const double w = size_.width > 1 ? size_.width : 1;
  const double h = size_.height > 1 ? size_.height : 1;
  return {p.x / w, p.y / h};
}

// One index serves both caps_ and keys_, so the two must stay in step. An index past the end is
// ignored.
void KeyboardView::setCapDown(size_t index, bool down) {
  if (index >= caps_.size()) return;
  caps_[index].isDown = down;
  // The cap, its shadow and its side band.
  changedIn(keys_[index].frame.outsetBy(kShadowReach, kShadowReach));
}

void KeyboardView::removePopup(TouchId touch) {
  const auto found = popups_.find(touch);
  if (found == popups_.end()) return;
  // Mark the area first: the outline is gone once the entry is erased.
  changedIn(boundsOf(found->second.outline).outsetBy(kShadowReach, kShadowReach));
  popups_.erase(found);
}

void KeyboardView::touchesBegan(const std::vector<Touch>& touches) {
  for (const Touch& touch : touches) {
    if (covered_) continue;
    // The mouse always has the same id and touch screens reuse ids: a new
    // touch never inherits what an old one with its id left behind.
    forgetTouch(touch.id);
    if (menu_.onScreen()) {
      // A touch on the open menu presses no key, even after the menu closes.
      if (menu_.panel().contains(touch.at)) {
        menuTouch_ = touch.id;
        menu_.setHot(menu_.item(touch.at));
      } else {
        // A touch beside the panel closes the menu and is used up by that, so it types nothing
        // either.
        closeMenu();
      }
      changed();
      continue;
    }
    keyDown(touch);
  }
}

void KeyboardView::keyDown(const Touch& touch) {
  const auto picked = pick(touch.at);
  if (!picked) return;
  const std::string& id = keys_[picked->index].id;
  const auto function = keys_[picked->index].function;
  if (function != FunctionKey::space && cursorTouch_ && !cursorOn_) {
    // A second finger while the space waits to arm: the space types normally.
    cursorTimer_.cancel();
    // The space keeps its entry in pressed_, so its own lift still types it; only its way to
    // becoming the cursor is closed.
    cursorTouch_.reset();
  }
  const bool immediate = keyid::isIn(keyid::immediateKeys(), function);
  pressed_[touch.id] = Pending{picked->index, id, fraction(touch.at), picked->raw, immediate};
  setCapDown(picked->index, true);
  feedback_.playInputClick();
  feedback_.impact(0.7);
  feedback_.prepare();
  const KeyCap& cap = caps_[picked->index];
  if (cap.pops && !cap.label.empty()) {
    const PopupLook& popup = popups_[touch.id] =
        keyPopup(keys_[picked->index].frame, cap.label, theme_, size_.width, appearance_, cap.emoji);
    changedIn(boundsOf(popup.outline).outsetBy(kShadowReach, kShadowReach));
  }
  if (function == FunctionKey::space) {
    startCursorArm(touch.id, touch.at);
    // The mascot region: the right-aligned picture and 8 points to its left.
    const Rect& f = keys_[picked->index].frame;
    // For a key 50 points high this is 42 points of picture plus the padding and the 8 extra
    // points, measured back from the right edge.
    const double width = 0.84 * f.height + KeyCap::mongPad + 8;
    const Rect mascot{f.maxX() - width, f.y, width, f.height};
    if (mascot.contains(touch.at)) {
      // The arming timer is shorter than the menu hold and would claim the finger first.
      // cursorTouch_ stays set, so a slide can still start the cursor.
      cursorTimer_.cancel();
      holdTouch_ = touch.id;
      holdStart_ = touch.at;
      holdTimer_ = queue_.after(kMascotHold, [this] { openMenuFromHold(); });
    }
  } else if (function == FunctionKey::lang) {
    startLangHold(touch.id);
  } else if (digitHold_ && isLetterPage(page_) && keys_[picked->index].row == 0 && heldDigit(id)) {
    const TouchId finger = touch.id;
    // Several fingers can hold top-row keys at once, so each has its own timer, and the task
    // carries the finger's id by value.
    digitTimers_[finger] = queue_.after(kDigitHold, [this, finger] { digitHeld(finger); });
  }
  // Immediate keys type at touch-down; for them the lift in end() sends only keyReleased.
  if (immediate) fire(id, fraction(touch.at), picked->raw);
}

std::optional<Pick> KeyboardView::pick(Point p) const {
  if (picker_ == PickerChoice::smart) return pickKeySmart(keys_, page_, p, learner_, prior(), history_);
  return pickKey(keys_, page_, p, learner_);
}

void KeyboardView::fire(const std::string& id, Point at, const std::string& raw) {
  // The history goes first because the delegate may change the page, and with it both page_ and
  // prior().
  history_.fired(id, page_, prior());
  if (delegate_) delegate_->keyPressed(id, at, raw);
}

// Drops whatever state a finger holds without typing: unlike end(), it calls neither fire() nor
// keyReleased. An id that holds nothing passes through harmlessly.
void KeyboardView::forgetTouch(TouchId touch) {
  if (touch == holdTouch_) {
    holdTimer_.cancel();
    holdTouch_.reset();
  }
  if (touch == cursorTouch_) stopCursor();
  if (touch == langTouch_) {
    langTimer_.cancel();
    langTouch_.reset();
  }
  if (touch == menuTouch_) menuTouch_.reset();
  digitTimers_.erase(touch);
  removePopup(touch);
  if (const auto found = pressed_.find(touch); found != pressed_.end()) {
    setCapDown(found->second.index, false);
    pressed_.erase(found);
  }
}

void KeyboardView::forgetTouches() {
  // Ids are gathered before any is dropped, because forgetTouch() erases from the maps being
  // walked. An id may be listed twice; the second pass finds nothing left.
  std::vector<TouchId> fingers;
  for (const auto& [id, pending] : pressed_) fingers.push_back(id);
  for (const auto& [id, popup] : popups_) fingers.push_back(id);
  for (const auto& id : {langTouch_, holdTouch_, menuTouch_, cursorTouch_}) {
    if (id) fingers.push_back(*id);
  }
  for (const TouchId id : fingers) forgetTouch(id);
  // A cap may be down without a finger: its finger was handed to a gesture.
  for (size_t i = 0; i < caps_.size(); ++i) {
    if (caps_[i].isDown) setCapDown(i, false);
  }
}

// Fingers that are down when the cover comes are dropped, so their later lifts find no entry in
// pressed_ and type nothing.
void KeyboardView::setCovered(bool covered) {
  if (covered) forgetTouches();
  covered_ = covered;
}

// Only the menu's finger and the space bar's finger react to movement. Any other finger keeps the
// key it went down on, however far it slides.
void KeyboardView::touchesMoved(const std::vector<Touch>& touches) {
  for (const Touch& touch : touches) {
    if (touch.id == menuTouch_) {
      menu_.setHot(menu_.item(touch.at));
      changed();
    } else if (touch.id == cursorTouch_) {
      if (!holdTouch_) {
        cursorMoved(touch.at.x);
      } else if (touch.id == holdTouch_ &&
                 std::hypot(touch.at.x - holdStart_.x, touch.at.y - holdStart_.y) > kMascotSlop) {
        // Past 12 points the menu hold is off, but the cursor still needs 28 points sideways. A
        // slide of 15 points therefore starts neither, and the lift types a space.
        holdTimer_.cancel();
        holdTouch_.reset();
        cursorMoved(touch.at.x);
      }
    }
  }
}

void KeyboardView::end(const std::vector<Touch>& touches) {
  for (const Touch& touch : touches) {
    if (touch.id == menuTouch_) {
      menuTouch_.reset();
      if (const auto item = menu_.item(touch.at)) {
        choose(*item);
      } else {
        // Lifting away from the items leaves the menu open for a later tap, as happens when the
        // finger that opened it is simply raised.
        menu_.setHot(std::nullopt);
      }
      changed();
      continue;
    }
    if (touch.id == holdTouch_) {
      holdTimer_.cancel();
      holdTouch_.reset();
    }
    if (touch.id == cursorTouch_) stopCursor();
    if (touch.id == langTouch_) {
      langTimer_.cancel();
      langTouch_.reset();
    }
    digitTimers_.erase(touch.id);
    removePopup(touch.id);
    const auto found = pressed_.find(touch.id);
    if (found == pressed_.end()) continue;
    // Copied and erased before fire(), since the delegate's reaction may come back into this view
    // and change pressed_.
    const Pending pending = found->second;
    pressed_.erase(found);
    if (!pending.immediate) fire(pending.id, pending.point, pending.raw);
    setCapDown(pending.index, false);
    if (delegate_) delegate_->keyReleased(pending.id);
  }
}

// MARK: - Hold gestures

void KeyboardView::startLangHold(TouchId touch) {
  langTouch_ = touch;
  langTimer_ = queue_.after(kLangHold, [this] { langHeld(); });
}

// Sends the hold's own id in place of the key. With the entry gone from pressed_, the lift sends
// nothing more, and as fire() is bypassed the picker's history does not see the hold.
void KeyboardView::langHeld() {
  const auto touch = langTouch_;
  langTouch_.reset();
  if (!touch) return;
  const auto found = pressed_.find(*touch);
  if (found == pressed_.end()) return;
  const Pending pending = found->second;
  pressed_.erase(found);
  setCapDown(pending.index, false);
  if (delegate_) delegate_->keyPressed(keyid::kLangHold, pending.point, pending.raw);
}

// Types nothing yet: it rewrites the finger's entry, and the lift in end() fires the digit. A
// finger already gone from pressed_ is ignored.
void KeyboardView::digitHeld(TouchId touch) {
  // The timer's handle goes only after the task has run.
  const auto found = pressed_.find(touch);
  if (found == pressed_.end()) return;
  Pending& pending = found->second;
  const auto digit = heldDigit(pending.id);
  if (!digit) return;
  // The finger now types the digit, and the picker's choice of letter no
  // longer matters: nothing about the letter is counted or learned.
  pending.id = *digit;
  pending.raw = *digit;
  // The letter's popup is removed first so that its area is marked as changed too; the digit's
  // outline need not cover it.
  removePopup(touch);
  const PopupLook& popup = popups_[touch] =
      keyPopup(keys_[pending.index].frame, *digit, theme_, size_.width, appearance_);
  changedIn(boundsOf(popup.outline).outsetBy(kShadowReach, kShadowReach));
  feedback_.impact(0.7);
}

void KeyboardView::startCursorArm(TouchId touch, Point at) {
  cursorTouch_ = touch;
  cursorOn_ = false;
  // All three positions start at the touch: the point steps are counted from, the smoothed x and
  // the last raw x.
  cursorLastX_ = cursorFX_ = cursorPX_ = at.x;
  cursorDir_ = 0;
  cursorT_ = queue_.now();
  cursorTimer_ = queue_.after(kCursorArm, [this] { cursorArmed(); });
}

void KeyboardView::stopCursor() {
  cursorTimer_.cancel();
  cursorTouch_.reset();
  cursorOn_ = false;
}

// Reached from the timer or from enough travel in cursorMoved(). The cursorOn_ check turns a timer
// that runs out after the travel into a no-op. Removing the entry from pressed_ keeps the lift
// from typing a space.
void KeyboardView::cursorArmed() {
  if (!cursorTouch_ || cursorOn_) return;
  cursorOn_ = true;
  holdTimer_.cancel();
  holdTouch_.reset();
  if (const auto found = pressed_.find(*cursorTouch_); found != pressed_.end()) {
    setCapDown(found->second.index, false);
    pressed_.erase(found);
  }
  feedback_.impact(1.0);
}

void KeyboardView::cursorMoved(double x) {
  const Instant now = queue_.now();
  if (!cursorOn_) {
    if (std::abs(x - cursorLastX_) < kCursorArmTravel) return;
    cursorArmed();
    // Counting starts afresh here, so the travel that armed the cursor does not move it.
    cursorLastX_ = cursorFX_ = cursorPX_ = x;
    cursorT_ = now;
    return;
  }
  // At least 8 ms is assumed between moves, so two events at the same instant neither divide by
  // zero nor look endlessly fast. Speed is in points per millisecond.
  const double dt = std::max(now - cursorT_, 0.008);
  const double speed = std::abs(x - cursorPX_) / (dt * 1000);
  cursorT_ = now;
  cursorPX_ = x;
  cursorFX_ = 0.7 * x + 0.3 * cursorFX_;
  // From 100, a move to 120 smooths to 114; 14 / 8 truncates to 1 step. The start point then
  // advances to 108, and the remaining 6 points count towards the next step.
  int steps = static_cast<int>(std::trunc((cursorFX_ - cursorLastX_) / kCursorStep));
  if (steps == 0) return;
  cursorLastX_ += kCursorStep * steps;
  // The same 20 points in 16 ms are 1.25 points per millisecond, so that one step moves three
  // characters.
  const int multiplier = speed > 1.2 ? 3 : speed > 0.6 ? 2 : 1;
  const int dir = steps >= 1 ? 1 : -1;
  // A first step back of -1 becomes 0 and moves nothing; -3 becomes -2. The new direction is
  // stored either way, so the next step that way counts in full.
  if (cursorDir_ != 0 && cursorDir_ != dir) {
    // The thumb reversed: swallow one step so a wobble does not jump back.
    steps -= dir;
    cursorDir_ = dir;
    if (steps == 0) return;
  } else {
    cursorDir_ = dir;
  }
  // The insertion point is leaving the word, so what was typed before no longer helps to pick the
  // next key.
  history_.restart();
  if (delegate_) delegate_->moveCursor(multiplier * steps);
  feedback_.impact(0.4);
}

// Hands the finger from the space bar to the menu. It leaves pressed_ so that its lift types no
// space, and as menuTouch_ its moves highlight items and its lift chooses one.
void KeyboardView::openMenuFromHold() {
  const auto touch = holdTouch_;
  holdTouch_.reset();
  if (!touch) return;
  const auto found = pressed_.find(*touch);
  if (found == pressed_.end()) {
    holdTimer_.cancel();
    return;
  }
  setCapDown(found->second.index, false);
  pressed_.erase(found);
  removePopup(*touch);
  stopCursor();  // the finger now belongs to the menu, not the space bar
  menuTouch_ = touch;
  const auto space = indexOf(keyid::kSpace);
  // A page without a space key gets a strip where one would be: 46 points high, starting 50 above
  // the bottom edge.
  const Rect anchor = space ? keys_[*space].frame : Rect{0, size_.height - 50, size_.width, 46};
  menu_.show(theme_.id, theme_.group, anchor, menuStatus_, size_);
  changed();
}

// MARK: - Theme menu choices

void KeyboardView::closeMenu() {
  menu_.close();
  // A finger still down on the menu loses its role, so its lift chooses nothing.
  menuTouch_.reset();
  changed();
}

void KeyboardView::choose(const std::string& item) {
  if (item == ThemeMenuView::kReport) {
    // The menu is closed before the callback, which may cover the keyboard.
    closeMenu();
    if (onReport) onReport();
  } else if (item == ThemeMenuView::kTabColor || item == ThemeMenuView::kTabRetro) {
    // The tab's name is the item id without its first four characters, so both tab ids need a
    // prefix of that length.
    menu_.setTab(item.substr(4));
    menu_.layoutAll();
  } else if (item == ThemeMenuView::kCap) {
    const auto& caps = KBTheme::caps();
    const CapShape current = store_.capId();
    size_t i = 0;
    for (size_t k = 0; k < caps.size(); ++k) {
      if (caps[k].first == current) i = k;
    }
    // Steps to the next shape and wraps around: with three shapes, index 2 leads to 0. A stored
    // shape that is not in the list counts as index 0.
    store_.saveCap(caps[(i + 1) % caps.size()].first);
    if (theme_.group != "color") store_.save(KBTheme::colors().front().id);
    // The theme is looked up through the store, so both saves must come before this.
    applyTheme(KBTheme::find(store_.currentId(), store_));
    menu_.setCurrent(theme_.id);
    menu_.layoutAll();
  } else {
    // Any id not handled above is taken as a theme id.
    store_.save(item);
    applyTheme(KBTheme::find(item, store_));
    closeMenu();
  }
  changed();
}

}  // namespace fumblo
