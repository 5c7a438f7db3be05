// The frame cycle fed by the sound card: a real tone through the private
// PulseAudio server, ticks from a real Qt timer.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "capture/Audio.h"
#include "control/AnalysisController.h"
#include "tests/capture/LiveStages.h"
#include "tests/capture/PulseServer.h"

namespace tonalux {
namespace {

class LiveAnalysisTest : public ::testing::Test {
protected:
    LiveAnalysisTest()
    {
        QObject::connect(&stages.timer, &QTimer::timeout, [this] { controller.OnTick(); });
        audio.SetBufferDoneHandler([this] { controller.OnBufferDone(); });
    }
    void SetUp() override { ASSERT_TRUE(UsePulseServer()) << "no test sound server"; }

    PanelSettings panel;
    LiveStages stages;
    Audio audio{stages};
    AnalysisController controller{{panel, audio, stages, stages, stages, stages, stages, stages, stages, stages}};
};

TEST_F(LiveAnalysisTest, ATone442ReadsAs442Hz)
{
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    controller.Analyse();
    ASSERT_EQ(stages.state, AnalysisState::Running);
    // The first window is the sound of the first 125 ms; let a few pass.
    ASSERT_TRUE(RunUntil([&] { return stages.readouts.size() >= 4; }, 5000));
    controller.Stop();
    EXPECT_EQ(stages.state, AnalysisState::Idle);
    const std::string& last = stages.readouts.back();
    ASSERT_TRUE(last.ends_with(" Hz")) << last;
    // The server resamples from 44.1 kHz: allow 2 Hz.
    EXPECT_NEAR(std::stod(last), 442.0, 2.0) << last;
    EXPECT_TRUE(stages.messages.empty());
}

TEST_F(LiveAnalysisTest, ServerGoneEndsTheRunWithAMessageAndAnalyseWorksAgain)
{
    {
        Tone tone(442.0);
        ASSERT_TRUE(tone.Playing());
        controller.Analyse();
        ASSERT_TRUE(RunUntil([&] { return !stages.readouts.empty(); }, 5000));
        KillServer();
    }
    QElapsedTimer timer;
    timer.start();
    // 125 ms window + 2 s without sound, checked on every 1 ms tick.
    ASSERT_TRUE(RunUntil([&] { return stages.state == AnalysisState::Idle; }, 5000));
    EXPECT_LT(timer.elapsed(), 4000);
    ASSERT_EQ(stages.messages.size(), 1u);
    EXPECT_EQ(stages.messages[0], kCaptureStalledText);

    ASSERT_TRUE(RunServerScript("start"));
    ASSERT_TRUE(UsePulseServer());
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    stages.readouts.clear();
    controller.Analyse();
    ASSERT_EQ(stages.state, AnalysisState::Running);
    // The first windows after a restart may hold the start of the tone: judge a later one.
    ASSERT_TRUE(RunUntil([&] { return stages.readouts.size() >= 6; }, 5000));
    controller.Stop();
    EXPECT_NEAR(std::stod(stages.readouts.back()), 442.0, 2.0);
}

TEST_F(LiveAnalysisTest, OneSecondWindowsKeepTheEventLoopFree)
{
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    panel.SampleRateExp = 12; // 4096 Hz, 4096 points: one window a second
    controller.Analyse();
    // While the window fills, other events keep flowing: a 10 ms timer is
    // never held up for anything like the second a window takes (waiting for
    // it would hold it that long). A loaded machine delays a timer by a few
    // hundred milliseconds now and then.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, worstGap = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        worstGap = std::max(worstGap, clock.elapsed() - last);
        last = clock.elapsed();
    });
    probe.start(10);
    ASSERT_TRUE(RunUntil([&] { return stages.readouts.size() >= 2; }, 6000));
    controller.Stop();
    EXPECT_LT(worstGap, 600) << "the event loop was blocked";
    EXPECT_NEAR(std::stod(stages.readouts.back()), 442.0, 2.0);
}

// A server that stops answering (frozen, not gone): the run still ends with
// the message, and nothing waits on the frozen server for long.
TEST_F(LiveAnalysisTest, AFrozenServerEndsTheRunWithoutHangingTheWindow)
{
    {
        Tone tone(442.0);
        ASSERT_TRUE(tone.Playing());
        controller.Analyse();
        ASSERT_TRUE(RunUntil([&] { return !stages.readouts.empty(); }, 5000));
        FrozenServer frozen;
        ASSERT_TRUE(frozen.Frozen());
        QElapsedTimer timer;
        timer.start();
        // 125 ms window + 2 s without sound, then the stop.
        ASSERT_TRUE(RunUntil([&] { return stages.state == AnalysisState::Idle; }, 8000));
        EXPECT_LT(timer.elapsed(), 4000);
        ASSERT_EQ(stages.messages.size(), 1u);
        EXPECT_EQ(stages.messages[0], kCaptureStalledText);
    }
    // Awake again, the server serves the next run.
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    stages.readouts.clear();
    controller.Analyse();
    ASSERT_EQ(stages.state, AnalysisState::Running);
    ASSERT_TRUE(RunUntil([&] { return stages.readouts.size() >= 2; }, 5000));
    controller.Stop();
    EXPECT_EQ(stages.messages.size(), 1u);
}

// Analyse pressed again while the server is still frozen: the window goes on
// while the start waits, the run ends with one message once the capture's
// patience is over, and the server is used again once it resumes.
TEST_F(LiveAnalysisTest, AnalyseOnAFrozenServerFailsWithOneMessageAndWorksOnceItResumes)
{
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    controller.Analyse();
    ASSERT_TRUE(RunUntil([&] { return !stages.readouts.empty(); }, 5000));
    FrozenServer frozen;
    ASSERT_TRUE(frozen.Frozen());
    ASSERT_TRUE(RunUntil([&] { return stages.state == AnalysisState::Idle; }, 8000));
    stages.messages.clear();

    EventLoopProbe probe;
    QElapsedTimer timer;
    timer.start();
    controller.Analyse();
    EXPECT_LT(timer.elapsed(), Audio::kStartWait.count() + 1000);
    EXPECT_EQ(stages.state, AnalysisState::Running);
    ASSERT_TRUE(RunUntil([&] { return stages.state == AnalysisState::Idle; }, Audio::kStartPatience.count() + 5000));
    EXPECT_GE(timer.elapsed(), Audio::kStartPatience.count() - 100) << "gave up early";
    ASSERT_EQ(stages.messages.size(), 1u);
    EXPECT_EQ(stages.messages[0], kDeviceNotRespondingText);
    // Waiting never held the window for as long as the start took.
    EXPECT_LT(probe.WorstGapMs(), 1500);

    frozen.Resume();
    stages.readouts.clear();
    controller.Analyse();
    ASSERT_EQ(stages.state, AnalysisState::Running);
    // Just after it resumes, the server is still refilling the player's
    // stream, and the tone it records has seams where the stream ran dry
    // (448 Hz and 447 Hz were read in the fourth window on a loaded machine):
    // two windows in a row must read the tone once it has caught up.
    const auto readsTheTone = [&] {
        const std::size_t n = stages.readouts.size();
        return n >= 2 && std::abs(std::stod(stages.readouts[n - 1]) - 442.0) <= 2.0
            && std::abs(std::stod(stages.readouts[n - 2]) - 442.0) <= 2.0;
    };
    EXPECT_TRUE(RunUntil([&] { return readsTheTone() || stages.state != AnalysisState::Running; }, 8000)
                && readsTheTone())
        << stages.readouts.size() << " readouts, the last " << (stages.readouts.empty() ? "" : stages.readouts.back());
    controller.Stop();
    EXPECT_EQ(stages.messages.size(), 1u);
}

} // namespace
} // namespace tonalux
