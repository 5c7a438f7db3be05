// The frame cycle fed by the sound card: a real tone through the private
// PulseAudio server, ticks from a real Qt timer.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "capture/Audio.h"
#include "control/AnalysisController.h"
#include "tests/capture/PulseServer.h"

namespace tonalux {
namespace {

struct Stages : Trace, FrequencyReadout, SpectrumWriter, NoteDisplay, PanelStateView, FrameTimer, Messages, Clock {
    QTimer timer;
    std::vector<std::string> readouts;
    std::vector<std::string> messages;
    AnalysisState state = AnalysisState::Idle;
    QElapsedTimer sinceStart;

    void ClearTrace() override {}
    void PlotPoint(int, int, std::uint8_t) override {}
    void ShowFrequency(const std::string& text) override { readouts.push_back(text); }
    void WriteSpectrum(int, int, const double*) override {}
    void ShowNote(double) override {}
    void ShowAnalysisState(AnalysisState s) override { state = s; }
    void StartTimer(int periodMs) override { timer.start(periodMs); }
    void StopTimer() override { timer.stop(); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    double NowMs() const override
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

class LiveAnalysisTest : public ::testing::Test {
protected:
    LiveAnalysisTest()
    {
        stages.timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&stages.timer, &QTimer::timeout, [this] { controller.OnTick(); });
        audio.SetBufferDoneHandler([this] { controller.OnBufferDone(); });
    }
    void SetUp() override { ASSERT_TRUE(UsePulseServer()) << "no test sound server"; }

    // Runs the event loop until `done` or the time is up.
    template <typename Done>
    bool RunUntil(Done done, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return done();
    }

    PanelSettings panel;
    Stages stages;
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
    // never held up by more than a frame's work.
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
    EXPECT_LT(worstGap, 200) << "the event loop was blocked";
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

// Analyse pressed again while the server is still frozen: the window waits a
// bounded time, says so once, and the server is used again once it resumes.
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

    QElapsedTimer timer;
    timer.start();
    controller.Analyse();
    EXPECT_LT(timer.elapsed(), Audio::kStartTimeout.count() + 1000);
    EXPECT_EQ(stages.state, AnalysisState::Idle);
    ASSERT_EQ(stages.messages.size(), 1u);
    EXPECT_EQ(stages.messages[0], kDeviceNotRespondingText);

    frozen.Resume();
    stages.readouts.clear();
    controller.Analyse();
    ASSERT_EQ(stages.state, AnalysisState::Running);
    ASSERT_TRUE(RunUntil([&] { return stages.readouts.size() >= 2; }, 5000));
    controller.Stop();
    EXPECT_NEAR(std::stod(stages.readouts.back()), 442.0, 2.0);
    EXPECT_EQ(stages.messages.size(), 1u);
}

} // namespace
} // namespace tonalux
