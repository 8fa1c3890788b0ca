#include "input/keyboard_view_controller.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "platform/utf8.h"
#include "surface/emoji_catalogue.h"
#include "surface/key_ids.h"
#include "surface/panel_height.h"

namespace fumblo {

using keyid::FunctionKey;

namespace {

constexpr double kCapsLockWindow = 0.35;
constexpr double kRepeatDelay = 0.42;
constexpr double kRepeatInterval = 0.07;
constexpr double kJamoCountAfter = 0.4;
constexpr double kDoubleSpaceWindow = 0.6;
constexpr double kExternalCheckAfter = 0.35;
// A field that does not tell its text (a typed-blind path) gets the word
// rewritten only this long after the keyboard's last edit: later, the user
// may have moved the cursor, and a rewrite would delete text it did not write.
constexpr double kBlindWordHold = 1.0;
// How much of the text on each side of the cursor marks where the field
// stood after the keyboard's last edit.
constexpr size_t kMarkBytes = 48;
constexpr size_t kCutAt = 91;
constexpr size_t kKeepJamo = 60;

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool isWhitespace(std::string_view character) {
  size_t at = 0;
  const auto c = nextCodePoint(character, at);
  return c && u_isUWhiteSpace(static_cast<UChar32>(*c));
}

std::string lastBytes(std::string_view text, size_t n) {
  return std::string(text.substr(text.size() - std::min(n, text.size())));
}

std::string firstBytes(std::string_view text, size_t n) { return std::string(text.substr(0, n)); }

std::string trimSpacesAndTabs(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

KeyboardViewController::KeyboardViewController(KeyboardServices services)
    : services_(std::move(services)),
      themeStore_(services_.preferences, services_.queue),
      learner_(services_.preferences.standard(), services_.queue, services_.days),
      kv_(services_.queue, services_.feedback, services_.resources, themeStore_) {}

// MARK: - Key events

void KeyboardViewController::keyPressed(const std::string& id, Point at, const std::string& raw) {
  syncPrivacy();
  ownEdit([&] { dispatchKey(id, at, raw); });
}

void KeyboardViewController::ownEdit(const std::function<void()>& edit) {
  // Whatever changed in the field since the keyboard's last edit makes the
  // remembered word and taps stale; during the edit the field's
  // notifications report the keyboard's own changes.
  checkExternalChange();
  handlingKey_ = true;
  edit();
  handlingKey_ = false;
  markField();
}

void KeyboardViewController::dispatchKey(const std::string& id, Point at, const std::string& raw) {
  if (const auto function = keyid::functionKeyOf(id)) {
    pressFunctionKey(*function, id);
  } else if (kv_.page() == Page::hangul) {
    if (hangul::isConsonant(id) || hangul::isSimpleVowel(id)) {
      typeLetter(id, at, raw);
    } else {
      typeChar(id);
    }
  } else if (kv_.page() == Page::english && keyid::en2ko().count(id)) {
    typeEnglish(id, at, raw);
  } else {
    typeChar(id);
  }
}

void KeyboardViewController::pressFunctionKey(FunctionKey key, const std::string& id) {
  switch (key) {
    case FunctionKey::shift:
      pressShift();
      break;
    case FunctionKey::lang:
      switchLanguage();
      break;
    case FunctionKey::langHold:
      endWordCheck();
      dropWord();
      services_.document.advanceToNextInputMode();
      break;
    case FunctionKey::back:
      pressBack();
      break;
    case FunctionKey::space:
      typeSpace();
      break;
    case FunctionKey::returnKey:
      typeChar("\n");
      break;
    case FunctionKey::mode:
      kv_.setShift(false);
      if (isLetterPage(kv_.page())) {
        kv_.setLetterPage(kv_.page());
        kv_.setPage(Page::number);
        kv_.rebuild();
      } else {
        pageFromPurpose_ = false;
        kv_.setPage(kv_.letterPage());
        kv_.rebuild();
        autoCap();
      }
      break;
    case FunctionKey::emoji:
      endWordCheck();
      dropWord();
      kv_.setShift(false);
      showEmojiSheet(kv_.emojiSheet());
      break;
    case FunctionKey::emojiPrev:
    case FunctionKey::emojiNext: {
      const size_t count = EmojiCatalogue::sheets().size();
      showEmojiSheet((kv_.emojiSheet() + (key == FunctionKey::emojiNext ? 1 : count - 1)) % count);
      break;
    }
    case FunctionKey::emojiTab:
      showEmojiSheet(EmojiCatalogue::firstSheetOf(*keyid::emojiTabGroup(id)));
      break;
    case FunctionKey::sym:
      kv_.setPage(kv_.page() == Page::symbol ? Page::number : Page::symbol);
      kv_.rebuild();
      break;
    case FunctionKey::globe:
      services_.document.advanceToNextInputMode();
      break;
  }
}

void KeyboardViewController::pressShift() {
  if (kv_.page() != Page::english) {
    kv_.setShift(!kv_.shift());
    return;
  }
  const Instant now = services_.queue.now();
  if (kv_.capsLock()) {
    kv_.setCapsLock(false);
    kv_.setShift(false);
  } else if (kv_.shift()) {
    if (now - lastShiftAt_ < kCapsLockWindow) {
      kv_.setCapsLock(true);
    } else {
      kv_.setShift(false);
    }
  } else {
    kv_.setShift(true);
  }
  lastShiftAt_ = now;
}

void KeyboardViewController::keyReleased(const std::string& id) {
  if (keyid::functionKeyOf(id) == FunctionKey::back) stopRepeat();
}

void KeyboardViewController::moveCursor(int offset) {
  dropWord();
  history_.clear();
  delBuf_.clear();
  reIdx_ = 0;
  lastAuto_.reset();
  ownEdit([&] { services_.document.adjustTextPosition(offset); });
  lastEditAt_ = services_.queue.now();
}

void KeyboardViewController::switchLanguage() {
  endWordCheck();
  dropWord();
  Page target = Page::hangul;
  if (kv_.page() == Page::hangul) {
    target = Page::english;
  } else if (kv_.page() == Page::english) {
    target = Page::hangul;
  } else {
    target = kv_.letterPage() == Page::hangul ? Page::english : Page::hangul;
  }
  kv_.setShift(false);
  kv_.setCapsLock(false);
  pageFromPurpose_ = false;
  kv_.setLetterPage(target);
  kv_.setPage(target);
  kv_.rebuild();
  autoCap();
}

void KeyboardViewController::showEmojiSheet(size_t sheet) {
  kv_.setEmojiSheet(sheet);
  kv_.setPage(Page::emoji);
  kv_.rebuild();
}

void KeyboardViewController::setFieldPurpose(FieldPurpose purpose) {
  if (purpose == FieldPurpose::unknown) return;
  const bool keysChange = kv_.purpose() != purpose;
  kv_.setPurpose(purpose);
  const std::optional<Page> wanted = pageFor(purpose);
  std::optional<Page> next;
  if (wanted) {
    if (!pageFromPurpose_) userLetterPage_ = kv_.letterPage();
    pageFromPurpose_ = true;
    if (isLetterPage(*wanted)) kv_.setLetterPage(*wanted);
    next = wanted;
  } else if (pageFromPurpose_) {
    pageFromPurpose_ = false;
    kv_.setLetterPage(userLetterPage_);
    next = userLetterPage_;
  }
  if (next && *next != kv_.page()) {
    dropWord();
    kv_.setShift(false);
    kv_.setCapsLock(false);
    kv_.setPage(*next);
  } else if (!keysChange) {
    return;
  }
  kv_.rebuild();
}

void KeyboardViewController::pressBack() {
  backspace();
  autoCap();
  stopRepeat();
  repeatStart_ = services_.queue.after(kRepeatDelay, [this] {
    repeatTimer_ = services_.queue.every(kRepeatInterval, [this] { ownEdit([this] { backspace(); }); });
  });
}

void KeyboardViewController::stopRepeat() {
  repeatStart_.cancel();
  repeatTimer_.cancel();
}

// MARK: - Typing

void KeyboardViewController::typeLetter(const std::string& id, Point at, const std::string& raw) {
  if (services_.document.hasSelection()) {
    // The letter replaces the selection and starts a word of its own.
    dropWord();
    lastAuto_.reset();
  }
  retypeLearn(id);
  confirmPrev();
  std::string jamo = id;
  if (kv_.shift()) {
    if (const auto shifted = hangul::shiftMap().find(id); shifted != hangul::shiftMap().end()) {
      jamo = shifted->second;
    }
    kv_.setShift(false);  // a shifted Korean letter is always a single letter
  }
  lastAuto_.reset();
  tokens_.push_back(jamo);
  if (learner_.data.fixOn && !privateField_) endCheck();
  applyTokens();
  pushHistory(TapMeta{id, at.x, at.y, false, raw});
  if (raw != id) countFix(false);
  saveSoon();
}

void KeyboardViewController::typeEnglish(const std::string& id, Point at, const std::string& raw) {
  retypeLearn(id);
  confirmPrev();
  dropWord();
  std::string text = id;
  if (kv_.shift() || kv_.capsLock()) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (kv_.shift() && !kv_.capsLock()) kv_.setShift(false);
  }
  lastAuto_.reset();
  insertText(text);
  lastEditAt_ = services_.queue.now();
  pushHistory(TapMeta{id, at.x, at.y, false, raw});
  if (raw != id) countFix(true);
  saveSoon();
}

void KeyboardViewController::typeChar(const std::string& text) {
  endWordCheck();
  confirmPrev();
  lastAuto_.reset();
  if (!delBuf_.empty()) {
    reIdx_ += 1;
    if (reIdx_ >= delBuf_.size()) {
      delBuf_.clear();
      reIdx_ = 0;
    }
  }
  dropWord();
  insertText(text);
  lastEditAt_ = services_.queue.now();
  pushHistory(std::nullopt);
  saveSoon();
  autoCap();
}

void KeyboardViewController::typeSpace() {
  endWordCheck();
  dropWord();
  const std::string c = context();
  const Instant now = services_.queue.now();
  if (now - lastSpaceAt_ < kDoubleSpaceWindow && endsWith(c, " ")) {
    const std::string_view before(c.data(), c.size() - 1);
    const std::string_view p = graphemes_.last(before);
    if (!p.empty() && !isWhitespace(p) && p != "." && p != "," && p != "?" && p != "!") {
      services_.document.deleteBackward();
      typeChar(". ");
      lastSpaceAt_ = kDistantPast;  // a third quick space is a plain space
      return;
    }
  }
  typeChar(" ");
  lastSpaceAt_ = now;
}

void KeyboardViewController::backspace() {
  if (services_.document.hasSelection()) {
    // The selection goes and nothing else; the word being typed is finished.
    lastAuto_.reset();
    dropWord();
    clearRetype();
    services_.document.deleteBackward();
    lastEditAt_ = services_.queue.now();
    return;
  }
  if (lastAuto_ && tokens_.size() == static_cast<size_t>(lastAuto_->idx) + 2) {
    // The word-ending check takes its correction back; nothing else happens.
    takeBackEndingFix();
    return;
  }
  lastAuto_.reset();
  if (endWatch_ && static_cast<size_t>(endWatch_->idx) + 2 >= tokens_.size()) endWatch_.reset();

  if (tokens_.empty()) {
    int n = 1;
    const Instant now = services_.queue.now();
    if (now - lastEditAt_ > kJamoCountAfter && !repeatTimer_.active()) {
      const std::string c = context();
      if (const auto jamo = hangul::decompose(graphemes_.last(c))) n = static_cast<int>(jamo->size());
    }
    moveToDelBuf(n);
    services_.document.deleteBackward();
    lastEditAt_ = now;
    return;
  }
  moveToDelBuf(1);
  tokens_.pop_back();
  applyTokens();
}

// MARK: - The current word

void KeyboardViewController::applyTokens() {
  composing_ = true;
  lastEditAt_ = services_.queue.now();
  const std::string next = hangul::assemble(tokens_);
  const auto before = graphemes_.split(shown_);
  const auto after = graphemes_.split(next);
  size_t k = 0;
  while (k < before.size() && k < after.size() && before[k] == after[k]) ++k;
  // One edit for the changed tail: a field then lays out and redraws once.
  const std::string_view added =
      after.size() > k ? std::string_view(next).substr(static_cast<size_t>(after[k].data() - next.data())) : "";
  services_.document.replaceBackward(before.size() - k, added);
  lastAdded_ = before.size() == k ? std::string(added) : std::string();
  shown_ = next;
  if (tokens_.size() >= kCutAt) cutLongWord(next);
  verifyWord();
  composing_ = false;
}

void KeyboardViewController::verifyWord() {
  // A field that refuses or trims an insert (a length limit, a validator),
  // or joins the word's first character to the text before it, no longer
  // ends with the word: a further rewrite would delete text the keyboard did
  // not write, so the word ends here.
  if (shown_.empty() || !services_.document.reflectsEditsAtOnce()) return;
  const auto c = services_.document.contextBeforeInput();
  if (c && !holdsWord(*c)) dropWord();
}

bool KeyboardViewController::holdsWord(std::string_view c) const {
  if (endsWith(c, shown_)) {
    // The word must also start a character of its own in the field.
    return graphemes_.isBoundary(c, c.size() - shown_.size());
  }
  // A host that cuts its context short may show only the word's tail.
  return !c.empty() && c.size() < shown_.size() && endsWith(shown_, c);
}

void KeyboardViewController::cutLongWord(const std::string& text) {
  // Keep the latest characters worth at most 60 jamo; the rest stays in the
  // host as finished text.
  const auto characters = graphemes_.split(text);
  size_t jamoCount = 0;
  size_t keepFrom = characters.size();
  for (size_t i = characters.size(); i-- > 0;) {
    const auto jamo = hangul::decompose(characters[i]);
    if (!jamo || jamoCount + jamo->size() > kKeepJamo) break;
    jamoCount += jamo->size();
    keepFrom = i;
  }
  if (jamoCount == 0) return;
  hangul::Tokens kept;
  for (size_t i = keepFrom; i < characters.size(); ++i) {
    const auto jamo = hangul::decompose(characters[i]);
    kept.insert(kept.end(), jamo->begin(), jamo->end());
  }
  tokens_ = std::move(kept);
  shown_ = std::string(text.substr(static_cast<size_t>(characters[keepFrom].data() - text.data())));
  lastAuto_.reset();
  endWatch_.reset();
}

void KeyboardViewController::dropWord() {
  lastAdded_.clear();
  endWatch_.reset();
  tokens_.clear();
  shown_.clear();
}

void KeyboardViewController::autoCap() {
  if (kv_.page() != Page::english || kv_.capsLock() || !services_.document.capitalizesSentences()) return;
  // An address is no sentence.
  if (kv_.purpose() == FieldPurpose::email || kv_.purpose() == FieldPurpose::url) return;
  // Unknown text before the cursor is not an empty field: no capital.
  const auto known = services_.document.contextBeforeInput();
  if (!known) return;
  const std::string& c = *known;
  const std::string t = trimSpacesAndTabs(c);
  const bool sentenceEnd = endsWith(c, " ") && (endsWith(t, ".") || endsWith(t, "!") || endsWith(t, "?"));
  if (c.empty() || endsWith(c, "\n") || sentenceEnd) {
    if (!kv_.shift()) kv_.setShift(true);
  }
}

void KeyboardViewController::checkExternalChange() {
  if (composing_ || !fieldChangedBehindUs()) return;
  if (services_.document.lastEditLandedElsewhere() && keepWordTypedElsewhere()) {
    markField();
    return;
  }
  // The host text changed behind the keyboard (the user tapped elsewhere,
  // the program replaced the text): the word, the taps and a pending ending
  // fix all describe text that is no longer where they were.
  dropWord();
  clearRetype();
  lastAuto_.reset();
  markField();
}

bool KeyboardViewController::fieldChangedBehindUs() const {
  const TextDocument& doc = services_.document;
  const Instant now = services_.queue.now();
  const bool atOnce = doc.reflectsEditsAtOnce();
  // A lagging field may not show the keyboard's own last edit yet.
  if (!atOnce && now - lastEditAt_ <= kExternalCheckAfter) return false;
  if (mark_) {
    if (mark_->after) {
      const auto after = doc.contextAfterInput();
      if (after && firstBytes(*after, kMarkBytes) != *mark_->after) return true;
    }
    if (mark_->before) {
      const auto before = doc.contextBeforeInput();
      if (before && lastBytes(*before, kMarkBytes) != *mark_->before) return true;
    }
  }
  if (shown_.empty()) return false;
  const auto c = doc.contextBeforeInput();
  if (!c) return !doc.hasText() || now - lastEditAt_ > kBlindWordHold;
  return !holdsWord(*c);
}

bool KeyboardViewController::keepWordTypedElsewhere() {
  const auto c = services_.document.contextBeforeInput();
  if (lastAdded_.empty() || !c || !endsWith(*c, lastAdded_) || !endsWith(shown_, lastAdded_)) return false;
  hangul::Tokens tokens;
  for (const std::string_view character : graphemes_.split(lastAdded_)) {
    const auto jamo = hangul::decompose(character);
    if (!jamo) return false;
    tokens.insert(tokens.end(), jamo->begin(), jamo->end());
  }
  // The taps and fixes before the move describe text elsewhere.
  tokens_ = std::move(tokens);
  shown_ = lastAdded_;
  endWatch_.reset();
  lastAuto_.reset();
  clearRetype();
  return true;
}

void KeyboardViewController::markField() {
  const TextDocument& doc = services_.document;
  FieldMark mark;
  if (const auto after = doc.contextAfterInput()) mark.after = firstBytes(*after, kMarkBytes);
  if (doc.reflectsEditsAtOnce()) {
    if (const auto before = doc.contextBeforeInput()) mark.before = lastBytes(*before, kMarkBytes);
  }
  mark_ = std::move(mark);
}

void KeyboardViewController::textDidChange() {
  syncPrivacy();
  // During a key the field reports the keyboard's own edits.
  if (!handlingKey_) checkExternalChange();
}

void KeyboardViewController::fieldDidChange() {
  // Nothing is written here: the new field must not receive the old word's
  // rewrite.
  stopRepeat();
  dropWord();
  clearRetype();
  lastAuto_.reset();
  lastSpaceAt_ = kDistantPast;
  learner_.saveNow();  // what the last field taught is kept at once
  learner_.checkpoint();
  kv_.restartWord();
  syncPrivacy();
  if (!kv_.capsLock()) kv_.setShift(false);  // the new field decides
  autoCap();
  markField();
}

void KeyboardViewController::syncPrivacy() {
  const bool isPrivate = services_.document.isPrivate();
  if (isPrivate == privateField_) return;
  privateField_ = isPrivate;
  // A field may show that it is private only once it holds text (a GTK 3
  // entry that masks it says nothing else): its first taps teach nothing.
  if (privateField_) learner_.rollBack();
  clearRetype();
  lastAuto_.reset();
  endWatch_.reset();
  // Without the learner the view picks the key under the finger: no fixes.
  kv_.setLearner(privateField_ ? nullptr : &learner_);
  givePriors();
}

void KeyboardViewController::givePriors() {
  if (privateField_) {
    kv_.setPriors(nullptr, nullptr);
  } else {
    kv_.setPriors(prior_, englishPrior_);
  }
}

void KeyboardViewController::applyPicker() {
  const bool smart =
      pickerOverride_ ? *pickerOverride_ == PickerChoice::smart : themeStore_.flag(ThemeStore::kSmartPick);
  kv_.setPicker(smart ? PickerChoice::smart : PickerChoice::designed);
  // Each model is read once per process and shared; one that is missing or
  // damaged leaves the touch alone to decide on its page.
  const auto load = [&](std::shared_ptr<const KeyPrior>& model, const std::string& name, KeyPrior::Alphabet alphabet) {
    if (!smart || model) return;
    if (const auto file = services_.resources.modelPath(name)) model = KeyPrior::shared(*file, alphabet);
  };
  load(prior_, KeyPrior::kFileName, KeyPrior::Alphabet::korean);
  load(englishPrior_, KeyPrior::kEnglishFileName, KeyPrior::Alphabet::english);
  givePriors();
}

void KeyboardViewController::applyOptions() { kv_.setDigitHold(themeStore_.flag(ThemeStore::kDigitHold)); }

void KeyboardViewController::saveSoon() {
  if (!privateField_) learner_.saveSoon();
}

std::string KeyboardViewController::context() const {
  return services_.document.contextBeforeInput().value_or(std::string());
}

void KeyboardViewController::insertText(std::string_view text) { services_.document.insertText(text); }

// MARK: - Life cycle

double KeyboardViewController::keyboardHeight() const {
  if (!kbHeight_) return 0;
  const double share = reportHost_ ? PanelHeight::kReportShare : PanelHeight::kKeyboardShare;
  return PanelHeight::fitted(*kbHeight_, share, screenHeight_);
}

void KeyboardViewController::viewDidLoad() {
  privateField_ = services_.document.isPrivate();
  kv_.setLearner(privateField_ ? nullptr : &learner_);
  kv_.setDelegate(this);
  kv_.onReport = [this] { showReport(); };
  kbHeight_ = kKeyboardHeight;
}

void KeyboardViewController::viewWillLayoutSubviews() {
  const bool needsGlobe = services_.document.needsInputModeSwitchKey();
  if (needsGlobe != kv_.showGlobe()) {
    kv_.setShowGlobe(needsGlobe);
    kv_.rebuild();
  }
}

void KeyboardViewController::viewWillAppear() {
  syncPrivacy();
  applyPicker();
  applyOptions();
  kv_.applyTheme(KBTheme::find(themeStore_.currentId(), themeStore_));
  autoCap();
  runAppearanceEvents();
  markField();
}

void KeyboardViewController::viewWillDisappear() {
  stopRepeat();
  kv_.forgetTouches();  // no key stays drawn pressed for the next appearance
  kv_.closeMenu();
  closeReport();
  dropWord();
  learner_.saveNow();
}

}  // namespace fumblo
