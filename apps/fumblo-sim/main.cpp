/*
 * Picks one command by its first word and hands it the remaining arguments and the standard
 * streams. The table kCommands serves both the lookup and the help texts, while the calls
 * themselves are a chain of name tests at the end of main. Help that was asked for goes to stdout
 * with status 0; wrong use goes to stderr with status 2. Otherwise the command's return value is
 * the exit status.
 */
#include <algorithm>
#include <array>
#include <iostream>
#include <string_view>

#include "build_settings.h"
#include "fumblo-sim/commands.h"

namespace {

// The usage text starts with the program's name and ends with a newline, because it is printed as
// it stands after "usage: " or an indent.
struct Command {
  std::string_view name;
  std::string_view usage;
};

// A new entry also needs its own test in main: a name that is found here but tested nowhere ends
// up in typistCommand.
constexpr std::array kCommands{
    Command{"compose",
            "fumblo-sim compose\n"
            "    compose jamo tokens from stdin, one line at a time\n"},
    Command{"demo",
            "fumblo-sim demo [TEXT]\n"
            "    type TEXT (Korean or English) and print the host text\n"},
    Command{"replay",
            "fumblo-sim replay SCRIPT|- [--data DIR] [--now ISO-8601] [--size W H] [--picker designed|smart]\n"
            "    run a scripted keyboard session (see the README)\n"},
    Command{"prior",
            "fumblo-sim prior build --out FILE [--min-count N] [--english] < TEXT | prior info FILE\n"
            "    build the Korean (or English) key model from the words of TEXT, or describe a model\n"},
    Command{"typist",
            "fumblo-sim typist [--text FILE] [--taps N] [--seed S] [--thumbs one|two]\n"
            "                  [--offset X] [--spread X] [--picker designed|smart] [--model FILE]\n"
            "                  [--english-model FILE] [--warm N] [--warm-text FILE]\n"
            "                  [--data DIR] [--csv FILE] [--json]\n"
            "    a simulated thumb types sentences of FILE chosen by S (after N letter touches of\n"
            "    other text, not counted); prints how often keys were wrong\n"},
};

void usage(std::ostream& out) {
  out << "usage: fumblo-sim --help | --version | COMMAND ...\n";
  for (const Command& c : kCommands) out << "  " << c.usage;
}

// Looks at each argument without regard to its place, so --help wins even where an option's value
// would stand, as in "replay --data --help".
bool asksForHelp(const fumblo::sim::Args& args) {
  return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

}  // namespace

int main(int argc, char** argv) {
  const fumblo::sim::Args args(argv + 1, argv + argc);
  if (args.empty()) {
    usage(std::cerr);
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    usage(std::cout);
    return 0;
  }
  if (args[0] == "--version") {
    std::cout << "fumblo-sim " << fumblo::build::kVersion << "\n";
    return 0;
  }
  const auto command =
      std::find_if(kCommands.begin(), kCommands.end(), [&](const Command& c) { return c.name == args[0]; });
  if (command == kCommands.end()) {
    std::cerr << "fumblo-sim: unknown command '" << args[0] << "'\n";
    usage(std::cerr);
    return 2;
  }
  // args is known to hold at least the command's name here, so begin() + 1 is valid; rest may be
  // empty.
  const fumblo::sim::Args rest(args.begin() + 1, args.end());
  if (asksForHelp(rest)) {
    std::cout << "usage: " << command->usage;
    return 0;
  }
  if (command->name == "compose") {
    // compose takes its input from stdin alone, so an argument is refused rather than ignored.
    if (!rest.empty()) {
      std::cerr << "fumblo-sim compose: unexpected argument '" << rest[0] << "'\nusage: " << command->usage;
      return 2;
    }
    return fumblo::sim::composeCommand(std::cin, std::cout);
  }
  if (command->name == "demo") {
    // rfind with position 0 tests for a prefix: "--fast" is refused, "-fast" is typed as text.
    // demoCommand reads only its first argument, so a text with spaces has to be quoted.
    if (!rest.empty() && rest[0].rfind("--", 0) == 0) {
      std::cerr << "fumblo-sim demo: unknown option '" << rest[0] << "'\nusage: " << command->usage;
      return 2;
    }
    return fumblo::sim::demoCommand(rest, std::cout);
  }
  if (command->name == "prior") return fumblo::sim::priorCommand(rest, std::cin, std::cout);
  if (command->name == "replay") return fumblo::sim::replayCommand(rest, std::cout);
  // The lookup succeeded and the other four names are handled above, so this is typist.
  return fumblo::sim::typistCommand(rest, std::cout);
}
