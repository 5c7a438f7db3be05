#pragma once

// The private PulseAudio server of the sound tests (scripts/pulse-test-server.sh,
// started as a ctest fixture) and a tone played into its null sink.
//
// Helper processes are started with posix_spawn, not QProcess, so the tests
// also run under ThreadSanitizer, which refuses QProcess's fork from a
// process that already runs threads.

#include <gtest/gtest.h>

#include "tests/common/ChildExit.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace tonalux {

inline std::string PulseDir()
{
    const char* dir = std::getenv("TONALUX_PULSE_DIR");
    return dir && *dir ? dir : "/tmp/tonalux-pulse";
}

// Sets `line` ("NAME=value") in the environment without the C library's
// setenv, which keeps every value it was ever given: a server started again
// has a new folder, and the stress cases, which restart it fifty times and
// count the process's memory, would count those strings as the program's.
// Each name has one buffer for the run, given to putenv once and written
// over in place; a value too long for it goes through setenv.
inline void SetEnvironmentLine(const std::string& line)
{
    static constexpr std::size_t kLineSize = 512;
    static std::vector<std::pair<std::string, std::unique_ptr<char[]>>> lines;
    const std::string name = line.substr(0, line.find('='));
    if (line.size() >= kLineSize) {
        setenv(name.c_str(), line.substr(name.size() + 1).c_str(), 1);
        return;
    }
    for (auto& [known, buffer] : lines)
        if (known == name && std::getenv(name.c_str()) == buffer.get() + name.size() + 1) {
            line.copy(buffer.get(), line.size());
            buffer[line.size()] = '\0';
            return;
        }
    auto buffer = std::make_unique<char[]>(kLineSize);
    line.copy(buffer.get(), line.size());
    buffer[line.size()] = '\0';
    putenv(buffer.get());
    lines.emplace_back(name, std::move(buffer));
}

// Applies the env file the server script wrote. False when there is none.
inline bool UsePulseServer()
{
    std::ifstream file(PulseDir() + "/env");
    std::string line;
    int count = 0;
    while (std::getline(file, line)) {
        if (line.find('=') == std::string::npos || line.front() == '=')
            continue;
        SetEnvironmentLine(line);
        ++count;
    }
    // A test killed while it held the server frozen must not stall the rest.
    std::ifstream pidFile(PulseDir() + "/pid");
    int pid = 0;
    if (pidFile >> pid && pid > 0)
        kill(pid, SIGCONT);
    return count > 0 && std::getenv("PULSE_SERVER");
}

inline int ServerPid()
{
    std::ifstream file(PulseDir() + "/pid");
    int pid = 0;
    file >> pid;
    return pid;
}

// A child process in a process group of its own, killed with its whole
// group when destroyed unless it has been waited for.
class Child {
public:
    // `output`: a file descriptor for the child's standard output, or -1 for
    // /dev/null. Standard error is kept.
    explicit Child(const std::vector<std::string>& argv, int output = -1)
    {
        std::vector<char*> args;
        for (const auto& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (output >= 0)
            posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        if (posix_spawnp(&pid_, args[0], &actions, &attributes, args.data(), environ) != 0)
            pid_ = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }

    ~Child()
    {
        if (pid_ > 0) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }

    // The exit code, or -1 after a signal or when it outlives the timeout
    // (it is then killed).
    int Wait(std::chrono::milliseconds timeout)
    {
        const int status = test::WaitForExit(pid_, -pid_, timeout);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
};

// Runs a command to its end; its exit code, or -1.
inline int RunCommand(const std::vector<std::string>& argv, std::chrono::milliseconds timeout)
{
    Child child(argv);
    return child.Wait(timeout);
}

// Runs a command and returns its standard output (empty when it fails).
inline std::string CommandOutput(const std::vector<std::string>& argv,
                                 std::chrono::milliseconds timeout = std::chrono::milliseconds(5000))
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    Child child(argv, pipeFds[1]);
    close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    close(pipeFds[0]);
    return child.Wait(timeout) == 0 ? text : std::string();
}

// TONALUX_SERVER_SCRIPT names another server's script that takes the same
// commands and writes the same files (scripts/pipewire-test-server.sh).
inline bool RunServerScript(const char* command)
{
    const char* other = std::getenv("TONALUX_SERVER_SCRIPT");
    return RunCommand({other && *other ? other : TONALUX_PULSE_SCRIPT, command}, std::chrono::seconds(30)) == 0;
}

// True while process `pid` runs: neither gone nor a zombie. The test
// servers' parent has ended, so whoever adopts them reaps them, which may
// take seconds on a busy machine; a zombie has already closed everything.
inline bool ProcessRuns(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const auto end = line.rfind(')'); // the name may hold spaces and brackets
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] != 'Z' && line[end + 2] != 'X';
}

// Kills the server outright, as a crash would.
inline void KillServer()
{
    const int pid = ServerPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ProcessRuns(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Stops the server without ending it, as a hung server would be, until
// resumed or destroyed.
class FrozenServer {
public:
    FrozenServer() : pid_(ServerPid()) { frozen_ = pid_ > 0 && kill(pid_, SIGSTOP) == 0; }
    ~FrozenServer() { Resume(); }

    FrozenServer(const FrozenServer&) = delete;
    FrozenServer& operator=(const FrozenServer&) = delete;

    bool Frozen() const { return frozen_; }

    void Resume()
    {
        if (frozen_)
            kill(pid_, SIGCONT);
        frozen_ = false;
    }

private:
    int pid_ = 0;
    bool frozen_ = false;
};

// Lines of `pactl list short <what>`, or -1 when pactl fails.
inline int PactlCount(const std::string& what)
{
    const std::string text = CommandOutput({"pactl", "list", "short", what});
    if (text.empty() && RunCommand({"pactl", "info"}, std::chrono::seconds(5)) != 0)
        return -1;
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

// The test server is PipeWire's PulseAudio server (pipewire-pulse), not
// PulseAudio itself.
inline bool ServerIsPipeWire() { return CommandOutput({"pactl", "info"}).find("on PipeWire") != std::string::npos; }

// Plays a sound made by sox (a sine by default) into a sink of the server,
// the server's default when `sink` is empty, until destroyed.
//
// The player keeps a second of sound queued in the server: a player that
// the scheduler holds back on a busy machine must not leave holes in the
// sound (a 20 ms queue did, and a held tone then read up to 9 Hz off).
class Tone {
public:
    explicit Tone(double frequency, const std::string& sink = {})
        : Tone(std::vector<std::string>{"sine", std::to_string(frequency)}, sink)
    {
    }

    // `synth`: the arguments after sox's "synth 600", e.g. {"sawtooth", "0.25"}.
    Tone(const std::vector<std::string>& synth, const std::string& sink)
    {
        std::string command = "exec sox -n -t raw -r 44100 -e signed -b 16 -c 1 - synth 600";
        for (const auto& argument : synth)
            command += " " + argument;
        command += " vol 0.5 | pacat --raw --rate=44100 --format=s16le --channels=1 --latency-msec=1000";
        if (!sink.empty())
            command += " --device=" + sink;
        const int before = PactlCount("sink-inputs");
        player_ = std::make_unique<Child>(std::vector<std::string>{"/bin/sh", "-c", command});
        playing_ = before >= 0 && player_->Started() && WaitUntilHeard(before);
    }

    bool Playing() const { return playing_; }

private:
    // The sink has one more stream once pacat is connected; give the tone a
    // moment to reach the monitor.
    static bool WaitUntilHeard(int before)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (PactlCount("sink-inputs") > before) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::unique_ptr<Child> player_;
    bool playing_ = false;
};

} // namespace tonalux
