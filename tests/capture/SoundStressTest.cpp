// The sound path against a sound server that misbehaves while the program
// analyses: killed and restarted again and again, its default source
// changed, the source removed, the server stopped for a second at a time.
// Each case runs the real capture and frame cycle against the private
// PulseAudio server of the sound tests.
//
// TONALUX_STRESS_CYCLES sets the number of kill and restart cycles (3 by
// default; scripts/sound-stress.sh runs 50). Each case prints what happened
// on lines starting with "stress:".

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <dirent.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "capture/Audio.h"
#include "control/AnalysisController.h"
#include "tests/capture/LiveStages.h"
#include "tests/capture/PulseServer.h"

namespace tonalux {
namespace {

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:"))
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

int OpenFiles()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (const dirent* entry = readdir(dir))
            count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count - 1; // the directory being read
}

// `pactl list short <what>` as lines of tab-separated fields.
std::vector<std::vector<std::string>> PactlList(const std::string& what)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream text(CommandOutput({"pactl", "list", "short", what}));
    std::string line;
    while (std::getline(text, line)) {
        std::vector<std::string> fields;
        std::istringstream columns(line);
        std::string field;
        while (std::getline(columns, field, '\t'))
            fields.push_back(field);
        rows.push_back(std::move(fields));
    }
    return rows;
}

// The index of the module whose name and arguments start as given, or "".
std::string ModuleIndex(const std::string& name, const std::string& argumentsStart)
{
    for (const auto& row : PactlList("modules"))
        if (row.size() >= 3 && row[1] == name && row[2].starts_with(argumentsStart))
            return row[0];
    return {};
}

bool Pactl(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{"pactl"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunCommand(command, std::chrono::seconds(10)) == 0;
}

double Hz(const std::string& readout) { return std::stod(readout); }

class SoundStressTest : public ::testing::Test {
protected:
    SoundStressTest()
    {
        QObject::connect(&stages.timer, &QTimer::timeout, [this] { controller.OnTick(); });
        audio.SetBufferDoneHandler([this] { controller.OnBufferDone(); });
    }
    void SetUp() override { ASSERT_TRUE(UsePulseServer()) << "no test sound server"; }
    void TearDown() override { controller.Stop(); }

    // Analyses until `count` more readouts have come; false when the run
    // ended or they did not come within the time.
    bool ReadMore(std::size_t count, int timeoutMs = 10000)
    {
        const std::size_t target = stages.readouts.size() + count;
        return RunUntil([&] { return stages.readouts.size() >= target || stages.state == AnalysisState::Idle; },
                        timeoutMs)
            && stages.readouts.size() >= target;
    }

    PanelSettings panel;
    LiveStages stages;
    Audio audio{stages};
    AnalysisController controller{{panel, audio, stages, stages, stages, stages, stages, stages, stages, stages}};
};

// Analyse a tone, kill the server, see the message and Idle, restart the
// server, and again: nothing grows from one cycle to the next.
TEST_F(SoundStressTest, ServerKilledAndRestartedAgainAndAgainLeaksNothing)
{
    const char* setting = std::getenv("TONALUX_STRESS_CYCLES");
    const int cycles = setting && *setting ? std::atoi(setting) : 3;
    ASSERT_GE(cycles, 2);
    long firstResident = 0;
    int firstFiles = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        QElapsedTimer timer;
        {
            Tone tone(442.0);
            ASSERT_TRUE(tone.Playing());
            stages.readouts.clear();
            controller.Analyse();
            ASSERT_TRUE(ReadMore(3));
            EXPECT_NEAR(Hz(stages.readouts.back()), 442.0, 2.0);
            timer.start();
            KillServer();
        }
        ASSERT_TRUE(RunUntil([&] { return stages.state == AnalysisState::Idle; }, 10000));
        const qint64 toIdle = timer.elapsed();
        ASSERT_EQ(stages.messages.size(), static_cast<std::size_t>(cycle + 1));
        EXPECT_EQ(stages.messages.back(), kCaptureStalledText);
        ASSERT_TRUE(RunServerScript("start"));
        ASSERT_TRUE(UsePulseServer());
        if (cycle == 0) {
            firstResident = ResidentKiB();
            firstFiles = OpenFiles();
        }
        std::printf("stress: cycle %d: read %s, Idle %lld ms after the kill, resident %ld KiB, %d files open, "
                    "%ld windows dropped\n",
                    cycle, stages.readouts.back().c_str(), static_cast<long long>(toIdle), ResidentKiB(),
                    OpenFiles(), audio.WindowsDropped());
        std::fflush(stdout);
    }
    // The server is back: the next analysis reads the tone.
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    stages.readouts.clear();
    controller.Analyse();
    ASSERT_TRUE(ReadMore(3));
    EXPECT_NEAR(Hz(stages.readouts.back()), 442.0, 2.0);
    controller.Stop();

    // The device thread closes the stream after Stop returns.
    RunUntil([&] { return OpenFiles() <= firstFiles; }, 5000);
    const long resident = ResidentKiB();
    const int files = OpenFiles();
    std::printf("stress: after %d cycles: resident %ld KiB (first cycle %ld), %d files open (first cycle %d)\n",
                cycles, resident, firstResident, files, firstFiles);
    EXPECT_LE(files, firstFiles + 2) << "file descriptors grow";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers keep freed memory and access histories aside: the
    // resident size says nothing here; AddressSanitizer's leak check does the
    // work.
#else
    EXPECT_LE(resident, firstResident + 4096) << "resident memory grows";
#endif
}

// The default source changes while the program records, and the recording
// is moved to it: the program goes on and reads the new source's tone (or
// would stop with a message); it never hangs, and every readout is one of
// the two tones or a window that holds both.
TEST_F(SoundStressTest, TheRecordingMovedToAnotherSourceReadsItsTone)
{
    const std::string sinkModule = CommandOutput({"pactl", "load-module", "module-null-sink", "sink_name=tonalux_out2"});
    ASSERT_FALSE(sinkModule.empty());
    const std::string sourceModule = CommandOutput(
        {"pactl", "load-module", "module-remap-source", "source_name=tonalux_in2", "master=tonalux_out2.monitor"});
    ASSERT_FALSE(sourceModule.empty());
    struct Restore {
        ~Restore()
        {
            Pactl({"set-default-source", "tonalux_in"});
            Pactl({"unload-module", source.substr(0, source.find('\n'))});
            Pactl({"unload-module", sink.substr(0, sink.find('\n'))});
        }
        std::string sink, source;
    } restore{sinkModule, sourceModule};

    Tone first(442.0);
    ASSERT_TRUE(first.Playing());
    Tone second(660.0, "tonalux_out2");
    ASSERT_TRUE(second.Playing());
    controller.Analyse();
    ASSERT_TRUE(ReadMore(3));
    EXPECT_NEAR(Hz(stages.readouts.back()), 442.0, 2.0);

    ASSERT_TRUE(Pactl({"set-default-source", "tonalux_in2"}));
    std::string output;
    for (const auto& row : PactlList("source-outputs"))
        if (row.size() >= 4 && row[3] == "protocol-native.c")
            output = row[0];
    ASSERT_FALSE(output.empty()) << "the recording is not among the source outputs";
    const std::size_t before = stages.readouts.size();
    ASSERT_TRUE(Pactl({"move-source-output", output, "tonalux_in2"}));

    QElapsedTimer timer;
    timer.start();
    const bool moved = RunUntil(
        [&] {
            return stages.state == AnalysisState::Idle
                || (stages.readouts.size() >= before + 3
                    && std::abs(Hz(stages.readouts.back()) - 660.0) <= 3.0
                    && std::abs(Hz(stages.readouts[stages.readouts.size() - 2]) - 660.0) <= 3.0);
        },
        10000);
    ASSERT_TRUE(moved) << "neither the new tone nor a stop within 10 s; last read " << stages.readouts.back();
    int between = 0;
    for (std::size_t i = before; i < stages.readouts.size(); ++i) {
        const double f = Hz(stages.readouts[i]);
        between += std::abs(f - 442.0) > 3.0 && std::abs(f - 660.0) > 3.0;
    }
    EXPECT_LE(between, 2) << "readouts that are neither tone";
    if (stages.state == AnalysisState::Idle) {
        EXPECT_EQ(stages.messages.size(), 1u);
    } else {
        EXPECT_TRUE(stages.messages.empty());
    }
    std::printf("stress: source moved: %s %lld ms after the move, %zu readouts between the tones, %ld windows "
                "dropped\n",
                stages.state == AnalysisState::Idle ? "stopped with a message" : "reads the new tone",
                static_cast<long long>(timer.elapsed()), static_cast<std::size_t>(between), audio.WindowsDropped());
}

// The modules that provide the sources are unloaded while the program
// records. With the remapped source gone the server moves the recording to
// the one left (the sink's monitor, which hears the same tone): the analysis
// goes on. With no source left the run ends with a message within seconds,
// and once the sources are back an analysis reads the tone again.
TEST_F(SoundStressTest, TheSourceRemovedEndsTheRunAndItsReturnIsUsed)
{
    const std::string remap = ModuleIndex("module-remap-source", "source_name=tonalux_in ");
    ASSERT_FALSE(remap.empty()) << "no module provides tonalux_in";
    const std::string sink = ModuleIndex("module-null-sink", "sink_name=tonalux_out ");
    ASSERT_FALSE(sink.empty()) << "no module provides tonalux_out";
    {
        Tone tone(442.0);
        ASSERT_TRUE(tone.Playing());
        controller.Analyse();
        ASSERT_TRUE(ReadMore(3));

        ASSERT_TRUE(Pactl({"unload-module", remap}));
        EXPECT_TRUE(ReadMore(4)) << "the recording moved to the monitor stopped";
        EXPECT_EQ(stages.state, AnalysisState::Running);
        EXPECT_NEAR(Hz(stages.readouts.back()), 442.0, 2.0);
        EXPECT_TRUE(stages.messages.empty());

        ASSERT_TRUE(Pactl({"unload-module", sink}));
    }
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(RunUntil([&] { return stages.state == AnalysisState::Idle; }, 10000))
        << "still analysing 10 s after every source went away";
    const qint64 toIdle = timer.elapsed();
    ASSERT_EQ(stages.messages.size(), 1u);
    EXPECT_EQ(stages.messages[0], kCaptureStalledText);

    ASSERT_TRUE(Pactl({"load-module", "module-null-sink", "sink_name=tonalux_out",
                       "sink_properties=device.description=Tonalux-test-output"}));
    ASSERT_TRUE(Pactl({"load-module", "module-remap-source", "source_name=tonalux_in", "master=tonalux_out.monitor",
                       "source_properties=device.description=Tonalux-test-input"}));
    ASSERT_TRUE(Pactl({"set-default-sink", "tonalux_out"}));
    ASSERT_TRUE(Pactl({"set-default-source", "tonalux_in"}));
    {
        Tone tone(442.0);
        ASSERT_TRUE(tone.Playing());
        stages.readouts.clear();
        controller.Analyse();
        ASSERT_TRUE(ReadMore(3)) << (stages.messages.size() > 1 ? stages.messages.back() : std::string());
        EXPECT_NEAR(Hz(stages.readouts.back()), 442.0, 2.0);
        EXPECT_EQ(stages.messages.size(), 1u);
        controller.Stop();
    }
    std::printf("stress: source removed: moved to the monitor and read on; every source removed: Idle with the "
                "message %lld ms after; reads %s once they are back\n",
                static_cast<long long>(toIdle), stages.readouts.back().c_str());
    // The server's silent player went with the sink: a fresh server for the
    // tests that follow.
    ASSERT_TRUE(RunServerScript("start"));
}

// The server stops answering for a second, again and again, while the
// program records: each time it comes back within the capture's patience,
// and the analysis goes on without a message.
TEST_F(SoundStressTest, AServerThatPausesForASecondAtATimeRaisesNoFalseAlarm)
{
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    controller.Analyse();
    ASSERT_TRUE(ReadMore(3));
    for (int pause = 0; pause < 5; ++pause) {
        SCOPED_TRACE("pause " + std::to_string(pause));
        {
            FrozenServer frozen;
            ASSERT_TRUE(frozen.Frozen());
            RunUntil([] { return false; }, 1000);
        }
        ASSERT_TRUE(ReadMore(3)) << (stages.messages.empty() ? std::string() : stages.messages.back());
    }
    // A window recorded across the server's pause holds the server's own
    // seam (a reading a few hertz off, with nothing lost on the way to the
    // program); the ones after it hold the tone.
    ASSERT_TRUE(ReadMore(3));
    EXPECT_EQ(stages.state, AnalysisState::Running);
    EXPECT_TRUE(stages.messages.empty()) << stages.messages.front();
    EXPECT_NEAR(Hz(stages.readouts.back()), 442.0, 2.0);
    std::printf("stress: server paused 5 times for 1 s: still analysing, reads %s, %ld windows dropped\n",
                stages.readouts.back().c_str(), audio.WindowsDropped());
}

} // namespace
} // namespace tonalux

extern "C" __attribute__((used)) const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:snd_dlopen\n"; }

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
