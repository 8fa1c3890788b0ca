#pragma once

namespace fumblo {

// Chooses how a Qt program reaches the screen, before its application object
// exists: Qt aborts when it finds no display. --help, --version and
// --screenshot need none and run offscreen. Returns false, having said why
// on stderr, when the program needs a display and the session has none.
bool chooseDisplay(int argc, char** argv, const char* program);

}  // namespace fumblo
