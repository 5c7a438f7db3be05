#pragma once

// The built program run as a user runs it from a shell, for the tests of its
// command line: in a folder of the test's, with only the environment given,
// standard output and error caught in files there.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/files/TempDirectory.h"

namespace tonalux::test {

struct Outcome {
    int status = -1; // the exit status; -1 when it had to be killed
    std::string out;
    std::string err;
};

// A test of the program in a temporary folder of its own.
class ProgramRunTest : public TempDirectoryTest {
protected:
    // Runs `program` with `arguments` in `dir`, its environment exactly `env`.
    // `fullTable`: standard output goes to a file that cannot grow, as on a full
    // disk (the process's file size limit, which the machine allows everywhere,
    // where /dev/full may be missing); `out` then stays empty.
    static Outcome RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                              std::vector<std::string> env, const std::filesystem::path& dir, bool fullTable = false)
    {
        // Far beyond what any run here needs (each analyses seconds of sound,
        // some tenths of a second of processor time even under load): a run
        // still going then is hanging.
        constexpr auto kHangLimit = std::chrono::seconds(120);
        constexpr rlim_t kFull = 64 * 1024;
        const auto outFile = dir / "stdout.txt";
        if (fullTable)
            WriteBytes(outFile, std::string(kFull, '\n'));
        const auto errFile = dir / "stderr.txt";
        const pid_t child = ::fork();
        if (child == 0) {
            const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | (fullTable ? O_APPEND : O_TRUNC), 0600);
            if (fullTable) {
                const rlimit limit{kFull, kFull};
                ::signal(SIGXFSZ, SIG_IGN);
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, 1);
            ::dup2(err, 2);
            ::chdir(dir.c_str());
            std::vector<char*> envp;
            for (auto& e : env)
                envp.push_back(e.data());
            envp.push_back(nullptr);
            std::vector<std::string> args = {program.string()};
            args.insert(args.end(), arguments.begin(), arguments.end());
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execve(program.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
        Outcome outcome;
        const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
        int status = 0;
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                ADD_FAILURE() << "tonalux hung";
                return outcome;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        outcome.out = fullTable ? std::string() : ReadBytes(outFile);
        outcome.err = ReadBytes(errFile);
        return outcome;
    }
};

} // namespace tonalux::test
