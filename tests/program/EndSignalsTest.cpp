// The end signals' handling on its own, each case in a child process of its
// own: the handlers are the process's, and a handler that blocks must hang
// the child, not the test.

#include "window/EndSignals.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace tonalux {
namespace {

// Runs `body` in a child process; its exit status, or -1 when it ended by a
// signal or had not ended after 20 s (it is then killed).
template <typename Body>
int InChild(Body body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    if (pid < 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Caught(int signal)
{
    struct sigaction now = {};
    return sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_IGN && now.sa_handler != SIG_DFL;
}

bool Ignored(int signal)
{
    struct sigaction now = {};
    return sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

// Ten thousand signals with nobody reading, as when they come after the
// event loop has stopped: each handler returns, and a byte waits for the
// reader.
TEST(EndSignalsTest, ABurstWithNobodyReadingNeverBlocksTheHandler)
{
    EXPECT_EQ(InChild([] {
                  if (!EndSignals::Catch())
                      return 2;
                  for (int i = 0; i < 10000; ++i)
                      raise(i % 3 == 0 ? SIGTERM : i % 3 == 1 ? SIGINT : SIGHUP);
                  return EndSignals::Take() && !EndSignals::Take() ? 0 : 3;
              }),
              0)
        << "the child hung in the handler (-1) or failed";
}

struct Inherited {
    const char* name;
    int signal;
};

void PrintTo(const Inherited& inherited, std::ostream* out) { *out << inherited.name; }

class EndSignalsIgnoredTest : public testing::TestWithParam<Inherited> {};

// A signal ignored when the program starts stays ignored; the other two are
// caught, and close the window.
TEST_P(EndSignalsIgnoredTest, AnInheritedIgnoreIsKept)
{
    const int ignored = GetParam().signal;
    EXPECT_EQ(InChild([ignored] {
                  signal(ignored, SIG_IGN);
                  if (!EndSignals::Catch())
                      return 2;
                  if (!Ignored(ignored))
                      return 3;
                  for (const int other : {SIGTERM, SIGINT, SIGHUP})
                      if (other != ignored && !Caught(other))
                          return 4;
                  raise(ignored);
                  if (EndSignals::Take())
                      return 5;
                  return 0;
              }),
              0);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignalsIgnoredTest,
                         testing::Values(Inherited{"SIGTERM", SIGTERM}, Inherited{"SIGINT", SIGINT},
                                         Inherited{"SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tonalux
