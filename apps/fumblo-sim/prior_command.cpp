/*
 * Builds a key model from text, or reads a model file back and describes it. For build, lines go
 * from the input stream into a KeyPriorBuilder, whose bytes are written to the --out file; info
 * passes a file's bytes to KeyPrior::fromBytes and prints its counts. Failures pass through fail,
 * which writes to stderr and gives status 2, so out carries only the summary.
 */
#include <fstream>
#include <iostream>
#include <sstream>

#include "fumblo-sim/commands.h"
#include "fumblo-sim/number_option.h"
#include "picking/key_prior.h"
#include "picking/key_prior_builder.h"

namespace fumblo::sim {
namespace {

int fail(const std::string& message) {
  std::cerr << "fumblo-sim prior: " << message << '\n';
  return 2;
}

int build(const Args& args, std::istream& in, std::ostream& out) {
  std::optional<std::string> output;
  uint32_t minCount = 10;
  auto alphabet = KeyPrior::Alphabet::korean;
  // Starts at 1 because args[0] is the word "build".
  for (size_t i = 1; i < args.size(); ++i) {
    // The second half of the test keeps args[++i] within the list. An option that needs a value
    // but stands last falls through to the refusal below.
    if (args[i] == "--min-count" && i + 1 < args.size()) {
      // Taken as an unsigned 32-bit number, so "-3", "2.5" and "4294967296" are refused as well as
      // 0. After ++i, args[i] is the value, which is what the message quotes.
      const auto n = parseNumber<uint32_t>(args[++i]);
      if (!n || *n == 0) return fail("--min-count takes a positive whole number, not '" + args[i] + "'");
      minCount = *n;
    } else if (args[i] == "--english") {
      alphabet = KeyPrior::Alphabet::english;
    } else if (args[i] == "--out" && i + 1 < args.size()) {
      output = args[++i];
    } else {
      return fail("unknown option '" + args[i] + "'");
    }
  }
  // Checked before the input is read, so a forgotten --out is told at once.
  if (!output) return fail("build needs --out FILE");
  KeyPriorBuilder builder(alphabet);
  for (std::string line; std::getline(in, line);) builder.addText(line);
  // Refused before the output is opened, since opening would empty a file that is already there.
  if (builder.words() == 0) {
    return fail(alphabet == KeyPrior::Alphabet::english ? "the text has no English words"
                                                        : "the text has no Korean words");
  }
  const std::string model = builder.build(minCount);
  std::ofstream file(*output, std::ios::binary);
  // A stream that could not open its file makes write fail too, so this test also reports a path
  // that cannot be created.
  if (!file.write(model.data(), static_cast<std::streamsize>(model.size()))) return fail("cannot write " + *output);
  out << builder.words() << " words, " << builder.keys() << " keys; " << model.size() << " bytes written to " << *output
      << '\n';
  return 0;
}

int info(const Args& args, std::ostream& out) {
  if (args.size() != 2) return fail("usage: fumblo-sim prior info FILE");
  std::ifstream file(args[1], std::ios::binary);
  if (!file) return fail("cannot read " + args[1]);
  std::stringstream bytes;
  bytes << file.rdbuf();
  std::string error;
  const auto prior = KeyPrior::fromBytes(bytes.str(), &error);
  if (!prior) return fail(args[1] + ": " + error);
  out << args[1] << ": " << (prior->alphabet() == KeyPrior::Alphabet::english ? "English" : "Korean") << ", "
      << prior->contexts() << " contexts, " << bytes.str().size() << " bytes on disk, " << prior->memoryBytes()
      << " bytes in memory\n";
  return 0;
}

}  // namespace

int priorCommand(const Args& args, std::istream& in, std::ostream& out) {
  if (!args.empty() && args[0] == "build") return build(args, in, out);
  if (!args.empty() && args[0] == "info") return info(args, out);
  return fail("usage: fumblo-sim prior build --out FILE [--min-count N] < TEXT | prior info FILE");
}

}  // namespace fumblo::sim
