#pragma once

// A private JACK server for the sound tests (scripts/jack-test-server.sh),
// and a way to point the test process at it for a while.

#include <QStringList>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/capture/PulseServer.h"

namespace tonalux {

// Sets environment variables for its lifetime and puts the previous values
// back, so a device chosen through the environment stays inside one test.
class ScopedEnvironment {
public:
    ~ScopedEnvironment()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

    void Set(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A private JACK server at 48000 Hz (scripts/jack-test-server.sh), stopped
// when destroyed. Its environment makes it ALSA's default device, which then
// records at that rate and no other, as many sound cards do.
//
// One at a time on the machine: two JACK servers with PortAudio clients on
// them at once (the test programs run side by side) got in each other's way
// on a busy machine: a device search that missed JACK's device, a start on it
// that failed, a client refused. Each holds a lock file, shared by every
// test program and build tree, while it lives; another waits for it, up to
// kLongestWait.
class JackServer {
public:
    static constexpr std::chrono::seconds kLongestWait{120};

    JackServer() { started_ = Lock() && Run("start") && Read(); }
    ~JackServer()
    {
        if (lock_ >= 0) {
            Run("stop");
            close(lock_); // lets the next one go
        }
    }

    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    bool Started() const { return started_; }
    void Use(ScopedEnvironment& environment) const
    {
        for (const auto& [name, value] : variables_)
            environment.Set(name, value);
    }

    // Every port on the server: only its own four while no client is left
    // connected.
    QStringList Ports() const
    {
        std::vector<std::string> command{"env"};
        for (const auto& [name, value] : variables_)
            command.push_back(name + "=" + value);
        command.push_back("jack_lsp");
        const std::string text = CommandOutput(command, std::chrono::seconds(5));
        if (text.empty())
            return {QStringLiteral("jack_lsp did not answer")};
        return QString::fromStdString(text).split('\n', Qt::SkipEmptyParts);
    }

private:
    static std::string Directory()
    {
        const char* dir = std::getenv("TONALUX_JACK_DIR");
        return dir && *dir ? dir : PulseDir() + "-jack";
    }

    bool Lock()
    {
        lock_ = open("/tmp/tonalux-jack-tests.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock_ < 0)
            return false;
        const auto until = std::chrono::steady_clock::now() + kLongestWait;
        while (flock(lock_, LOCK_EX | LOCK_NB) != 0) {
            if (std::chrono::steady_clock::now() > until) {
                close(lock_);
                lock_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

    static bool Run(const char* command)
    {
        return RunCommand({TONALUX_JACK_SCRIPT, command}, std::chrono::seconds(30)) == 0;
    }

    bool Read()
    {
        std::ifstream file(Directory() + "/env");
        std::string line;
        while (std::getline(file, line)) {
            const auto equals = line.find('=');
            if (equals != std::string::npos)
                variables_.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        }
        return variables_.size() == 2;
    }

    int lock_ = -1;
    bool started_ = false;
    std::vector<std::pair<std::string, std::string>> variables_;
};

} // namespace tonalux
