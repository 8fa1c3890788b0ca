#pragma once

namespace fumblo {

// Chooses how a Qt program reaches the screen, before its application object
// exists: Qt aborts when it finds no display, or one that does not answer.
// --help, --version and --screenshot need none and run offscreen. Returns
// false, having said in one line on stderr which display could not be
// opened, when the program needs a display and none answers.
bool chooseDisplay(int argc, char** argv, const char* program);

}  // namespace fumblo
