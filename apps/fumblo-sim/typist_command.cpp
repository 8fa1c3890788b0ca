/*
 * Turns the command line into one set of options, runs the typing simulation on it once and
 * reports the outcome. The arguments are all read and checked before the run, so a bad option
 * stops the command before anything is simulated. The report then goes to the given stream as
 * plain text or JSON, after an optional CSV file. The exit status carries the result: 0 when the
 * final text matches, 1 when it does not, 2 when the command could not do its work.
 */
#include <fstream>
#include <iostream>
#include <sstream>

#include "fumblo-sim/commands.h"
#include "fumblo-sim/number_option.h"
#include "fumblo-sim/typist.h"

namespace fumblo::sim {
namespace {

// Korean sentences typed when no --text is given.
const char* kDefaultText =
    "오늘은 날씨가 정말 좋네요\n우리 같이 산책하러 갈까요\n점심은 뭐 먹을지 아직 못 정했어요\n"
    "내일 아침에 회의가 있어서 일찍 나가야 해요\n주말에 친구들이랑 영화 보기로 했어요\n"
    "버스가 늦게 와서 조금 늦을 것 같아요\n이번 여름에는 바다에 꼭 가고 싶어요\n"
    "새로 생긴 카페에 가 봤는데 분위기가 좋았어요\n비가 오니까 우산 챙겨 가세요\n"
    "퇴근하고 같이 저녁 먹을래요";

// Hands back the status as well, so a caller can stop with a single return. It is 2 because 1
// already means a finished run whose text came out wrong.
int fail(const std::string& message) {
  std::cerr << "fumblo-sim typist: " << message << '\n';
  return 2;
}

}  // namespace

int typistCommand(const Args& args, std::ostream& out) {
  TypistOptions options;
  options.text = kDefaultText;
  // Each text has its own default, so --text alone leaves the warm-up on the built-in sentences.
  options.warmText = kDefaultText;
  std::optional<std::string> csv;
  bool json = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Steps i onto the value, so the loop's own increment then passes it: with "--taps 5" at 0, i
    // becomes 1 here and 2 for the next round. After the call args[i] is the value, while a still
    // names the option.
    const auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      return args[++i];
    };
    try {
      if (a == "--text" || a == "--warm-text") {
        std::ifstream file(value());
        if (!file) return fail("cannot read " + args[i]);
        std::stringstream read;
        read << file.rdbuf();
        std::string text = read.str();
        while (!text.empty() && text.back() == '\n') text.pop_back();
        // A file of blanks only is refused here, before it can replace the default text.
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
          return fail(a + " " + args[i] + " has nothing to type");
        }
        (a == "--text" ? options.text : options.warmText) = text;
      } else if (a == "--warm") {
        const std::string v = value();
        const auto warm = parseNumber<int64_t>(v);
        // Zero is allowed here and means no warm-up touches, whereas --taps refuses it.
        if (!warm || *warm < 0) return fail("--warm takes a whole number of letter touches from 0, not '" + v + "'");
        options.warm = *warm;
      } else if (a == "--taps") {
        const std::string v = value();
        const auto taps = parseNumber<int64_t>(v);
        if (!taps || *taps <= 0) return fail("--taps takes a positive whole number, not '" + v + "'");
        options.taps = *taps;
      } else if (a == "--seed") {
        const std::string v = value();
        const auto seed = parseNumber<uint64_t>(v);
        if (!seed) return fail("--seed takes a whole number from 0, not '" + v + "'");
        options.seed = *seed;
      } else if (a == "--thumbs") {
        const std::string v = value();
        if (v != "one" && v != "two") return fail("--thumbs is one or two");
        options.thumbs = v == "two" ? 2 : 1;
      } else if (a == "--offset") {
        const std::string v = value();
        const auto offset = parseNumber<double>(v);
        if (!offset) return fail("--offset takes a number of key heights, not '" + v + "'");
        options.offset = *offset;
      } else if (a == "--spread") {
        const std::string v = value();
        const auto spread = parseNumber<double>(v);
        if (!spread || *spread < 0) return fail("--spread takes a number of key widths from 0, not '" + v + "'");
        options.spread = *spread;
      } else if (a == "--picker") {
        const std::string v = value();
        if (v != "designed" && v != "smart") return fail("--picker is designed or smart");
        options.picker = v == "smart" ? PickerChoice::smart : PickerChoice::designed;
      } else if (a == "--model") {
        options.model = value();
      } else if (a == "--english-model") {
        options.englishModel = value();
      } else if (a == "--data") {
        options.dataDir = value();
      } else if (a == "--csv") {
        csv = value();
      } else if (a == "--json") {
        json = true;
      } else {
        return fail("unknown option '" + a + "'");
      }
    } catch (const std::exception& e) {
      // A missing value thrown by the lambda above ends here, so it gives the same status as a
      // malformed one.
      return fail(e.what());
    }
  }
  const TypistReport report = runTypist(options);
  // Tested before the plain zero check, which would otherwise blame the text for a stall. A run
  // that stalls after some touches still gets its report.
  if (report.stalled && report.total.touches == 0) {
    return fail("stopped: the keyboard kept typing other keys than the ones pressed");
  }
  if (report.total.touches == 0) return fail("the text has nothing to type on the letter pages");
  if (csv) {
    // Written ahead of the report, so a path that cannot be opened ends the command with nothing
    // printed to out.
    std::ofstream file(*csv);
    if (!file) return fail("cannot write " + *csv);
    writeTypistCsv(report, file);
  }
  if (json) {
    printTypistJson(report, out);
  } else {
    printTypistReport(report, out);
  }
  return report.finalTextMatches ? 0 : 1;
}

}  // namespace fumblo::sim
