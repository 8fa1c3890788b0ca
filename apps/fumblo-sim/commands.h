#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace fumblo::sim {

using Args = std::vector<std::string>;

// Reads lines of space-separated tokens and prints their composition.
int composeCommand(std::istream& in, std::ostream& out);
// Types a sentence through a real controller and prints the host text.
int demoCommand(const Args& args, std::ostream& out);
// Runs one scripted keyboard session and prints the host text and state.
int replayCommand(const Args& args, std::ostream& out);
// The simulated thumb: how much the keyboard fixes.
int typistCommand(const Args& args, std::ostream& out);
// Builds the Korean key model from text, or tells what a model file holds.
int priorCommand(const Args& args, std::istream& in, std::ostream& out);

}  // namespace fumblo::sim
