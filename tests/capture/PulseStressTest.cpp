// The sound server's own client against a server that misbehaves while the
// program analyses: killed and restarted again and again, and stopped for a
// second at a time. The real capture and frame cycle against the private
// PulseAudio server of the sound tests.
//
// TONALUX_STRESS_CYCLES sets the number of kill and restart cycles (3 by
// default; scripts/sound-stress.sh runs 50). Each case prints what happened
// on lines starting with "stress:".

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "capture/PulseCapture.h"
#include "control/AnalysisController.h"
#include "tests/capture/LiveStages.h"
#include "tests/capture/ProcessFigures.h"
#include "tests/capture/PulseServer.h"

namespace tonalux {
namespace {

double Hz(const std::string& readout) { return std::stod(readout); }

class PulseStressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UsePulseServer()) << "no test sound server";
        capture = std::make_unique<PulseCapture>(stages);
        ASSERT_TRUE(capture->ServerAnswers(std::chrono::seconds(10)));
        controller = std::make_unique<AnalysisController>(
            AnalysisParts{panel, *capture, stages, stages, stages, stages, stages, stages, stages, stages});
        QObject::connect(&stages.timer, &QTimer::timeout, [this] { controller->OnTick(); });
        capture->SetBufferDoneHandler([this] { controller->OnBufferDone(); });
    }

    void TearDown() override
    {
        if (controller)
            controller->Stop();
        controller.reset();
        capture.reset();
    }

    bool ReadMore(std::size_t count, int timeoutMs = 10000)
    {
        const std::size_t target = stages.readouts.size() + count;
        return RunUntil([&] { return stages.readouts.size() >= target || stages.state == AnalysisState::Idle; },
                        timeoutMs)
            && stages.readouts.size() >= target;
    }

    // Once the server is back the capture connects again by itself; until
    // then it may hold a connection attempt's socket.
    bool Reconnected()
    {
        return RunUntil([&] { return !capture->Sources().empty(); }, 10000);
    }

    PanelSettings panel;
    LiveStages stages;
    std::unique_ptr<PulseCapture> capture;
    std::unique_ptr<AnalysisController> controller;
};

// Analyse a tone, kill the server, see the message and Idle, restart the
// server, and again: no thread or file is left over from a cycle, and the
// resident memory does not grow with the cycles.
TEST_F(PulseStressTest, ServerKilledAndRestartedAgainAndAgainLeaksNothing)
{
    const char* setting = std::getenv("TONALUX_STRESS_CYCLES");
    const int cycles = setting && *setting ? std::atoi(setting) : 3;
    ASSERT_GE(cycles, 2);
    long firstResident = 0;
    long lastResident = 0;
    int firstFiles = 0;
    int firstThreads = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        QElapsedTimer timer;
        {
            Tone tone(442.0);
            ASSERT_TRUE(tone.Playing());
            stages.readouts.clear();
            controller->Analyse();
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
        ASSERT_TRUE(Reconnected()) << "the capture did not find the server again";
        if (cycle == 0) {
            firstResident = ResidentKiB();
            firstFiles = OpenFiles();
            firstThreads = Threads();
        }
        lastResident = ResidentKiB();
        EXPECT_EQ(OpenFiles(), firstFiles) << "files left open";
        EXPECT_EQ(Threads(), firstThreads) << "threads left running";
        std::printf("stress: pulse cycle %d: read %s, Idle %lld ms after the kill, resident %ld KiB, %d files "
                    "open, %d threads, %ld windows dropped\n",
                    cycle, stages.readouts.back().c_str(), static_cast<long long>(toIdle), ResidentKiB(),
                    OpenFiles(), Threads(), capture->WindowsDropped());
        std::fflush(stdout);
    }
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    stages.readouts.clear();
    controller->Analyse();
    ASSERT_TRUE(ReadMore(3));
    EXPECT_NEAR(Hz(stages.readouts.back()), 442.0, 2.0);
    controller->Stop();

    // Compared at the same point of each cycle: the server back, nothing
    // recording.
    const long resident = lastResident;
    std::printf("stress: pulse after %d cycles: resident %ld KiB (first cycle %ld, %+.2f KiB a cycle), %d files "
                "open (first cycle %d), %d threads (first cycle %d)\n",
                cycles, resident, firstResident, static_cast<double>(resident - firstResident) / (cycles - 1),
                OpenFiles(), firstFiles, Threads(), firstThreads);
    EXPECT_EQ(OpenFiles(), firstFiles) << "file descriptors grow";
    EXPECT_EQ(Threads(), firstThreads) << "threads grow";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers keep freed memory aside: the resident size says nothing
    // here; AddressSanitizer's leak check does the work.
#else
    // Pages come and go with the allocator's arenas; a leak of a connection
    // or a run a cycle would pass this within a few dozen cycles.
    EXPECT_LE(resident, firstResident + 4096) << "resident memory grows";
#endif
}

// The server stops answering for a second, again and again, while the
// program records: each time it comes back within the capture's patience,
// and the analysis goes on without a message.
TEST_F(PulseStressTest, AServerThatPausesForASecondAtATimeRaisesNoFalseAlarm)
{
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    controller->Analyse();
    ASSERT_TRUE(ReadMore(3));
    EventLoopProbe probe;
    for (int pause = 0; pause < 5; ++pause) {
        SCOPED_TRACE("pause " + std::to_string(pause));
        {
            FrozenServer frozen;
            ASSERT_TRUE(frozen.Frozen());
            RunUntil([] { return false; }, 1000);
        }
        ASSERT_TRUE(ReadMore(3)) << (stages.messages.empty() ? std::string() : stages.messages.back());
    }
    ASSERT_TRUE(ReadMore(3));
    EXPECT_EQ(stages.state, AnalysisState::Running);
    EXPECT_TRUE(stages.messages.empty()) << stages.messages.front();
    EXPECT_NEAR(Hz(stages.readouts.back()), 442.0, 2.0);
    // The frozen server held no call of the window: a busy machine may hold
    // the event loop up for some hundreds of milliseconds on its own, a wait
    // on the server for the whole second.
    EXPECT_LT(probe.WorstGapMs(), 900);
    std::printf("stress: pulse server paused 5 times for 1 s: still analysing, reads %s, %ld windows dropped, "
                "event loop held up %lld ms at most\n",
                stages.readouts.back().c_str(), capture->WindowsDropped(),
                static_cast<long long>(probe.WorstGapMs()));
}

} // namespace
} // namespace tonalux
