// The built program, run as a user runs it: a copy of the executable in a
// directory of its own (where it keeps Tonalux.ini), windows drawn offscreen.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "capture/Audio.h"

extern char** environ;

namespace tonalux {
namespace {

using namespace std::chrono_literals;

// The longest the program waits for anything as it ends (a sound device that
// does not let go), plus a margin for a loaded machine.
constexpr auto kEndDeadline = Audio::kExitTimeout + 8s;

// A directory of its own holding a copy of the program; removed at the end.
class ProgramCopy {
public:
    ProgramCopy()
    {
        char name[] = "/tmp/tonalux-program.XXXXXX";
        dir_ = mkdtemp(name) ? name : "";
        if (!dir_.empty())
            std::filesystem::copy_file(TONALUX_PROGRAM, dir_ / "tonalux");
    }
    ~ProgramCopy()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    std::filesystem::path Dir() const { return dir_; }
    std::filesystem::path Program() const { return dir_ / "tonalux"; }
    std::filesystem::path Settings() const { return dir_ / "Tonalux.ini"; }

    std::string ReadSettings() const
    {
        std::ifstream file(Settings(), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    void WriteSettings(const std::string& text) const { std::ofstream(Settings(), std::ios::binary) << text; }

private:
    std::filesystem::path dir_;
};

// One run of the program. Standard output goes to a file read by Output().
class ProgramRun {
public:
    // `ignoreHangup`: started as `nohup` starts it, with SIGHUP ignored.
    ProgramRun(const ProgramCopy& copy, const std::vector<std::string>& arguments, bool ignoreHangup = false)
        : output_(copy.Dir() / "stdout")
    {
        std::vector<std::string> argv;
        if (ignoreHangup)
            argv = {"/bin/sh", "-c", "trap '' HUP; exec \"$0\" \"$@\"", copy.Program().string()};
        else
            argv = {copy.Program().string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> args;
        for (auto& argument : argv)
            args.push_back(argument.data());
        args.push_back(nullptr);

        std::vector<std::string> environment{"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + copy.Dir().string(),
                                             "HOME=" + copy.Dir().string(), "LC_ALL=C.UTF-8"};
        for (char** variable = environ; *variable; ++variable) {
            const std::string_view text = *variable;
            if (!text.starts_with("QT_QPA_PLATFORM=") && !text.starts_with("XDG_RUNTIME_DIR=")
                && !text.starts_with("HOME=") && !text.starts_with("LC_ALL=") && !text.starts_with("DISPLAY="))
                environment.emplace_back(text);
        }
        std::vector<char*> env;
        for (auto& variable : environment)
            env.push_back(variable.data());
        env.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), env.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }

    ~ProgramRun()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    pid_t Pid() const { return pid_; }

    // The exit status, or -1 after a signal or when it has not ended by the
    // deadline (it is then killed). `meanwhile` runs between checks.
    template <typename Meanwhile>
    int Wait(std::chrono::milliseconds timeout, Meanwhile meanwhile)
    {
        if (pid_ <= 0)
            return -1;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        for (;;) {
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_)
                break;
            if (done < 0 || std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                pid_ = -1;
                return -1;
            }
            meanwhile();
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int Wait(std::chrono::milliseconds timeout)
    {
        return Wait(timeout, [] { std::this_thread::sleep_for(10ms); });
    }

    std::string Output() const
    {
        std::ifstream file(output_);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    // The signal masks the kernel shows for the process: caught and ignored.
    unsigned long long Mask(const char* name) const
    {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.starts_with(name))
                return std::stoull(line.substr(std::string_view(name).size()), nullptr, 16);
        return 0;
    }
    static unsigned long long Bit(int signal) { return 1ull << (signal - 1); }

    // Waits until the program catches SIGTERM: from then on an end signal
    // closes the window, however early it comes. False when it never does.
    bool WaitUntilCatching()
    {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Mask("SigCgt:") & Bit(SIGTERM))
                return true;
            if (waitpid(pid_, nullptr, WNOHANG) != 0)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

private:
    std::filesystem::path output_;
    pid_t pid_ = -1;
};

// Waits until the program has caught up with its start: its window is up on
// any machine that is not overloaded. On one that is, the signal merely comes
// early, which the program handles the same way.
bool WaitUntilStarted(ProgramRun& run)
{
    if (!run.WaitUntilCatching())
        return false;
    std::this_thread::sleep_for(500ms);
    return true;
}

// The nine lines with every value away from its default, written with line
// feeds only; the program writes its file with CR LF, so a rewritten file is
// told from the one the test wrote.
constexpr const char* kSettingsWritten = "13\n10\n7\n11\n3\n4\n1.02500\n0\n1\n";
constexpr const char* kSettingsSaved = "13\r\n10\r\n7\r\n11\r\n3\r\n4\r\n1.02500\r\n0\r\n1\r\n";

struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* output; // what standard output starts with
};

void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

class ProgramCommandLineTest : public testing::TestWithParam<CommandLineCase> {};

// Answered before any window opens: the program ends by itself, with its
// status, and leaves no settings file.
TEST_P(ProgramCommandLineTest, EndsWithItsStatusBeforeAnyWindow)
{
    const CommandLineCase& c = GetParam();
    ProgramCopy copy;
    ProgramRun run(copy, c.arguments);
    ASSERT_GT(run.Pid(), 0);
    EXPECT_EQ(run.Wait(kEndDeadline), c.status);
    EXPECT_TRUE(run.Output().starts_with(c.output)) << run.Output();
    EXPECT_FALSE(std::filesystem::exists(copy.Settings())) << "a window was opened";
}

INSTANTIATE_TEST_SUITE_P(Options, ProgramCommandLineTest,
                         testing::Values(CommandLineCase{"Help", {"--help"}, 0, "Utilisation : tonalux"},
                                         CommandLineCase{"ShortHelp", {"-h"}, 0, "Utilisation : tonalux"},
                                         CommandLineCase{"Version", {"--version"}, 0, "tonalux " TONALUX_VERSION},
                                         CommandLineCase{"UnknownOption", {"--bogus"}, 2, ""},
                                         CommandLineCase{"UnknownWinsOverHelp", {"--help", "--bogus"}, 2, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EndSignal {
    const char* name;
    int signal;
};

void PrintTo(const EndSignal& s, std::ostream* out) { *out << s.name; }

class ProgramEndSignalTest : public testing::TestWithParam<EndSignal> {};

// The signal closes the window as the user would: the program ends with
// status 0 and its settings written, and the next start reads them back (it
// writes them again unchanged).
TEST_P(ProgramEndSignalTest, ClosesTheWindowAndTheSettingsAreFoundAtTheNextStart)
{
    ProgramCopy copy;
    copy.WriteSettings(kSettingsWritten);
    {
        ProgramRun run(copy, {});
        ASSERT_TRUE(WaitUntilStarted(run));
        ASSERT_EQ(kill(run.Pid(), GetParam().signal), 0);
        ASSERT_EQ(run.Wait(kEndDeadline), 0);
    }
    EXPECT_EQ(copy.ReadSettings(), kSettingsSaved) << "not written at the signal";
    {
        ProgramRun run(copy, {});
        ASSERT_TRUE(WaitUntilStarted(run));
        ASSERT_EQ(kill(run.Pid(), SIGTERM), 0);
        ASSERT_EQ(run.Wait(kEndDeadline), 0);
    }
    EXPECT_EQ(copy.ReadSettings(), kSettingsSaved) << "not read back at the next start";
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramEndSignalTest,
                         testing::Values(EndSignal{"SIGTERM", SIGTERM}, EndSignal{"SIGINT", SIGINT},
                                         EndSignal{"SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// Qt's own options are Qt's: one that lacks its value is passed over, and the
// window opens as without it.
TEST(ProgramTest, AQtOptionWithoutItsValueOpensTheWindow)
{
    ProgramCopy copy;
    ProgramRun run(copy, {"-platform"});
    ASSERT_TRUE(WaitUntilStarted(run));
    ASSERT_EQ(kill(run.Pid(), SIGTERM), 0);
    EXPECT_EQ(run.Wait(kEndDeadline), 0);
    EXPECT_TRUE(std::filesystem::exists(copy.Settings()));
}

// A signal that comes as soon as the program catches it, long before the
// window is up, waits for the window, which then closes with the settings
// written.
TEST(ProgramTest, ASignalBeforeTheWindowExistsStillSavesTheSettings)
{
    ProgramCopy copy;
    copy.WriteSettings(kSettingsWritten);
    ProgramRun run(copy, {});
    ASSERT_TRUE(run.WaitUntilCatching());
    ASSERT_EQ(kill(run.Pid(), SIGTERM), 0);
    ASSERT_EQ(run.Wait(kEndDeadline), 0);
    EXPECT_EQ(copy.ReadSettings(), kSettingsSaved);
}

// Signals keep coming, thousands of them, while the program runs and on
// through its end, when nobody reads them any more: it ends all the same,
// with its settings written.
TEST(ProgramTest, ABurstOfSignalsAlsoDuringTheEndNeverHangsTheProgram)
{
    ProgramCopy copy;
    copy.WriteSettings(kSettingsWritten);
    ProgramRun run(copy, {});
    ASSERT_TRUE(WaitUntilStarted(run));
    const pid_t pid = run.Pid();
    long sent = 0;
    const int status = run.Wait(kEndDeadline, [&] {
        for (int i = 0; i < 200; ++i)
            sent += kill(pid, i % 2 ? SIGHUP : SIGINT) == 0;
    });
    EXPECT_EQ(status, 0) << "after " << sent << " signals";
    EXPECT_GT(sent, 1000) << "too few signals to fill the socket";
    EXPECT_EQ(copy.ReadSettings(), kSettingsSaved);
}

// Started with SIGHUP ignored, as `nohup tonalux &` starts it, the program
// leaves it ignored: the end of the terminal session does not close it.
TEST(ProgramTest, AnIgnoredHangupStaysIgnored)
{
    ProgramCopy copy;
    ProgramRun run(copy, {}, true);
    ASSERT_TRUE(WaitUntilStarted(run));
    EXPECT_TRUE(run.Mask("SigIgn:") & ProgramRun::Bit(SIGHUP)) << "SIGHUP is no longer ignored";
    EXPECT_FALSE(run.Mask("SigCgt:") & ProgramRun::Bit(SIGHUP));
    ASSERT_EQ(kill(run.Pid(), SIGHUP), 0);
    ASSERT_EQ(kill(run.Pid(), SIGTERM), 0);
    EXPECT_EQ(run.Wait(kEndDeadline), 0);
}

} // namespace
} // namespace tonalux
