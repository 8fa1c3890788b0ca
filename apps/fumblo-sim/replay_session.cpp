/*
 * Turns the lines of a script into the calls a host program and a user's fingers would make on a
 * KeyboardViewController. run() reads the command word, checks the words after it and drives the
 * view, the document or the hand-moved queue; printable() and state() read the result back.
 * Loading and layout happen in appear(), so a script that touches keys starts with it. Time passes
 * on the queue through wait and hold. A malformed line throws std::invalid_argument, which the
 * caller reports.
 */
#include "fumblo-sim/replay_session.h"

#include <unicode/smpdtfmt.h>

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "build_settings.h"
#include "surface/key_ids.h"

namespace fumblo::sim {
namespace {

// finger() refuses this number and above, so the touches of key, hold and tap cannot be mixed up
// with fingers that down has left on the keyboard.
constexpr TouchId kScriptFinger = 1000;
constexpr double kContextLag = 0.2;

const char* pageName(Page page) {
  switch (page) {
    case Page::hangul:
      return "hangul";
    case Page::english:
      return "english";
    case Page::number:
      return "number";
    case Page::symbol:
      return "symbol";
    case Page::emoji:
      return "emoji";
  }
  return "";
}

// stod stops quietly at the first character it cannot use, so the count in used is compared with
// the length to refuse "5x". The inner throw lands in the catch below, as do stod's own errors, so
// they share one message that names the missing piece.
double number(std::istringstream& in, const char* what) {
  std::string word;
  if (!(in >> word)) throw std::invalid_argument(std::string("missing ") + what);
  try {
    size_t used = 0;
    const double value = std::stod(word, &used);
    if (used != word.size() || !std::isfinite(value)) throw std::invalid_argument(word);
    return value;
  } catch (const std::exception&) {
    throw std::invalid_argument(std::string("not a number for ") + what + ": " + word);
  }
}

TouchId finger(std::istringstream& in) {
  const double n = number(in, "finger");
  // Whole numbers from 0 to 999 pass; -1, 2.5 and 1000 do not.
  if (n < 0 || n != std::floor(n) || n >= kScriptFinger) throw std::invalid_argument("bad finger number");
  return static_cast<TouchId>(n);
}

std::string unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both characters of an escape are taken at once, so two backslashes followed by n give one
    // backslash and the letter n, not a line break. A backslash before another character, or at
    // the end, stays as it is.
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
      out += text[i + 1] == 'n' ? '\n' : '\\';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string rest(std::istringstream& in) {
  std::string text;
  std::getline(in, text);
  // Only the one space after the command word is dropped, so further leading spaces belong to the
  // text. A bare "host" gives an empty text.
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

void noMore(std::istringstream& in) {
  std::string extra;
  if (in >> extra) throw std::invalid_argument("unexpected '" + extra + "'");
}

}  // namespace

ReplaySession::ReplaySession(const std::filesystem::path& dataDir, Instant start, Size size,
                             std::optional<PickerChoice> picker)
    : queue_(start), preferences_(dataDir, build::kKeyboardBundleId, build::kAppGroup), size_(size) {
  // Both models are read from the source tree, whose path is joined to the names when the program
  // is built.
  for (const std::string& name : {KeyPrior::kFileName, KeyPrior::kEnglishFileName}) {
    resources_.addModel(name, FUMBLO_SOURCE_RESOURCES "/models/" + name);
  }
  controller_ = std::make_unique<KeyboardViewController>(
      KeyboardServices{queue_, document_, preferences_, feedback_, resources_});
  // Without a choice on the command line the controller's own picker setting stands.
  if (picker) controller_->overridePicker(picker);
}

void ReplaySession::appear() {
  if (!loaded_) {
    controller_->viewDidLoad();
    loaded_ = true;
  } else {
    controller_->learner().reload();  // as the shells do: others may have learned meanwhile
  }
  // The size is given before viewWillAppear, so the view is already laid out when it appears.
  controller_->view().layoutSubviews(size_);
  controller_->viewWillLayoutSubviews();
  controller_->viewWillAppear();
  controller_->viewDidAppear();
}

Point ReplaySession::keyCentre(const std::string& id) const {
  // Searches the keys the view has now, so an id from another page is an error, and the message
  // names the page that was showing.
  const auto index = controller_->view().indexOf(id);
  if (!index) {
    throw std::invalid_argument("no key '" + id + "' on the " + pageName(controller_->view().page()) + " page");
  }
  const Rect& f = controller_->view().keys()[*index].frame;
  return {f.midX(), f.midY()};
}

void ReplaySession::touchKey(const std::string& id, double hold) {
  // The point is taken once, before the press, so the finger lifts where it went down even if the
  // keys change during the hold.
  const Point at = keyCentre(id);
  controller_->view().touchesBegan({{kScriptFinger, at}});
  if (hold > 0) queue_.advance(hold);
  controller_->view().touchesEnded({{kScriptFinger, at}});
}

std::string ReplaySession::printable() const {
  // cursorByte counts bytes, as substr does. A Hangul syllable takes three bytes in UTF-8, so with
  // the cursor after the first of two syllables the bar goes in at byte 3.
  const std::string& text = document_.text();
  return text.substr(0, document_.cursorByte()) + "|" + text.substr(document_.cursorByte());
}

void ReplaySession::run(const std::string& line, std::ostream& out) {
  std::istringstream in(line);
  std::string command;
  // Empty lines, lines of spaces and comments do nothing.
  if (!(in >> command) || command.front() == '#') return;
  KeyboardView& view = controller_->view();
  if (command == "appear") {
    noMore(in);
    appear();
  } else if (command == "disappear") {
    noMore(in);
    controller_->viewWillDisappear();
  } else if (command == "wait") {
    const double seconds = number(in, "seconds");
    if (seconds < 0) throw std::invalid_argument("cannot wait a negative time");
    noMore(in);
    queue_.advance(seconds);
  } else if (command == "key") {
    std::vector<std::string> ids;
    for (std::string id; in >> id;) ids.push_back(id);
    if (ids.empty()) throw std::invalid_argument("key needs at least one id");
    // Each id is looked up after the ones before it have been pressed, so a key that changes the
    // page can be followed by one from the new page. An unknown id therefore stops the line with
    // the earlier keys already typed.
    for (const auto& id : ids) touchKey(id, 0);
  } else if (command == "hold") {
    std::string id;
    if (!(in >> id)) throw std::invalid_argument("missing key id");
    const double seconds = number(in, "seconds");
    noMore(in);
    // A negative hold counts as no hold, while wait refuses a negative time.
    touchKey(id, std::max(seconds, 0.0));
  } else if (command == "tap") {
    const double x = number(in, "x"), y = number(in, "y");
    noMore(in);
    view.touchesBegan({{kScriptFinger, {x, y}}});
    view.touchesEnded({{kScriptFinger, {x, y}}});
  } else if (command == "down" || command == "move") {
    const TouchId n = finger(in);
    const double x = number(in, "x"), y = number(in, "y");
    noMore(in);
    // Kept because up and cancel name only the finger; this is where they find its place.
    fingerAt_[n] = {x, y};
    if (command == "down") {
      view.touchesBegan({{n, {x, y}}});
    } else {
      view.touchesMoved({{n, {x, y}}});
    }
  } else if (command == "up" || command == "cancel") {
    const TouchId n = finger(in);
    noMore(in);
    // The finger lifts where it last was (a slide onto a menu chip, say).
    const auto last = fingerAt_.find(n);
    const Point at = last == fingerAt_.end() ? Point{} : last->second;
    // Forgotten once lifted, so a later up for the same finger without a new down or move does not
    // reuse the old place. A finger with no place on record lifts at a default Point.
    if (last != fingerAt_.end()) fingerAt_.erase(last);
    if (command == "up") {
      view.touchesEnded({{n, at}});
    } else {
      view.touchesCancelled({{n, at}});
    }
  } else if (command == "host") {
    document_.setText(unescape(rest(in)));
    controller_->textDidChange();
  } else if (command == "cursor") {
    const double n = number(in, "characters");
    noMore(in);
    // The cast drops a fraction, so 2.7 moves by 2. Negative counts are let through here, unlike
    // in select.
    document_.adjustTextPosition(static_cast<int>(n));
    controller_->selectionDidChange();
  } else if (command == "select") {
    const double anchor = number(in, "anchor"), cursor = number(in, "cursor");
    noMore(in);
    if (anchor < 0 || cursor < 0) throw std::invalid_argument("select needs two character positions");
    document_.setSelection(static_cast<size_t>(anchor), static_cast<size_t>(cursor));
    controller_->selectionDidChange();
  } else if (command == "limit") {
    std::string word;
    if (!(in >> word)) throw std::invalid_argument("limit needs a character count or none");
    if (word == "none") {
      document_.setMaxLength(std::nullopt);
    } else {
      std::istringstream count(word);
      double n = 0;
      // Reading a plain number such as 12 runs to the end of the word and sets eof. With "5x" the
      // 5 is read but x is left over, so the word is refused.
      if (!(count >> n) || !count.eof() || n < 0) throw std::invalid_argument("limit needs a character count or none");
      document_.setMaxLength(static_cast<size_t>(n));
    }
    noMore(in);
  } else if (command == "context") {
    std::string mode;
    in >> mode;
    // The three settings are cleared before the new mode is applied, so modes do not add up: after
    // "context cut 5", "context lag" has no limit.
    document_.setContextAbsent(false);
    document_.setContextLimit(std::nullopt);
    document_.setContextLag(0);
    if (mode == "lag") {
      document_.setContextLag(kContextLag);
    } else if (mode == "cut") {
      const double n = number(in, "characters");
      if (n < 0) throw std::invalid_argument("cut needs a count of 0 or more");
      document_.setContextLimit(static_cast<size_t>(n));
    } else if (mode == "none") {
      document_.setContextAbsent(true);
    } else if (mode != "normal") {
      throw std::invalid_argument("context is lag, cut N, none or normal");
    }
    noMore(in);
  } else if (command == "dark" || command == "light") {
    noMore(in);
    view.setAppearance(command == "dark" ? Appearance::dark : Appearance::light);
  } else if (command == "app-reset") {
    noMore(in);
    controller_->themeStore().requestReset();  // as the app's report screen does
  } else if (command == "print") {
    noMore(in);
    out << printable() << std::endl;  // flushed: another program may be waiting for it
  } else if (command == "state") {
    noMore(in);
    out << state().dump() << std::endl;
  } else {
    throw std::invalid_argument("unknown command '" + command + "'");
  }
}

// Gives null, not a missing entry, for a banner that is not on screen, for learned data that is
// absent and for a report that has not been stored, so the keys of the object stay the same.
nlohmann::json ReplaySession::state() const {
  using nlohmann::json;
  const KeyboardView& view = controller_->view();
  json banner = nullptr;
  if (view.toast().onScreen()) banner = {{"title", view.toast().title()}, {"sub", view.toast().sub()}};
  json learn = nullptr;
  if (const auto stored = controller_->learner().store().data(Learner::kStoreKey)) {
    // The last argument turns exceptions off: bytes that are not JSON give a discarded value,
    // which is replaced by null so that state still prints.
    learn = json::parse(stored->begin(), stored->end(), nullptr, false);
    if (learn.is_discarded()) learn = nullptr;
  }
  json report = nullptr;
  if (const auto stored = controller_->themeStore().loadReport()) report = *stored;
  return {
      {"text", document_.text()},
      {"cursor", document_.cursorCharacters()},
      {"page", pageName(view.page())},
      {"letterPage", pageName(view.letterPage())},
      {"shift", view.shift()},
      {"capsLock", view.capsLock()},
      {"height", controller_->keyboardHeight()},
      {"reportOpen", controller_->reportHost() != nullptr},
      {"menuOpen", view.menu().onScreen()},
      {"menuStatus", view.menuStatus()},
      {"banner", banner},
      {"theme", view.theme().id},
      {"cap", capShapeId(view.theme().cap)},
      {"learn", learn},
      {"report", report},
  };
}

// Tries the patterns from the fullest down to a bare day. A text without a zone is read in ICU's
// default time zone. nullopt means that no pattern fitted.
std::optional<Instant> parseIsoTime(const std::string& text) {
  for (const char* pattern :
       {"yyyy-MM-dd'T'HH:mm:ssXXX", "yyyy-MM-dd'T'HH:mm:ss", "yyyy-MM-dd'T'HH:mm", "yyyy-MM-dd"}) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icu::UnicodeString(pattern), icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status)) continue;
    // Without this ICU would roll a thirteenth month over into the next year instead of refusing
    // it.
    format.setLenient(false);
    const icu::UnicodeString input = icu::UnicodeString::fromUTF8(text);
    icu::ParsePosition position(0);
    const UDate date = format.parse(input, position);
    // The whole text must be used up, or the bare-day pattern would accept the start of a text
    // with a malformed time. ICU counts milliseconds and an Instant here is in seconds, so 1500
    // becomes 1.5.
    if (position.getErrorIndex() < 0 && position.getIndex() == input.length()) return date / 1000.0;
  }
  return std::nullopt;
}

}  // namespace fumblo::sim
