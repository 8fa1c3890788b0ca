#pragma once

namespace fumblo {

// SIGTERM and SIGINT as events of the main loop, so that a program saves
// what it learned before it ends (session managers and compositors stop
// their keyboards with SIGTERM).
//
// A signal goes to any thread that does not block it, and Qt and D-Bus
// start threads of their own: blockStopSignals() must run first in main(),
// before anything can start a thread, so that every thread inherits the
// block. quitOnStopSignals() then, with the application made, turns each
// such signal into a clean quit of its event loop (exit status 0).
void blockStopSignals();
void quitOnStopSignals();

}  // namespace fumblo
