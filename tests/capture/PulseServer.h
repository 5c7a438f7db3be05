#pragma once

// The private PulseAudio server of the sound tests (scripts/pulse-test-server.sh,
// started as a ctest fixture) and a tone played into its null sink.

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

namespace tonalux {

inline std::string PulseDir()
{
    const char* dir = std::getenv("TONALUX_PULSE_DIR");
    return dir && *dir ? dir : "/tmp/tonalux-pulse";
}

// Applies the env file the server script wrote. False when there is none.
inline bool UsePulseServer()
{
    std::ifstream file(PulseDir() + "/env");
    std::string line;
    int count = 0;
    while (std::getline(file, line)) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        setenv(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str(), 1);
        ++count;
    }
    // A test killed while it held the server frozen must not stall the rest.
    std::ifstream pidFile(PulseDir() + "/pid");
    int pid = 0;
    if (pidFile >> pid && pid > 0)
        kill(pid, SIGCONT);
    return count > 0 && std::getenv("PULSE_SERVER");
}

inline bool RunServerScript(const char* command)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start(QStringLiteral(TONALUX_PULSE_SCRIPT), {QString::fromLatin1(command)});
    return script.waitForFinished(15000) && script.exitStatus() == QProcess::NormalExit
        && script.exitCode() == 0;
}

// Kills the server outright, as a crash would.
inline void KillServer()
{
    std::ifstream file(PulseDir() + "/pid");
    int pid = 0;
    file >> pid;
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    QElapsedTimer timer;
    timer.start();
    while (kill(pid, 0) == 0 && timer.elapsed() < 2000)
        QThread::msleep(20);
}

// Stops the server without ending it, as a hung server would be, until
// resumed or destroyed.
class FrozenServer {
public:
    FrozenServer()
    {
        std::ifstream file(PulseDir() + "/pid");
        file >> pid_;
        frozen_ = pid_ > 0 && kill(pid_, SIGSTOP) == 0;
    }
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

// Plays a sine into the server's default sink until destroyed.
class Tone {
public:
    explicit Tone(double frequency)
    {
        synth_.setStandardOutputProcess(&player_);
        synth_.start(QStringLiteral("sox"),
                     {"-n", "-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-c", "1", "-",
                      "synth", "120", "sine", QString::number(frequency), "vol", "0.5"});
        player_.start(QStringLiteral("pacat"), {"--raw", "--rate=44100", "--format=s16le",
                                                "--channels=1", "--latency-msec=20"});
        playing_ = synth_.waitForStarted(3000) && player_.waitForStarted(3000) && WaitUntilHeard();
    }

    ~Tone()
    {
        for (QProcess* process : {&synth_, &player_}) {
            process->kill();
            process->waitForFinished(2000);
        }
    }

    bool Playing() const { return playing_; }

private:
    static int SinkInputs()
    {
        QProcess list;
        list.start(QStringLiteral("pactl"), {"list", "short", "sink-inputs"});
        if (!list.waitForFinished(2000))
            return -1;
        return static_cast<int>(list.readAllStandardOutput().count('\n'));
    }

    // The sink has one more stream once pacat is connected; give the tone a
    // moment to reach the monitor.
    bool WaitUntilHeard()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 3000) {
            if (SinkInputs() > before_) {
                QThread::msleep(100);
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    int before_ = SinkInputs();
    QProcess synth_;
    QProcess player_;
    bool playing_ = false;
};

} // namespace tonalux
