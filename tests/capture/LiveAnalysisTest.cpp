// The frame cycle fed by the sound card: a real tone through the private
// PulseAudio server, ticks from a real Qt timer.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "control/AnalysisController.h"
#include "tests/capture/LiveStages.h"
#include "tests/capture/PulseServer.h"
#include "tests/capture/SoundCaptures.h"

namespace tonalux {
namespace {

class LiveAnalysisTest : public testing::TestWithParam<SoundCapture> {
protected:
    LiveAnalysisTest()
    {
        QObject::connect(&stages.timer, &QTimer::timeout, [this] { controller.OnTick(); });
        capture.SetBufferDoneHandler([this] { controller.OnBufferDone(); });
    }
    void SetUp() override { ASSERT_TRUE(UsePulseServer()) << "no test sound server"; }

    PanelSettings panel;
    LiveStages stages;
    // Made the way this case's parameter makes it.
    std::unique_ptr<Capture> made = GetParam().make(stages, GetParam().startPatience);
    Capture& capture = *made;
    AnalysisController controller{{panel, capture, stages, stages, stages, stages, stages, stages, stages, stages}};
};

TEST_P(LiveAnalysisTest, ATone442ReadsAs442Hz)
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

TEST_P(LiveAnalysisTest, OneSecondWindowsKeepTheEventLoopFree)
{
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    panel.SampleRateExp = 12; // 4096 Hz, 4096 points: one window a second
    // A window comes within its duration and the stall margin, or the run
    // ends; the first after the start, which may take the capture's patience.
    const auto stall = StallTime(panel.SampleRate(), panel.WindowSize());
    const auto why = [&] {
        return "state " + std::to_string(static_cast<int>(stages.state)) + ", "
            + std::to_string(WindowsDropped(capture)) + " windows dropped, "
            + (stages.messages.empty() ? std::string("no message") : stages.messages.back());
    };
    controller.Analyse();
    ASSERT_TRUE(RunUntil([&] { return !stages.readouts.empty() || stages.state == AnalysisState::Idle; },
                         static_cast<int>((GetParam().startPatience + stall + kBusyMachineMargin).count()))
                && !stages.readouts.empty())
        << why();
    // While the next window fills, other events keep flowing: a 10 ms timer
    // fires again and again between two frames. Waiting for the window would
    // hold the loop for the whole second, and Qt folds the timer's missed
    // firings into one: it would fire once or twice between the frames. A
    // loaded machine delays the firings (9 in the second under a load of 28
    // on two cores), but the timer still fires more often than that.
    int fired = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { ++fired; });
    const std::size_t first = stages.readouts.size();
    probe.start(10);
    ASSERT_TRUE(RunUntil([&] { return stages.readouts.size() >= first + 1 || stages.state == AnalysisState::Idle; },
                         static_cast<int>((stall + kBusyMachineMargin).count()))
                && stages.readouts.size() >= first + 1)
        << why();
    probe.stop();
    controller.Stop();
    EXPECT_GE(fired, 3) << "the event loop was blocked while the window filled";
    EXPECT_NEAR(std::stod(stages.readouts.back()), 442.0, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Captures, LiveAnalysisTest, testing::ValuesIn(SoundCaptures()),
                         [](const auto& info) { return SoundCaptureName(info.param); });

} // namespace
} // namespace tonalux
