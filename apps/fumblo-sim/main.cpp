#include <iostream>

#include "fumblo-sim/commands.h"

namespace {

void usage(std::ostream& out) {
  out << "usage: fumblo-sim compose       compose jamo tokens from stdin, one line at a time\n"
         "       fumblo-sim demo [TEXT]   type TEXT (Korean or English) and print the host text\n"
         "       fumblo-sim replay SCRIPT|- [--data DIR] [--now ISO-8601] [--size W H]\n"
         "                                run a scripted keyboard session (see the README)\n"
         "       fumblo-sim typist [--text FILE] [--taps N] [--seed S] [--thumbs one|two]\n"
         "                         [--offset X] [--spread X] [--data DIR] [--csv FILE] [--json]\n"
         "                                a simulated thumb types; prints how often keys were wrong\n";
}

}  // namespace

int main(int argc, char** argv) {
  const fumblo::sim::Args args(argv + 1, argv + argc);
  if (args.empty()) {
    usage(std::cerr);
    return 2;
  }
  const fumblo::sim::Args rest(args.begin() + 1, args.end());
  if (args[0] == "compose") return fumblo::sim::composeCommand(std::cin, std::cout);
  if (args[0] == "demo") return fumblo::sim::demoCommand(rest, std::cout);
  if (args[0] == "replay") return fumblo::sim::replayCommand(rest, std::cout);
  if (args[0] == "typist") return fumblo::sim::typistCommand(rest, std::cout);
  if (args[0] == "--help" || args[0] == "-h") {
    usage(std::cout);
    return 0;
  }
  std::cerr << "fumblo-sim: unknown command '" << args[0] << "'\n";
  usage(std::cerr);
  return 2;
}
