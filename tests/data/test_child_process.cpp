// Work on damaged files that runs in a copy of the process: its end, its crash and its hang
// are told apart, and the program goes on after each.
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#include "foreign/ChildProcess.h"

using namespace mc;

TEST(ChildProcess, TellsTheEndOfTheWorkFromACrashAndAHang) {
  struct TCase {
    const char* what;
    std::function<void()> work;
    TChildOutcome outcome;
  };
  const TCase cases[] = {
      {"ends", [] {}, TChildOutcome::coFinished},
      {"throws", [] { throw 1; }, TChildOutcome::coFinished},
      {"faults", [] { std::raise(SIGSEGV); }, TChildOutcome::coCrashed},
      {"aborts", [] { std::abort(); }, TChildOutcome::coCrashed},
      {"exits with a code", [] { _exit(3); }, TChildOutcome::coCrashed},
      {"never ends", [] { for (;;) pause(); }, TChildOutcome::coTimedOut},
  };
  for (const TCase& c : cases) {
    const TChildResult r = RunInChildProcess(c.work, 300);
    EXPECT_EQ(r.Outcome, c.outcome) << c.what;
  }
  EXPECT_EQ(RunInChildProcess([] { std::raise(SIGBUS); }, 1000).Signal, SIGBUS);
}

TEST(ChildProcess, TheWorkCannotChangeTheCallersMemory) {
  int value = 1;
  RunInChildProcess([&value] { value = 2; }, 1000);
  EXPECT_EQ(value, 1);
}
