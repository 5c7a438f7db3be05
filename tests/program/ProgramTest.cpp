// The built program, run as a user runs it: a copy of the executable in a
// directory of its own (where it keeps Tonalux.ini), windows drawn offscreen,
// or on a private X server (Xvfb) where a case presses a button, recording
// from the private PulseAudio server of the sound tests.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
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
#include "capture/PortAudioDriver.h"
#include "tests/capture/PulseServer.h"
#include "tests/common/ChildExit.h"

extern char** environ;

namespace tonalux {
namespace {

using namespace std::chrono_literals;

// The longest the program waits for anything as it ends (a sound device that
// does not let go), plus a margin for a loaded machine: as long as the
// program may take to bring its window up there (a signal that comes before
// the window waits for it), as the wait for its start allows, since a
// sanitizer build starting beside other tests on two busy cores has taken
// over 8 s.
constexpr auto kEndDeadline = PortAudioDriver::kExitTimeout + 30s;

// A directory of its own holding a copy of the program; removed at the end.
// The directory is also the user's home. `readOnlyProgram`: the program sits
// in bin/ of it, a read-only mount, as where a user cannot write.
class ProgramCopy {
public:
    explicit ProgramCopy(bool readOnlyProgram = false)
    {
        char name[] = "/tmp/tonalux-program.XXXXXX";
        dir_ = mkdtemp(name) ? name : "";
        if (dir_.empty())
            return;
        programDir_ = dir_;
        if (readOnlyProgram) {
            programDir_ = dir_ / "bin";
            std::filesystem::create_directory(programDir_);
            mounted_ = mount("tonalux-test", programDir_.c_str(), "tmpfs", 0, "size=1g,mode=0755") == 0;
        }
        std::filesystem::copy_file(TONALUX_PROGRAM, Program());
        if (mounted_)
            readOnly_ = mount(nullptr, programDir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    ~ProgramCopy()
    {
        if (mounted_)
            umount2(programDir_.c_str(), MNT_DETACH);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    std::filesystem::path Dir() const { return dir_; }
    std::filesystem::path Program() const { return programDir_ / "tonalux"; }
    std::filesystem::path Settings() const { return programDir_ / "Tonalux.ini"; }
    // Where the settings go when they cannot go beside the program.
    std::filesystem::path ConfigSettings() const { return dir_ / ".config" / "Tonalux" / "Tonalux.ini"; }
    bool ProgramReadOnly() const { return readOnly_; }

    std::string ReadSettings() const { return Read(Settings()); }
    void WriteSettings(const std::string& text) const { std::ofstream(Settings(), std::ios::binary) << text; }

    static std::string Read(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::filesystem::path dir_;
    std::filesystem::path programDir_;
    bool mounted_ = false;
    bool readOnly_ = false;
};

// One run of the program. Standard output goes to a file read by Output().
class ProgramRun {
public:
    // `ignoreHangup`: started as `nohup` starts it, with SIGHUP ignored.
    // `display`: the X display to show the window on; offscreen when empty.
    ProgramRun(const ProgramCopy& copy, const std::vector<std::string>& arguments, bool ignoreHangup = false,
               const std::string& display = {})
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

        std::vector<std::string> environment{"XDG_RUNTIME_DIR=" + copy.Dir().string(), "HOME=" + copy.Dir().string(),
                                             "LC_ALL=C.UTF-8"};
        if (display.empty()) {
            environment.emplace_back("QT_QPA_PLATFORM=offscreen");
        } else {
            environment.emplace_back("QT_QPA_PLATFORM=xcb");
            environment.emplace_back("DISPLAY=" + display);
            // No session bus: Qt would otherwise have D-Bus start one on
            // the private display, which outlives the test.
            environment.emplace_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
        }
        // Under AddressSanitizer, as for the sound tests: ALSA's plugin
        // loading keeps memory only the unloaded plugin points to.
        const auto suppressions = copy.Dir() / "lsan-suppressions";
        std::ofstream(suppressions) << "leak:snd_dlopen\n";
        environment.emplace_back("ASAN_OPTIONS=fast_unwind_on_malloc=0");
        environment.emplace_back("LSAN_OPTIONS=suppressions=" + suppressions.string());
        for (char** variable = environ; *variable; ++variable) {
            const std::string_view text = *variable;
            if (!text.starts_with("QT_QPA_PLATFORM=") && !text.starts_with("XDG_RUNTIME_DIR=")
                && !text.starts_with("HOME=") && !text.starts_with("LC_ALL=") && !text.starts_with("DISPLAY=")
                && !text.starts_with("DBUS_SESSION_BUS_ADDRESS=") && !text.starts_with("ASAN_OPTIONS=")
                && !text.starts_with("LSAN_OPTIONS=") && !text.starts_with("XDG_CONFIG_HOME="))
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
        const int status = test::WaitForExit(pid_, pid_, timeout, meanwhile);
        pid_ = -1;
        return status;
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

// A private X server (Xvfb) on a display number it picks itself, so runs on
// one machine never collide; stopped when destroyed.
class XServer {
public:
    XServer()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        server_ = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
            fds[1]);
        close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c;
        while (poll(&ready, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            display_ = ":" + number;
    }

    const std::string& Display() const { return display_; }

private:
    std::unique_ptr<Child> server_;
    std::string display_;
};

// A button of the panel, in twips from the panel's corner.
struct PanelButton {
    int left, top, width, height;
};
constexpr PanelButton kAnalyseButton{6780, 180, 1275, 372};
constexpr PanelButton kColourButton{5460, 180, 1275, 375};
constexpr PanelButton kReadingButton{5460, 600, 1275, 375};

// Presses a button of the panel in the program's window, as the user would:
// its centre, in pixels from the window's corner, with the panel at 2760,
// 2220 twips and 15 twips to a pixel.
bool Press(pid_t pid, const std::string& display, PanelButton button)
{
    const std::string window = CommandOutput({"env", "DISPLAY=" + display, "xdotool", "search", "--sync",
                                              "--onlyvisible", "--pid", std::to_string(pid)},
                                             30s);
    std::istringstream ids(window);
    std::string id, last;
    while (ids >> id)
        last = id;
    if (last.empty())
        return false;
    const int x = (2760 + button.left + button.width / 2) / 15;
    const int y = (2220 + button.top + button.height / 2) / 15;
    return RunCommand({"env", "DISPLAY=" + display, "xdotool", "mousemove", "--window", last, std::to_string(x),
                       std::to_string(y), "click", "1"},
                      10s)
        == 0;
}

// Whether a program records from the test server: a mono stream of the
// server's float samples among its source outputs.
bool Recording()
{
    return CommandOutput({"pactl", "list", "short", "source-outputs"}).find("float32le 1ch") != std::string::npos;
}

// Waits until a program records from the test server, for as long as the
// capture waits for a start and a margin for a loaded machine.
bool RecordingStarts()
{
    const auto deadline = std::chrono::steady_clock::now() + Audio::kStartPatience + 10s;
    while (!Recording() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    return Recording();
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

// During an analysis (on the private X and sound servers of the tests), the
// signal closes the window as the user would: the recording ends, the
// program ends with status 0 and its settings written, and the next start
// reads them back (it writes them again unchanged).
TEST_P(ProgramEndSignalTest, DuringAnAnalysisClosesTheWindowAndTheSettingsAreFoundAtTheNextStart)
{
    ASSERT_TRUE(UsePulseServer()) << "no test sound server";
    XServer x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    ProgramCopy copy;
    copy.WriteSettings(kSettingsWritten);
    {
        ProgramRun run(copy, {}, false, x.Display());
        ASSERT_TRUE(run.WaitUntilCatching());
        ASSERT_TRUE(Press(run.Pid(), x.Display(), kAnalyseButton)) << "no window to press Analyser in";
        ASSERT_TRUE(RecordingStarts()) << "the analysis did not start";
        ASSERT_EQ(kill(run.Pid(), GetParam().signal), 0);
        ASSERT_EQ(run.Wait(kEndDeadline), 0);
        EXPECT_FALSE(Recording()) << "still recording after the program ended";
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

// Where it cannot write beside itself, the program keeps its settings in the
// user's configuration directory, and its next start reads them from there:
// the colour and the reading changed in the window at the first start are
// found in the file, and the second start writes them back unchanged.
TEST(ProgramTest, SettingsKeptInTheConfigDirectoryAreReadThereAtTheNextStart)
{
    ASSERT_TRUE(UsePulseServer()) << "no test sound server";
    XServer x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
    ProgramCopy copy(true);
    ASSERT_TRUE(copy.ProgramReadOnly()) << "cannot mount the program's directory read-only";
    // The defaults, with black and white and the fundamental.
    const std::string changed = "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n0\r\n1\r\n";
    {
        ProgramRun run(copy, {}, false, x.Display());
        ASSERT_TRUE(run.WaitUntilCatching());
        ASSERT_TRUE(Press(run.Pid(), x.Display(), kColourButton)) << "no window to press in";
        ASSERT_TRUE(Press(run.Pid(), x.Display(), kReadingButton));
        // The window takes its clicks in order: once the analysis runs, the
        // two before it have been taken too.
        ASSERT_TRUE(Press(run.Pid(), x.Display(), kAnalyseButton));
        ASSERT_TRUE(RecordingStarts()) << "the analysis did not start";
        ASSERT_EQ(kill(run.Pid(), SIGTERM), 0);
        ASSERT_EQ(run.Wait(kEndDeadline), 0);
    }
    EXPECT_EQ(ProgramCopy::Read(copy.ConfigSettings()), changed);
    EXPECT_FALSE(std::filesystem::exists(copy.Settings()));
    {
        ProgramRun run(copy, {});
        ASSERT_TRUE(WaitUntilStarted(run));
        ASSERT_EQ(kill(run.Pid(), SIGTERM), 0);
        ASSERT_EQ(run.Wait(kEndDeadline), 0);
    }
    EXPECT_EQ(ProgramCopy::Read(copy.ConfigSettings()), changed) << "not read back from the configuration directory";
}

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
    // A first burst of 1200, then bursts of 200 with a breath between them:
    // far more than the socket holds, without the sender taking a whole core
    // from a busy machine. The first burst is sent whole before the program
    // can be seen to end, so a fast machine, where the program is gone after
    // a few bursts, sends as many.
    const int status = run.Wait(kEndDeadline, [&] {
        const int burst = sent == 0 ? 1200 : 200;
        for (int i = 0; i < burst; ++i)
            sent += kill(pid, i % 2 ? SIGHUP : SIGINT) == 0;
        std::this_thread::sleep_for(1ms);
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
