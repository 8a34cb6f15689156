#include "foreign/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mc {

TChildResult RunInChildProcess(const std::function<void()>& work, int timeoutMs) {
  TChildResult result;
  const pid_t pid = fork();
  if (pid < 0) return result;
  if (pid == 0) {
    // A fault in the work must end this copy quietly: handlers of the parent (crash
    // reporters, sanitizers) would act for a process that has not crashed.
    // Nor should a damaged file leave a core dump of the program behind.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM}) std::signal(sig, SIG_DFL);
    prctl(PR_SET_DUMPABLE, 0);
    alarm(static_cast<unsigned>(timeoutMs / 1000 + 2));  // ends the copy should the parent be gone
    try {
      work();
    } catch (...) {
    }
    _exit(0);
  }

  // A descriptor of the child wakes the wait the moment it ends; kernels without one are
  // polled in growing steps.
#ifdef SYS_pidfd_open
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  const int pidfd = -1;
#endif
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  long pauseNs = 200'000;  // short first waits: most files are read in milliseconds
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (pidfd >= 0) close(pidfd);
      if (WIFSIGNALED(status)) {
        result.Outcome = WTERMSIG(status) == SIGALRM ? TChildOutcome::coTimedOut : TChildOutcome::coCrashed;
        result.Signal = WTERMSIG(status);
      } else {
        // Only the end of the work exits with 0; any other code is a checker that stopped it.
        result.Outcome = WEXITSTATUS(status) == 0 ? TChildOutcome::coFinished : TChildOutcome::coCrashed;
      }
      return result;
    }
    if (done < 0 && errno != EINTR) {  // lost the child: let the caller decide
      if (pidfd >= 0) close(pidfd);
      return result;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long elapsedMs = (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1'000'000;
    if (elapsedMs > timeoutMs) {
      if (pidfd >= 0) close(pidfd);
      kill(pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      result.Outcome = TChildOutcome::coTimedOut;
      return result;
    }
    if (pidfd >= 0) {
      pollfd ended{pidfd, POLLIN, 0};
      poll(&ended, 1, static_cast<int>(timeoutMs - elapsedMs) + 1);
      continue;
    }
    timespec pause{0, pauseNs};
    nanosleep(&pause, nullptr);
    if (pauseNs < 20'000'000) pauseNs *= 2;
  }
}

}  // namespace mc
