// Cost of picking a key for a touch with learning on (the designed picker
// and the smart one with each page's model), of what a fired key adds for
// the smart picker, and of computing the complete look of every cap on a
// page.
#include <benchmark/benchmark.h>

#include "learn/learner.h"
#include "platform/feedback.h"
#include "platform/resources.h"
#include "support/manual_queue.h"
#include "support/memory_preferences.h"
#include "support/name_set_resources.h"
#include "support/recording_feedback.h"
#include "surface/design_size.h"
#include "surface/keyboard_view.h"

#include <filesystem>

namespace {

using namespace fumblo;

struct Surface {
  ManualQueue queue;
  RecordingFeedback feedback;
  NameSetResources resources;
  MemoryPreferences preferences;
  ThemeStore store{preferences, queue};
  Learner learner{preferences.standard(), queue, std::make_shared<const DayFormatter>("UTC")};
  KeyboardView view{queue, feedback, resources, store};

  explicit Surface(Page page) {
    view.setPage(page);
    view.setLetterPage(page);
    view.rebuild();
    view.layoutSubviews(kDesignSize);
    view.setLearner(&learner);
    // A trained record: offsets on every key, confusions and a decided thumb.
    for (const Key& key : view.keys()) {
      if (key.isLetter) learner.data.off[key.id] = {0.05, 0.12, 20};
    }
    learner.data.spread = {0.03, 0.06, 400};
    learner.data.dirV = 25;
    learner.data.conf["ㅂ>ㅈ"] = 4;
  }
};

void BM_PickEnglishLearned(benchmark::State& state) {
  Surface s(Page::english);
  const Point points[] = {{20, 30}, {60, 35}, {200, 90}, {330, 150}, {120, 140}, {36, 32}};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.view.pick(points[i]));
    i = (i + 1) % std::size(points);
  }
}
BENCHMARK(BM_PickEnglishLearned);

void BM_PickHangulLearned(benchmark::State& state) {
  Surface s(Page::hangul);
  const Point points[] = {{20, 30}, {60, 35}, {200, 90}, {330, 150}, {120, 140}, {36, 32}};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.view.pick(points[i]));
    i = (i + 1) % std::size(points);
  }
}
BENCHMARK(BM_PickHangulLearned);

// The smart picker in the middle of a word (ㅎㅏㄴ or "the" typed): every
// key of the page is scored with the touch and the page's model. Before
// timing, the centre of every key must pick that key, or the figure would
// mean nothing.
void pickSmart(benchmark::State& state, Page page, const std::string& name, KeyPrior::Alphabet alphabet,
               std::initializer_list<const char*> typed) {
  Surface s(page);
  const std::filesystem::path model = FUMBLO_SOURCE_RESOURCES "/models/" + name;
  const auto prior = KeyPrior::shared(model, alphabet);
  if (!prior) {
    state.SkipWithError("the model is missing");
    return;
  }
  s.view.setPicker(PickerChoice::smart);
  s.view.setPriors(page == Page::hangul ? prior : nullptr, page == Page::english ? prior : nullptr);
  std::vector<Point> points;
  for (const Key& key : s.view.keys()) {
    const Point centre{key.frame.midX(), key.frame.midY()};
    const auto picked = s.view.pick(centre);
    if (!picked || s.view.keys()[picked->index].id != key.id) {
      state.SkipWithError(("the centre of " + key.id + " picks another key").c_str());
      return;
    }
    points.push_back(centre);
  }
  for (const char* id : typed) {
    const Rect& f = s.view.keys()[*s.view.indexOf(id)].frame;
    s.view.touchesBegan({{1, {f.midX(), f.midY()}}});
    s.view.touchesEnded({{1, {f.midX(), f.midY()}}});
  }
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.view.pick(points[i]));
    i = (i + 1) % points.size();
  }
  state.counters["model_disk_bytes"] = static_cast<double>(std::filesystem::file_size(model));
  state.counters["model_memory_bytes"] = static_cast<double>(prior->memoryBytes());
  state.SetLabel("goal: <= 20 us per pick, model well under 1 MB");
}
void BM_PickHangulSmart(benchmark::State& state) {
  pickSmart(state, Page::hangul, KeyPrior::kFileName, KeyPrior::Alphabet::korean, {"ㅎ", "ㅏ", "ㄴ"});
}
BENCHMARK(BM_PickHangulSmart);
void BM_PickEnglishSmart(benchmark::State& state) {
  pickSmart(state, Page::english, KeyPrior::kEnglishFileName, KeyPrior::Alphabet::english, {"t", "h", "e"});
}
BENCHMARK(BM_PickEnglishSmart);

// What each key fired adds for the smart picker: the word's keys and the
// model's trust, weighed by the model's chance of the key.
void BM_KeyFiredWithModel(benchmark::State& state) {
  const auto prior =
      KeyPrior::shared(FUMBLO_SOURCE_RESOURCES "/models/" + KeyPrior::kFileName, KeyPrior::Alphabet::korean);
  if (!prior) {
    state.SkipWithError("the Korean model is missing");
    return;
  }
  const std::vector<std::string> keys{"ㅎ", "ㅏ", "ㄴ", "ㄱ", "ㅡ", "ㄹ", "SPACE"};
  KeyHistory history;
  size_t i = 0;
  for (auto _ : state) {
    history.fired(keys[i], Page::hangul, prior.get());
    i = (i + 1) % keys.size();
  }
  benchmark::DoNotOptimize(history.modelTrust(KeyPrior::Alphabet::korean));
}
BENCHMARK(BM_KeyFiredWithModel);

void BM_CapLooksForAPage(benchmark::State& state) {
  Surface s(Page::hangul);
  const CapShape caps[] = {CapShape::jelly, CapShape::round, CapShape::clear, CapShape::clay};
  s.view.applyTheme(KBTheme::find("coral", caps[state.range(0)]));
  for (auto _ : state) {
    for (size_t k = 0; k < s.view.keys().size(); ++k) benchmark::DoNotOptimize(s.view.capLookAt(k));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.view.keys().size()));
}
BENCHMARK(BM_CapLooksForAPage)->DenseRange(0, 3);

}  // namespace

BENCHMARK_MAIN();
