/*
 * Types a text through a real keyboard controller with a simulated, inaccurate thumb and measures
 * how often the wrong key results. The text becomes a list of strokes; for each one the typist
 * sets page and shift, touches near the key, and compares field and word with a shadow session
 * that is given the same strokes without error. After a mismatch it backspaces to a state the
 * shadow also passed through and types on from there. Letter touches are also put to the other
 * pickers just before they are made, and the tallies can be written as a table, JSON or CSV.
 */
#include "fumblo-sim/typist.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <ostream>
#include <random>

#include <nlohmann/json.hpp>

#include "build_settings.h"
#include "fumblo-sim/key_strokes.h"
#include "input/keyboard_view_controller.h"
#include "platform/feedback.h"
#include "platform/resources.h"
#include "platform/sqlite_preferences.h"
#include "support/manual_queue.h"
#include "support/memory_preferences.h"
#include "support/memory_text_document.h"
#include "support/name_set_resources.h"
#include "support/recording_feedback.h"
#include "surface/design_size.h"
#include "surface/key_ids.h"

namespace fumblo::sim {
namespace {

// Both the layout of the sessions and the thumb's geometry use this size, so key frames and thumb
// bases share one coordinate space.
constexpr Size kView = kDesignSize;
constexpr int64_t kWindow = 500;
constexpr int kMaxBackspaces = 40;
constexpr TouchId kFinger = 1;

// One press of the intended key sequence.
struct Stroke {
  KeyStroke key;
  // Only a placeholder until the shadow reaches this stroke: expected() fills in the real page, so
  // it has to run before prepare() reads it.
  Page page = Page::hangul;  // the page it is typed on
};

// What a perfect typist sees after each stroke: the field and the word.
struct Expected {
  std::string text;
  hangul::Tokens tokens;
};

// Strokes of other keys, such as shift, are dropped from the list: prepare() presses those when
// the keyboard's state at that moment calls for them.
bool isTyped(const KeyStroke& k) {
  return k.letter || k.id == keyid::kSpace || k.id == keyid::kReturn || k.id == keyid::kLang;
}

// A keyboard session with its own clock, field and suites.
struct Session {
  Session(const std::optional<std::string>& dataDir, const TypistOptions& options) {
    resources.addModel(KeyPrior::kFileName,
                       options.model.value_or(FUMBLO_SOURCE_RESOURCES "/models/" + KeyPrior::kFileName));
    resources.addModel(KeyPrior::kEnglishFileName,
                       options.englishModel.value_or(FUMBLO_SOURCE_RESOURCES "/models/" + KeyPrior::kEnglishFileName));
    // With a directory, what the keyboard stores there can carry over to a later run; without one
    // it ends with the session.
    if (dataDir) {
      preferences = std::make_unique<SqlitePreferences>(*dataDir, build::kKeyboardBundleId, build::kAppGroup);
    } else {
      preferences = std::make_unique<MemoryPreferences>();
    }
    controller =
        std::make_unique<KeyboardViewController>(KeyboardServices{queue, document, *preferences, feedback, resources});
    controller->viewDidLoad();
    controller->view().layoutSubviews(kView);
    controller->viewWillLayoutSubviews();
    controller->viewWillAppear();
    if (options.picker) controller->overridePicker(options.picker);
  }
  KeyboardView& view() { return controller->view(); }

  // The order of these members matters: the document takes the queue's address, and the controller
  // comes last so that it is destroyed before the services it was built with.
  ManualQueue queue;
  MemoryTextDocument document{&queue};
  std::unique_ptr<Preferences> preferences;
  RecordingFeedback feedback;
  NameSetResources resources;
  std::unique_ptr<KeyboardViewController> controller;
};

// Passes the view's calls on to the controller, remembering the last key.
struct Recorder final : KeyboardViewDelegate {
  explicit Recorder(KeyboardViewController& c) : controller(c) {}
  // Notes the key before passing it on. This is how press() learns what a touch really typed, as
  // the view reports it only to its delegate.
  void keyPressed(const std::string& id, Point at, const std::string& raw) override {
    lastId = id;
    lastRaw = raw;
    controller.keyPressed(id, at, raw);
  }
  void moveCursor(int offset) override { controller.moveCursor(offset); }
  void keyReleased(const std::string& id) override { controller.keyReleased(id); }

  KeyboardViewController& controller;
  std::string lastId, lastRaw;
};

// Where a thumb lands on a key: a systematic offset toward the thumb's base
// and below the key, plus Gaussian scatter.
class Thumb {
 public:
  Thumb(const TypistOptions& o) : o_(o), rng_(o.seed) {}

  // The systematic offset for a key, in points.
  Point bias(const Rect& key) const {
    // The thumb's base lies below the keyboard, at 1.4 times its height. With two thumbs, keys
    // whose centre is left of the middle belong to the left one; a key exactly on the middle goes
    // to the right.
    const Point base = o_.thumbs == 2 && key.midX() < kView.width / 2 ? Point{0.08 * kView.width, 1.4 * kView.height}
                                                                      : Point{0.92 * kView.width, 1.4 * kView.height};
    const double dx = base.x - key.midX(), dy = base.y - key.midY();
    // At least 1, so that the divisions below hold even for a key centred on the base.
    const double length = std::max(std::hypot(dx, dy), 1.0);
    const double reach = length / kView.width;
    // A key 0.6 view widths from the base is pulled by 0.15 + 0.25 * 0.6 = 0.30 key widths, of
    // which x gets the share dx / length.
    const double toward = 0.15 + 0.25 * reach;  // farther keys pull more, in key widths
    // For a key straight above the base, dx is 0 and dy / length is 1: no shift sideways, and 0.32
    // key heights downward at an offset scale of 1. A scale of 0 aims at the exact centre.
    return {o_.offset * dx / length * toward * key.width, o_.offset * (0.22 + 0.1 * dy / length) * key.height};
  }
  // normal_distribution needs a positive deviation and bestGuess() divides by it, so a spread of 0
  // becomes a tiny scatter instead of zero.
  double sigmaX(const Rect& key) const { return std::max(o_.spread * 0.2 * key.width, 1e-6); }
  double sigmaY(const Rect& key) const { return std::max(o_.spread * 0.17 * key.height, 1e-6); }

  // The point is not held inside the key: it may fall on a neighbour, a function key or outside
  // the view, which is where the errors come from.
  Point touch(const Rect& key) {
    const Point b = bias(key);
    std::normal_distribution<double> gx(0, sigmaX(key)), gy(0, sigmaY(key));
    return {key.midX() + b.x + gx(rng_), key.midY() + b.y + gy(rng_)};
  }
  // The draw lies in [0, 1), so a p of 0 never happens and a p of 1 always does.
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  int upTo(int n) { return std::uniform_int_distribution<int>(1, n)(rng_); }

  // The best possible picker: it knows every key's true offset and scatter.
  std::string bestGuess(const std::vector<Key>& keys, Point p) const {
    // Scores each letter by its squared distance from the spot the thumb aims at, counted in
    // deviations: 1 off in x and 2 off in y gives 5, and the lowest wins. Function keys are
    // skipped; without any letter key the result is empty.
    std::string best;
    double bestScore = INFINITY;
    for (const Key& k : keys) {
      if (!k.isLetter) continue;
      const Point b = bias(k.frame);
      const double zx = (p.x - (k.frame.midX() + b.x)) / sigmaX(k.frame);
      const double zy = (p.y - (k.frame.midY() + b.y)) / sigmaY(k.frame);
      const double score = zx * zx + zy * zy;
      if (score < bestScore) {
        bestScore = score;
        best = k.id;
      }
    }
    return best;
  }

 private:
  const TypistOptions& o_;
  // Scatter, late notice and extra letters all draw from this one generator, so one more draw
  // anywhere changes every touch after it for the same seed.
  std::mt19937_64 rng_;
};

class Typist {
 public:
  explicit Typist(const TypistOptions& options)
      : options_(options), thumb_(options), session_(options.dataDir, options), recorder_(*session_.controller) {
    // The recorder takes the controller's place as the view's delegate, so it has to forward every
    // call or the controller would miss it.
    session_.view().setDelegate(&recorder_);
    buildStrokes();
  }

  TypistReport run() {
    report_.picker = session_.view().picker();
    // A keyboard that never types what is pressed (a thumb that always
    // misses during the warm-up, whose touches count for nothing) would keep
    // the typist retrying for ever: it stops far past what any run needs.
    const int64_t budget = kKeysPerStroke * static_cast<int64_t>(strokes_.size()) + 1000;
    // The next stroke to type, and also the number of strokes done: expected(i) is the state
    // before stroke i and expected(i + 1) the state after it.
    size_t i = 0;
    while (i < strokes_.size() && report_.total.touches < options_.taps && report_.keystrokes < budget) {
      press(i);
      if (matches(i + 1)) {
        ++i;
        forgetBefore(i);
        continue;
      }
      // The wrong letter is noticed now, or after one or two more of the word.
      if (strokes_[i].key.letter && thumb_.chance(options_.lateNotice)) {
        for (int extra = thumb_.upTo(2); extra > 0 && i + 1 < strokes_.size() && strokes_[i + 1].key.letter; --extra) {
          // Moves i along, so that backUp() starts its search at the last stroke pressed. If
          // stroke 7 went wrong and two more letters followed, i is 9, and the typist normally
          // resumes at 7.
          press(++i);
        }
      }
      i = backUp(i);
      forgetBefore(i);
    }
    // The typist may stop anywhere in the text, so the comparison is with the perfect text at that
    // same stroke, not with the whole list.
    report_.intended = expected(i).text;
    report_.typed = session_.document.text();
    report_.stalled = report_.keystrokes >= budget;
    report_.finalTextMatches = !report_.stalled && report_.intended == report_.typed;
    report_.endingRepairs = session_.controller->stats().endingRepairs;
    report_.endingTakeBacks = session_.controller->stats().endingTakeBacks;
    // The last window may be short: 1200 touches give windows of 500, 500 and 200.
    if (current_.touches > 0) report_.windows.push_back(current_);
    return report_;
  }

 private:
  // The typist looks back at most this many strokes (and a word's start).
  static constexpr size_t kKept = 96;
  // Keys pressed per stroke to type, at most: runs take about two.
  static constexpr int64_t kKeysPerStroke = 50;

  void buildStrokes() {
    // Both calls share the page, so the measured text starts in the language the warm-up ended in.
    Page page = Page::hangul;
    if (options_.warm > 0) addStrokes(options_.warmText, static_cast<size_t>(options_.warm), page);
    measuredFrom_ = strokes_.size();
    // 4000 taps ask for 8010 letters. Retyped letters count as touches again, so the run normally
    // ends at its taps before the strokes run out.
    addStrokes(options_.text, static_cast<size_t>(options_.taps) * 2 + 10, page);
    // Entry 0 is the empty field before any stroke; it is also a state the typist can back up to.
    expected_.push_back({"", {}});
  }

  // Sentences (lines) of a text, chosen by the seed, until there are enough
  // letters: time and memory follow the touches, not the size of the text.
  void addStrokes(const std::string& text, size_t wanted, Page& page) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      if (end > start) lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    if (lines.empty()) return;
    // Adding the number of strokes so far gives the measured text other sentences than the
    // warm-up, even when both use one text. The thumb has its own generator, so the choice of
    // lines takes no draws from it.
    std::mt19937_64 chooser(options_.seed + strokes_.size());
    std::uniform_int_distribution<size_t> anyLine(0, lines.size() - 1);
    size_t letters = 0;
    // A text of few lines is typed in order; a longer one by chosen sentences.
    const bool inOrder = lines.size() <= 8;
    // Lines are taken whole, so the count can pass the wanted number: with 10 wanted and 7 letters
    // a line, two lines give 14. The idle count ends the loop after more lines in a row without
    // letters than the text has.
    for (size_t n = 0, idle = 0; letters < wanted && idle <= lines.size(); ++n) {
      const std::string& line = lines[inOrder ? n % lines.size() : anyLine(chooser)];
      size_t added = 0;
      // The split above removed the line's end; adding it back makes the return key part of what
      // is typed.
      for (const KeyStroke& k : keyStrokesFor(line + "\n", page)) {
        if (k.id == keyid::kLang) page = page == Page::hangul ? Page::english : Page::hangul;
        if (!isTyped(k)) continue;
        strokes_.push_back({k, Page::hangul});
        added += k.letter;
      }
      letters += added;
      idle = added ? 0 : idle + 1;  // a text with nothing to type ends
    }
  }

  // What a perfect typist on a second keyboard shows after stroke j, run
  // just ahead of the typist; only recent strokes are kept.
  const Expected& expected(size_t j) {
    // Runs the shadow only as far as stroke j needs. It calls the controller directly with the
    // key's id, so no touch has to be picked and no thumb error can enter.
    while (expectedBase_ + expected_.size() <= j && shadowNext_ < strokes_.size()) {
      Stroke& stroke = strokes_[shadowNext_++];
      const KeyStroke& k = stroke.key;
      stroke.page = shadow_.view().page();
      if (k.letter && shadow_.view().shift() != k.shifted) {
        shadow_.controller->keyPressed(keyid::kShift, {0.5, 0.5}, keyid::kShift);
      }
      shadow_.controller->keyPressed(k.id, {0.5, 0.5}, k.id);
      // The clock moves on before the field is read, as in touchAt(), so work that falls due
      // within the interval is part of the expected state.
      shadow_.queue.advance(options_.keyInterval);
      expected_.push_back({shadow_.document.text(), shadow_.controller->tokens()});
    }
    // An index outside the kept range gives the nearest entry: with 50 kept from stroke 100 on, 90
    // gives the entry for 100 and 200 the one for 149.
    return expected_[std::clamp(j, expectedBase_, expectedBase_ + expected_.size() - 1) - expectedBase_];
  }

  void forgetBefore(size_t i) {
    // At i = 200 the entries before 104 go. What stays reaches further back than the 40 strokes
    // backUp() looks at, and one entry is always left for expected() to return.
    while (expectedBase_ + kKept < i && expected_.size() > 1) {
      expected_.pop_front();
      ++expectedBase_;
    }
  }

  bool matches(size_t j) {
    const Expected& e = expected(j);
    return session_.document.text() == e.text && session_.controller->tokens() == e.tokens;
  }

  // Presses a key exactly at its centre, as thumbs do on the big keys.
  void pressExactly(const std::string& id) {
    // A key that is not on the current page is not pressed at all, nor counted as a keystroke.
    const auto index = session_.view().indexOf(id);
    if (!index) return;
    const Rect& f = session_.view().keys()[*index].frame;
    touchAt({f.midX(), f.midY()});
  }

  void touchAt(Point p) {
    // Down and up happen at one point with no time between them: a plain tap, neither a hold nor a
    // drag.
    session_.view().touchesBegan({{kFinger, p}});
    session_.view().touchesEnded({{kFinger, p}});
    session_.queue.advance(options_.keyInterval);
    // Counts shift, page keys, backspaces and the warm-up too; the budget in run() relies on every
    // touch being counted here.
    ++report_.keystrokes;
  }

  // Gets the keyboard onto the stroke's page and shift state first.
  void prepare(const Stroke& s) {
    KeyboardView& view = session_.view();
    // The page is read again after each press. The three tries keep an unreachable page from
    // looping for ever; the stroke then goes ahead on whatever page is shown, and matches()
    // decides about the result.
    for (int guard = 0; guard < 3 && view.page() != s.page; ++guard) {
      pressExactly(isLetterPage(view.page()) ? keyid::kLang : keyid::kMode);
    }
    // With caps lock on, this line leaves shift alone and the next one presses it. The next line
    // checks afresh, so it also catches a caps lock that came from the press made here.
    if (s.key.letter && view.shift() != s.key.shifted && !view.capsLock()) pressExactly(keyid::kShift);
    if (view.capsLock()) pressExactly(keyid::kShift);
  }

  void press(size_t i) {
    expected(i + 1);  // the shadow has typed stroke i: its page is known
    const Stroke& s = strokes_[i];
    prepare(s);
    if (!s.key.letter) {
      pressExactly(s.key.id);
      return;
    }
    const auto index = session_.view().indexOf(s.key.id);
    if (!index) return;
    // A copy, since the touch below may change the view's keys while the picks are indices into
    // the keys as they were before it.
    const std::vector<Key> keys = session_.view().keys();
    const Point p = thumb_.touch(keys[*index].frame);
    const KeyboardView& view = session_.view();
    // No pick gives an empty id, which equals no meant key and so counts as wrong.
    const auto idOf = [&](const std::optional<Pick>& pick) { return pick ? keys[pick->index].id : ""; };
    const auto isFunction = [&](const std::optional<Pick>& pick) { return pick && !keys[pick->index].isLetter; };
    // The pickers have to be asked before touchAt(): the learner and the key history are then
    // still what the keyboard itself picks with. The three calls differ only in what they are
    // given: nothing learned, the learner, or the learner with the model and history.
    const auto nearest = pickKey(keys, view.page(), p, nullptr);
    const auto designed = pickKey(keys, view.page(), p, view.learner());
    const auto smart = pickKeySmart(keys, view.page(), p, view.learner(), view.prior(), view.keyHistory());
    Alternatives seen{idOf(nearest),
                      idOf(designed),
                      idOf(smart),
                      thumb_.bestGuess(keys, p),
                      isFunction(nearest),
                      isFunction(designed),
                      isFunction(smart),
                      view.prior() ? priorWeight(view.page(), view.keyHistory()) : 0.0,
                      view.prior() ? view.keyHistory().modelTrust(view.prior()->alphabet()) : 0.0};
    // Cleared so that a touch that types no key counts as a wrong pick instead of repeating the
    // key before it.
    recorder_.lastId.clear();
    touchAt(p);
    // Warm-up strokes get this far like the others, so the keyboard has handled them, but they
    // stay out of the tallies.
    if (i >= measuredFrom_) count(s.key.id, recorder_.lastId, seen);
  }

  // What each picker makes of one touch.
  struct Alternatives {
    std::string nearest, designed, smart, best;
    bool nearestFunction, designedFunction, smartFunction;
    double priorWeight, modelTrust;
  };

  void count(const std::string& meant, const std::string& picked, const Alternatives& a) {
    for (TypistWindow* w : {&report_.total, &current_}) {
      const std::string& nearest = a.nearest;
      ++w->touches;
      w->nearestWrong += nearest != meant;
      w->pickedWrong += picked != meant;
      w->limitWrong += a.best != meant;
      w->designedWrong += a.designed != meant;
      w->smartWrong += a.smart != meant;
      w->nearestFunction += a.nearestFunction;
      w->designedFunction += a.designedFunction;
      w->smartFunction += a.smartFunction;
      w->priorWeight += a.priorWeight;
      w->modelTrust += a.modelTrust;
      // Meant a, nearest s, picked a is a right fix; meant a, nearest a, picked s a wrong one.
      // When both keys are wrong and differ, only the fixes grow, so right and wrong need not add
      // up to them.
      if (picked != nearest) {
        ++w->fixes;
        w->fixesRight += picked == meant;
        w->fixesWrong += nearest == meant;
      }
    }
    if (current_.touches == kWindow) {
      report_.windows.push_back(current_);
      current_ = {};
    }
  }

  // Backspaces until the field and the word are where a perfect typist was
  // at some recent stroke; returns that stroke.
  size_t backUp(size_t i) {
    constexpr size_t kLookBack = 40;
    // Keeps the unsigned subtraction from wrapping near the start of the text.
    const size_t oldest = i > kLookBack ? i - kLookBack : 0;
    // The first round looks before any backspace, for a touch that typed nothing or a state that
    // already fits.
    for (int n = 0; n <= kMaxBackspaces; ++n) {
      // Goes from the newest stroke to the oldest, so that as little as possible is typed again.
      // For i = 50 it tries 51 down to 10, or down to the oldest entry kept.
      for (size_t j = std::min(i + 1, strokes_.size()) + 1; j-- > std::max(oldest, expectedBase_);) {
        if (matches(j)) return j;
      }
      if (n == kMaxBackspaces) break;
      pressExactly(keyid::kBack);
      ++report_.backspaces;
    }
    // Lost: put the field back to the start of the word and go on from there.
    ++report_.unrecovered;
    // Walks back to a stroke after which no word is in progress, or to the oldest entry kept if
    // there is none, so that whole words are retyped.
    size_t j = i;
    while (j > expectedBase_ && !expected(j).tokens.empty()) --j;
    session_.document.setText(expected(j).text);
    session_.controller->moveCursor(0);
    return j;
  }

  // Held by reference here and in the thumb, so the options must outlive the typist.
  const TypistOptions& options_;
  Thumb thumb_;
  Session session_;
  // Has the same models and picker as the measured session but its own clock and in-memory
  // preferences, so its perfect typing never reaches the data directory.
  Session shadow_{std::nullopt, options_};
  Recorder recorder_;
  std::vector<Stroke> strokes_;
  std::deque<Expected> expected_;  // from stroke expectedBase_ on
  size_t expectedBase_ = 0;
  // Always equals expectedBase_ + expected_.size() - 1: each stroke the shadow types adds one
  // entry, and forgetting moves the base up by as many as it removes.
  size_t shadowNext_ = 0;    // the next stroke the shadow types
  size_t measuredFrom_ = 0;  // strokes before it are the warm-up
  TypistReport report_;
  TypistWindow current_;
};

// A fraction, not a percentage: 30 of 500 gives 0.06. An empty window gives 0 instead of dividing
// by zero.
double share(int64_t part, int64_t whole) { return whole > 0 ? static_cast<double>(part) / whole : 0; }

// Error tallies become shares and the two summed weights become means per touch, while the fixes
// stay plain counts.
nlohmann::json windowJson(const TypistWindow& w) {
  return {{"touches", w.touches},
          {"nearestWrong", share(w.nearestWrong, w.touches)},
          {"pickedWrong", share(w.pickedWrong, w.touches)},
          {"limitWrong", share(w.limitWrong, w.touches)},
          {"designedWrong", share(w.designedWrong, w.touches)},
          {"smartWrong", share(w.smartWrong, w.touches)},
          {"nearestFunction", share(w.nearestFunction, w.touches)},
          {"designedFunction", share(w.designedFunction, w.touches)},
          {"smartFunction", share(w.smartFunction, w.touches)},
          {"priorWeight", w.touches > 0 ? w.priorWeight / static_cast<double>(w.touches) : 0.0},
          {"modelTrust", w.touches > 0 ? w.modelTrust / static_cast<double>(w.touches) : 0.0},
          {"fixes", w.fixes},
          {"fixesRight", w.fixesRight},
          {"fixesWrong", w.fixesWrong}};
}

}  // namespace

TypistReport runTypist(const TypistOptions& options) { return Typist(options).run(); }

void printTypistReport(const TypistReport& r, std::ostream& out) {
  const auto pct = [](int64_t part, int64_t whole) {
    char buffer[32];
    // Pads to a fixed width, so the columns line up: 0.06 becomes 6.0% with two spaces before it.
    std::snprintf(buffer, sizeof buffer, "%5.1f%%", 100 * share(part, whole));
    return std::string(buffer);
  };
  out << "window  touches  nearest-wrong  picked-wrong  limit-wrong  fixes  right  wrong\n";
  for (size_t k = 0; k < r.windows.size(); ++k) {
    const TypistWindow& w = r.windows[k];
    char line[160];
    std::snprintf(line, sizeof line, "%6zu  %7lld  %13s  %12s  %11s  %5lld  %5lld  %5lld\n", k + 1,
                  static_cast<long long>(w.touches), pct(w.nearestWrong, w.touches).c_str(),
                  pct(w.pickedWrong, w.touches).c_str(), pct(w.limitWrong, w.touches).c_str(),
                  static_cast<long long>(w.fixes), static_cast<long long>(w.fixesRight),
                  static_cast<long long>(w.fixesWrong));
    out << line;
  }
  const TypistWindow& t = r.total;
  out << "total: " << t.touches << " letter touches, " << r.keystrokes << " keystrokes, " << r.backspaces
      << " backspaces, typed with the " << (r.picker == PickerChoice::smart ? "smart" : "designed") << " picker\n"
      << "  nearest key wrong " << pct(t.nearestWrong, t.touches) << ", picked key wrong "
      << pct(t.pickedWrong, t.touches) << ", best possible " << pct(t.limitWrong, t.touches) << "\n"
      << "  on the same touches: designed picker wrong " << pct(t.designedWrong, t.touches) << ", smart picker wrong "
      << pct(t.smartWrong, t.touches) << "\n"
      << "  letter touches taken by function keys: nearest " << pct(t.nearestFunction, t.touches) << ", designed "
      << pct(t.designedFunction, t.touches) << ", smart " << pct(t.smartFunction, t.touches) << "\n"
      << "  fixes " << t.fixes << " (right " << t.fixesRight << ", wrong " << t.fixesWrong << ")\n"
      << "  word endings repaired " << r.endingRepairs << ", taken back " << r.endingTakeBacks << "\n"
      << "  final text " << (r.finalTextMatches ? "matches" : "DIFFERS from") << " the intended text";
  if (r.unrecovered) out << " (" << r.unrecovered << " stretches retyped from scratch)";
  if (r.stalled) out << " (stopped: the keyboard kept typing other keys than the ones pressed)";
  out << "\n";
}

// Writes a single line, without the intended and typed texts; only whether they match is included.
void printTypistJson(const TypistReport& r, std::ostream& out) {
  nlohmann::json windows = nlohmann::json::array();
  for (const auto& w : r.windows) windows.push_back(windowJson(w));
  out << nlohmann::json{{"picker", r.picker == PickerChoice::smart ? "smart" : "designed"},
                        {"total", windowJson(r.total)},
                        {"windows", windows},
                        {"keystrokes", r.keystrokes},
                        {"backspaces", r.backspaces},
                        {"endingRepairs", r.endingRepairs},
                        {"endingTakeBacks", r.endingTakeBacks},
                        {"unrecovered", r.unrecovered},
                        {"stalled", r.stalled},
                        {"finalTextMatches", r.finalTextMatches}}
             .dump()
      << "\n";
}

void writeTypistCsv(const TypistReport& r, std::ostream& out) {
  out << "window,touches,nearest_wrong,picked_wrong,limit_wrong\n";
  int64_t touches = 0;
  for (size_t k = 0; k < r.windows.size(); ++k) {
    const TypistWindow& w = r.windows[k];
    // The touches column is a running total, such as 500, 1000, 1200, while the shares beside it
    // cover that window alone.
    touches += w.touches;
    out << k + 1 << ',' << touches << ',' << share(w.nearestWrong, w.touches) << ',' << share(w.pickedWrong, w.touches)
        << ',' << share(w.limitWrong, w.touches) << '\n';
  }
}

}  // namespace fumblo::sim
