// Runs a piece of work on a file in a forked copy of the process, for libraries that may
// crash or loop on a damaged file: the crash or the hang ends the copy, not the program.
#pragma once

#include <functional>

namespace mc {

enum class TChildOutcome {
  coFinished,  // the work ran to its end (whatever it found)
  coCrashed,   // the work ended on a signal (a fault inside the library)
  coTimedOut,  // the work did not end in time and was stopped
  coNotRun     // no copy of the process could be made; the caller decides
};

struct TChildResult {
  TChildOutcome Outcome = TChildOutcome::coNotRun;
  int Signal = 0;  // the signal that ended the work, for coCrashed
};

// Runs work in a child process and waits at most timeoutMs for it. The work must not
// depend on anything but its inputs: the child ends right after it without flushing
// or unwinding anything of the parent's.
TChildResult RunInChildProcess(const std::function<void()>& work, int timeoutMs);

}  // namespace mc
