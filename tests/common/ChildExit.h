#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

namespace tonalux::test {

// Waits for the child `pid` to end, for at most `timeout`, running
// `meanwhile` between checks. Its exit code; -1 when a signal ended it or
// when it outlived the timeout, in which case SIGKILL goes to `target` (the
// child, or minus its process group) and the child is reaped. Either way the
// child is gone afterwards.
template <typename Meanwhile>
int WaitForExit(pid_t pid, pid_t target, std::chrono::milliseconds timeout, Meanwhile meanwhile)
{
    if (pid <= 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 || std::chrono::steady_clock::now() > deadline) {
            kill(target, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        meanwhile();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int WaitForExit(pid_t pid, pid_t target, std::chrono::milliseconds timeout)
{
    return WaitForExit(pid, target, timeout, [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
}

} // namespace tonalux::test
