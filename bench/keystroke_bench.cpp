// Cost of one Korean keystroke through the controller and the host document,
// of composing words of 10, 30 and 90 jamo, and, for scale, of the same key
// stream through libhangul's own two-set input context.
#include <benchmark/benchmark.h>
#include <hangul.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "hangul/hangul.h"
#include "platform/feedback.h"
#include "platform/graphemes.h"
#include "platform/resources.h"
#include "support/headless_keyboard.h"
#include "support/manual_queue.h"
#include "support/memory_preferences.h"
#include "support/memory_text_document.h"
#include "surface/key_ids.h"

namespace {

using namespace fumblo;

const char* kSentence = "오늘은 날씨가 정말 좋네요 우리 같이 산책하러 갈까요 벚꽃이 활짝 피었어요 ";

// Key ids for a sentence: jamo keys (shifted ones marked) and spaces.
struct Key {
  std::string id;
  bool shifted = false;
};

std::vector<Key> keysFor(const std::string& text) {
  std::vector<Key> out;
  for (const auto ch : Graphemes().split(text)) {
    if (ch == " ") {
      out.push_back({keyid::kSpace});
      continue;
    }
    for (const auto& jamo : hangul::decompose(ch).value_or(hangul::Tokens{})) {
      Key key{jamo};
      for (const auto& [base, shifted] : hangul::shiftMap()) {
        if (shifted == jamo) key = {base, true};
      }
      out.push_back(key);
    }
  }
  return out;
}

// The QWERTY character of each key, as libhangul's two-set keyboard reads it.
int asciiFor(const Key& key) {
  if (key.id == keyid::kSpace) return ' ';
  for (const auto& [latin, jamo] : keyid::en2ko()) {
    if (jamo == key.id) return key.shifted ? std::toupper(latin[0]) : latin[0];
  }
  return 0;
}

void BM_ControllerKeystroke(benchmark::State& state) {
  const auto keys = keysFor(kSentence);
  HeadlessKeyboard keyboard;
  ManualQueue& queue = keyboard.queue;
  MemoryTextDocument& document = keyboard.document;
  KeyboardViewController& controller = keyboard.controller;
  size_t i = 0;
  for (auto _ : state) {
    const Key& key = keys[i];
    if (key.shifted) controller.keyPressed(keyid::kShift, {0.5, 0.5}, keyid::kShift);
    controller.keyPressed(key.id, {0.5, 0.5}, key.id);
    controller.keyReleased(key.id);
    queue.advance(0.05);
    if (++i == keys.size()) {
      i = 0;
      document.setText("");  // keep the field the size of one sentence
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ControllerKeystroke);

void BM_LibhangulKeystroke(benchmark::State& state) {
  const auto keys = keysFor(kSentence);
  std::vector<int> ascii;
  for (const Key& key : keys) ascii.push_back(asciiFor(key));
  HangulInputContext* context = hangul_ic_new("2");
  size_t i = 0;
  for (auto _ : state) {
    if (!hangul_ic_process(context, ascii[i])) benchmark::DoNotOptimize(hangul_ic_flush(context));
    benchmark::DoNotOptimize(hangul_ic_get_commit_string(context));
    benchmark::DoNotOptimize(hangul_ic_get_preedit_string(context));
    if (++i == ascii.size()) i = 0;
  }
  hangul_ic_delete(context);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LibhangulKeystroke);

void BM_Assemble(benchmark::State& state) {
  // A word of the given number of jamo, cut from the sentence's letters.
  hangul::Tokens tokens;
  for (const Key& key : keysFor(kSentence)) {
    if (key.id == keyid::kSpace) continue;
    tokens.push_back(key.id);
    if (tokens.size() == static_cast<size_t>(state.range(0))) break;
  }
  for (auto _ : state) benchmark::DoNotOptimize(hangul::assemble(tokens));
}
BENCHMARK(BM_Assemble)->Arg(10)->Arg(30)->Arg(90);

// Prints the usual table, then the controller's cost relative to libhangul's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) nanos_[run.benchmark_name()] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double ours = nanos_["BM_ControllerKeystroke"];
    const double peer = nanos_["BM_LibhangulKeystroke"];
    if (ours > 0 && peer > 0) {
      std::cout << "controller keystroke / libhangul keystroke = " << ours / peer << "\n";
    }
  }

 private:
  std::map<std::string, double> nanos_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
