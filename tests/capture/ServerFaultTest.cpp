// A sound server that fails under a recording: killed outright, as a crash
// does, or frozen, as a hung server or a machine that holds it up does. Each
// capture that records from a server (SoundCaptures.h) goes through the same
// cases, with the real frame cycle, against the private PulseAudio server of
// the sound tests.
//
// TONALUX_STRESS_CYCLES sets the number of kill and restart cycles (3 by
// default; scripts/sound-stress.sh runs 50). Each case prints what happened
// on lines starting with "stress:".

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "capture/Audio.h"
#include "control/AnalysisController.h"
#include "tests/capture/LiveStages.h"
#include "tests/capture/ProcessFigures.h"
#include "tests/capture/PulseServer.h"
#include "tests/capture/SoundCaptures.h"

namespace tonalux {
namespace {

std::chrono::milliseconds Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// Passes every call on to the capture under test and keeps how long its
// starts and stops held the caller: the window must never wait on a server
// that has gone or hangs.
class TimedCapture final : public Capture {
public:
    explicit TimedCapture(std::unique_ptr<Capture> inner) : inner_(std::move(inner))
    {
        inner_->SetBufferDoneHandler([this] { NotifyBufferDone(); });
        inner_->SetStartHandler([this](bool started) { NotifyStartDone(started); });
    }

    bool StartCapture(int rate, int size) override
    {
        const auto start = std::chrono::steady_clock::now();
        const bool started = inner_->StartCapture(rate, size);
        lastStart = Since(start);
        return started;
    }
    bool Starting() const override { return inner_->Starting(); }
    bool BufferDone() const override { return inner_->BufferDone(); }
    void NextBuffer(std::uint8_t* samples) override { inner_->NextBuffer(samples); }
    void StopCapture() override
    {
        const auto start = std::chrono::steady_clock::now();
        inner_->StopCapture();
        longestStop = std::max(longestStop, Since(start));
    }

    Capture& Inner() { return *inner_; }

    std::chrono::milliseconds lastStart{0};
    std::chrono::milliseconds longestStop{0};

private:
    std::unique_ptr<Capture> inner_;
};

class ServerFaultTest : public testing::TestWithParam<SoundCapture> {
protected:
    ServerFaultTest()
    {
        QObject::connect(&stages.timer, &QTimer::timeout, [this] {
            if (controller)
                controller->OnTick();
        });
    }

    void SetUp() override
    {
        ASSERT_TRUE(UsePulseServer()) << "no test sound server";
        Make();
    }

    void TearDown() override
    {
        if (controller)
            controller->Stop();
    }

    // A fresh capture, made the way this case's parameter makes it, and a
    // frame cycle on it.
    void Make()
    {
        controller.reset();
        capture.reset();
        capture = std::make_unique<TimedCapture>(GetParam().make(stages, GetParam().startPatience));
        capture->SetBufferDoneHandler([this] { controller->OnBufferDone(); });
        controller = std::make_unique<AnalysisController>(
            AnalysisParts{panel, *capture, stages, stages, stages, stages, stages, stages, stages, stages});
    }

    // Analyses until `count` more readouts have come; false when the run
    // ended or they did not come within the time.
    bool ReadMore(std::size_t count, int timeoutMs = 10000)
    {
        const std::size_t target = stages.readouts.size() + count;
        return RunUntil([&] { return stages.readouts.size() >= target || stages.state == AnalysisState::Idle; },
                        timeoutMs)
            && stages.readouts.size() >= target;
    }

    // Plays 442 Hz into the server and analyses it until a later window
    // reads it: the first windows after a restart may hold the start of the
    // tone. The tone plays for as long as `tone` lives.
    void AnalyseTheTone(std::optional<Tone>& tone)
    {
        tone.emplace(442.0);
        ASSERT_TRUE(tone->Playing());
        stages.readouts.clear();
        controller->Analyse();
        ASSERT_EQ(stages.state, AnalysisState::Running);
        ASSERT_TRUE(ReadMore(6));
        EXPECT_NEAR(Hz(stages.readouts.back()), 442.0, 2.0);
    }

    // Reads windows one by one until one reads the 442 Hz tone, at most
    // `count` of them.
    bool ReadsTheToneWithin(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            if (!ReadMore(1))
                return false;
            if (std::abs(Hz(stages.readouts.back()) - 442.0) <= 2.0)
                return true;
        }
        return false;
    }

    long WindowsDropped() const { return tonalux::WindowsDropped(capture->Inner()); }

    PanelSettings panel;
    LiveStages stages;
    std::unique_ptr<TimedCapture> capture;
    std::unique_ptr<AnalysisController> controller;
};

// Analyse a tone, kill the server, see the message and Idle, restart the
// server, and again: each run ends within the stall time, no window comes
// from the dead server, no stop waits on it, the next analysis after the
// restart reads the tone, and nothing grows from one cycle to the next.
TEST_P(ServerFaultTest, AServerKilledMidRunEndsTheRunPromptlyAndItsReturnIsUsed)
{
    const char* setting = std::getenv("TONALUX_STRESS_CYCLES");
    const int cycles = setting && *setting ? std::atoi(setting) : 3;
    ASSERT_GE(cycles, 2);
    const auto stall = StallTime(panel.SampleRate(), panel.WindowSize());
    long firstResident = 0;
    long lastResident = 0;
    HeapKiB firstHeap{};
    HeapKiB lastHeap{};
    int firstFiles = 0;
    int firstThreads = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        QElapsedTimer timer;
        long framesAtKill = 0;
        {
            std::optional<Tone> tone;
            ASSERT_NO_FATAL_FAILURE(AnalyseTheTone(tone));
            framesAtKill = controller->FramesRun();
            timer.start();
            KillServer();
        }
        ASSERT_TRUE(RunUntil([&] { return stages.state == AnalysisState::Idle; },
                             static_cast<int>((stall + 2 * kBusyMachineMargin).count())))
            << "still analysing long after the server was killed";
        const qint64 toIdle = timer.elapsed();
        EXPECT_LT(toIdle, (stall + kBusyMachineMargin).count());
        // What was already recorded may still complete one window; after
        // that nothing more can arrive.
        EXPECT_LE(controller->FramesRun() - framesAtKill, 1) << "windows came from a dead server";
        EXPECT_FALSE(capture->BufferDone());
        EXPECT_EQ(BufferSize(capture->Inner()), 0);
        EXPECT_LT(capture->longestStop, kBusyMachineMargin) << "the stop waited on the dead server";
        ASSERT_EQ(stages.messages.size(), static_cast<std::size_t>(cycle + 1));
        EXPECT_EQ(stages.messages.back(), kCaptureStalledText);

        ASSERT_TRUE(RunServerScript("start"));
        ASSERT_TRUE(UsePulseServer());
        // Compared once the capture has connected again, as it does by
        // itself when it talks to the server.
        if (GetParam().talksToTheServer) {
            EXPECT_TRUE(RunUntil([&] { return !capture->Inner().Sources().empty(); }, 10000))
                << "the capture did not find the server again";
        }
        if (cycle == 0) {
            firstResident = ResidentKiB();
            firstHeap = Heap();
            firstFiles = OpenFiles();
            firstThreads = Threads();
        }
        lastResident = ResidentKiB();
        lastHeap = Heap();
        if (GetParam().talksToTheServer) {
            // Each cycle ends as the first did: nothing of the dead server's
            // run is left, and no connection attempt is under way.
            RunUntil([&] { return Threads() == firstThreads && OpenFiles() == firstFiles; }, 5000);
            EXPECT_EQ(Threads(), firstThreads) << "threads left from the cycle";
            EXPECT_EQ(OpenFiles(), firstFiles) << "files left open by the cycle";
        }
        std::printf("stress: %s cycle %d: read %s, Idle %lld ms after the kill, stop took %lld ms, resident %ld "
                    "KiB (anonymous %ld, files %ld, shared %ld), heap in use %ld KiB of %ld held, %d files open, %d threads, "
                    "%ld windows dropped\n",
                    GetParam().name.c_str(), cycle, stages.readouts.back().c_str(), static_cast<long long>(toIdle),
                    static_cast<long long>(capture->longestStop.count()), lastResident, StatusKiB("RssAnon"),
                    StatusKiB("RssFile"), StatusKiB("RssShmem"), lastHeap.inUse, lastHeap.held, OpenFiles(), Threads(),
                    WindowsDropped());
        std::fflush(stdout);
    }
    // The server is back: the next analysis reads the tone, and the start
    // after a restart shows no message.
    std::optional<Tone> tone;
    ASSERT_NO_FATAL_FAILURE(AnalyseTheTone(tone));
    EXPECT_EQ(stages.messages.size(), static_cast<std::size_t>(cycles));
    controller->Stop();

    // The stream is closed after Stop returns.
    RunUntil([&] { return OpenFiles() <= firstFiles; }, 5000);
    const long resident = ResidentKiB();
    const int files = OpenFiles();
    // Growth a cycle, compared at the same point of each: the server back,
    // nothing recording.
    const auto perCycle = [&](long first, long last) { return static_cast<double>(last - first) / (cycles - 1); };
    std::printf("stress: %s after %d cycles: resident %ld KiB (first cycle %ld, last %ld: %+.2f KiB a cycle), heap "
                "in use %+.2f and held %+.2f KiB a cycle, %d files open (first cycle %d), %d threads (first cycle %d)\n",
                GetParam().name.c_str(), cycles, resident, firstResident, lastResident,
                perCycle(firstResident, lastResident), perCycle(firstHeap.inUse, lastHeap.inUse),
                perCycle(firstHeap.held, lastHeap.held), files, firstFiles, Threads(), firstThreads);
    EXPECT_LE(files, firstFiles + 2) << "file descriptors grow";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || \
    (defined(__has_feature) && (__has_feature(address_sanitizer) || __has_feature(thread_sanitizer)))
    // The sanitizers keep freed memory and access histories aside (clang
    // says so through __has_feature, GCC through its macros): the
    // resident size says nothing here; AddressSanitizer's leak check does the
    // work.
#else
    EXPECT_LE(resident, firstResident + 4096) << "resident memory grows";
#endif
}

// A server that stops answering. Paused for less than the stall margin, again
// and again, it raises no false alarm: the analysis goes on. Frozen for good,
// it ends the run with the message; an analysis started on it goes on without
// holding the window, and ends with one message once the capture's patience
// is over; destroying the capture does not wait on it; and once it resumes it
// serves the next analysis.
TEST_P(ServerFaultTest, AFrozenServerRaisesNoFalseAlarmAndNeverHoldsTheWindow)
{
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    const auto stall = StallTime(panel.SampleRate(), panel.WindowSize());
    const auto window = stall - std::chrono::milliseconds(static_cast<int>(AnalysisController::kStallMarginMs));
    controller->Analyse();
    ASSERT_TRUE(ReadMore(3));

    // Pauses of half the stall margin. The test process may be held up
    // beyond that on a loaded machine, and the pause with it: a pause that
    // lasted the whole stall margin may end the run, and the run is started
    // again; every shorter one must not.
    const auto pause = std::chrono::milliseconds(static_cast<int>(AnalysisController::kStallMarginMs / 2));
    int shortPauses = 0;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("pause " + std::to_string(round));
        QElapsedTimer frozenFor;
        frozenFor.start();
        {
            FrozenServer frozen;
            ASSERT_TRUE(frozen.Frozen());
            RunUntil([] { return false; }, static_cast<int>(pause.count()));
        }
        const qint64 lasted = frozenFor.elapsed();
        if (lasted + window.count() < AnalysisController::kStallMarginMs) {
            ++shortPauses;
            ASSERT_TRUE(ReadMore(3)) << "paused " << lasted << " ms: "
                                     << (stages.messages.empty() ? std::string() : stages.messages.back());
            EXPECT_TRUE(stages.messages.empty()) << "paused " << lasted << " ms: " << stages.messages.front();
        } else if (!ReadMore(3)) {
            ASSERT_EQ(stages.messages.size(), 1u) << "paused " << lasted << " ms";
            EXPECT_EQ(stages.messages[0], kCaptureStalledText);
            stages.messages.clear();
            controller->Analyse();
            ASSERT_TRUE(ReadMore(3));
        }
    }
    ASSERT_GE(shortPauses, 1) << "the machine never let the server pause for less than the stall margin";
    // A window recorded across the server's pause holds the server's own
    // seam (a reading a few hertz off, with nothing lost on the way to the
    // program), and on a loaded machine the server may still be catching up
    // a few windows later; the tone comes back within a few seconds' windows.
    ASSERT_TRUE(ReadMore(3));
    EXPECT_TRUE(ReadsTheToneWithin(24)) << "last read " << stages.readouts.back();
    EXPECT_EQ(stages.state, AnalysisState::Running);
    EXPECT_TRUE(stages.messages.empty()) << stages.messages.front();
    std::printf("stress: %s: server paused 5 times for %lld ms (%d short enough to be waited for): still "
                "analysing, reads %s, %ld windows dropped\n",
                GetParam().name.c_str(), static_cast<long long>(pause.count()), shortPauses,
                stages.readouts.back().c_str(), WindowsDropped());
    std::fflush(stdout);

    FrozenServer frozen;
    ASSERT_TRUE(frozen.Frozen());
    {
        // Frozen for good: the run ends within the stall time, and its stop
        // does not wait on the server.
        QElapsedTimer timer;
        timer.start();
        ASSERT_TRUE(RunUntil([&] { return stages.state == AnalysisState::Idle; },
                             static_cast<int>((stall + 2 * kBusyMachineMargin).count())));
        EXPECT_LT(timer.elapsed(), (stall + kBusyMachineMargin).count());
        ASSERT_EQ(stages.messages.size(), 1u);
        EXPECT_EQ(stages.messages[0], kCaptureStalledText);
        EXPECT_LT(capture->longestStop, kBusyMachineMargin) << "the stop waited on the frozen server";
        EXPECT_FALSE(capture->BufferDone());
        EXPECT_EQ(BufferSize(capture->Inner()), 0);
    }
    {
        // Analyse pressed again while it is still frozen: the start returns
        // with the capture still starting, the window goes on meanwhile, and
        // the run ends with one message once the patience is over.
        stages.messages.clear();
        EventLoopProbe probe;
        QElapsedTimer timer;
        timer.start();
        controller->Analyse();
        EXPECT_LT(capture->lastStart, GetParam().startWait + kBusyMachineMargin);
        EXPECT_TRUE(capture->Starting());
        EXPECT_EQ(stages.state, AnalysisState::Running);
        EXPECT_TRUE(stages.messages.empty());
        const auto patience = GetParam().startPatience;
        ASSERT_TRUE(RunUntil([&] { return stages.state == AnalysisState::Idle; },
                             static_cast<int>((patience + 2 * kBusyMachineMargin).count())));
        EXPECT_GE(timer.elapsed(), patience.count() - 100) << "gave up early";
        ASSERT_EQ(stages.messages.size(), 1u);
        EXPECT_EQ(stages.messages[0], kDeviceNotRespondingText);
        EXPECT_FALSE(capture->Starting());
        EXPECT_FALSE(capture->BufferDone());
        EXPECT_EQ(BufferSize(capture->Inner()), 0);
        // Waiting never held the window for anything like the patience.
        EXPECT_LT(probe.WorstGapMs(), (GetParam().startWait + kBusyMachineMargin).count());
    }
    {
        // Ending the program while the server is frozen, with a close and an
        // abandoned start still on it, waits a bounded time at most.
        QElapsedTimer timer;
        timer.start();
        controller.reset();
        capture.reset();
        EXPECT_LT(timer.elapsed(), (GetParam().exitTimeout + kBusyMachineMargin).count());
    }

    // Awake again, the server serves the next analysis. Just after it
    // resumes, the server is still refilling the player's stream, and the
    // tone it records has seams where the stream ran dry (448 Hz and 447 Hz
    // were read in the fourth window on a loaded machine): two windows in a
    // row must read the tone once it has caught up.
    frozen.Resume();
    Make();
    stages.readouts.clear();
    controller->Analyse();
    ASSERT_EQ(stages.state, AnalysisState::Running);
    const auto readsTheTone = [&] {
        const std::size_t n = stages.readouts.size();
        return n >= 2 && std::abs(Hz(stages.readouts[n - 1]) - 442.0) <= 2.0
            && std::abs(Hz(stages.readouts[n - 2]) - 442.0) <= 2.0;
    };
    EXPECT_TRUE(RunUntil([&] { return readsTheTone() || stages.state != AnalysisState::Running; }, 10000)
                && readsTheTone())
        << stages.readouts.size() << " readouts, the last " << (stages.readouts.empty() ? "" : stages.readouts.back());
    controller->Stop();
    EXPECT_EQ(stages.messages.size(), 1u);
}

// The window's message box: modal, so the event loop runs on under it (the
// frame timer with it) until the user closes it, some seconds later. Each box
// keeps the analysis's state when it was shown.
struct BoxStages : LiveStages {
    static constexpr int kOpenMs = 3000; // longer than the stall time at the defaults

    void ShowMessage(const std::string& text) override
    {
        LiveStages::ShowMessage(text);
        statesShown.push_back(state);
        RunUntil([] { return false; }, kOpenMs);
    }

    std::vector<AnalysisState> statesShown;
};

class OneBoxTest : public testing::TestWithParam<SoundCapture> {
protected:
    static constexpr std::chrono::milliseconds kPatience{4000};

    OneBoxTest()
    {
        QObject::connect(&stages.timer, &QTimer::timeout, [this] {
            if (controller)
                controller->OnTick();
        });
    }

    void SetUp() override
    {
        ASSERT_TRUE(UsePulseServer()) << "no test sound server";
        capture = GetParam().make(stages, kPatience);
        capture->SetBufferDoneHandler([this] { controller->OnBufferDone(); });
        controller = std::make_unique<AnalysisController>(
            AnalysisParts{panel, *capture, stages, stages, stages, stages, stages, stages, stages, stages});
    }

    void TearDown() override
    {
        if (controller)
            controller->Stop();
    }

    // Runs the event loop until the run has ended and every box shown has
    // been closed, and a box's time more.
    void UntilTheEnd()
    {
        RunUntil([&] { return stages.state == AnalysisState::Idle; },
                 static_cast<int>((kPatience + StallTime(panel.SampleRate(), panel.WindowSize()) + 2 * kBusyMachineMargin).count()));
        RunUntil([] { return false; }, BoxStages::kOpenMs + 1000);
    }

    PanelSettings panel;
    BoxStages stages;
    std::unique_ptr<Capture> capture;
    std::unique_ptr<AnalysisController> controller;
};

// "Analyser" on a frozen server: once the start's patience is over, one box
// says the device does not answer, shown once the analysis has stopped; no
// second box claims the recording stalled.
TEST_P(OneBoxTest, AStartOnAFrozenServerShowsOneBoxWithItsTrueReason)
{
    FrozenServer frozen;
    ASSERT_TRUE(frozen.Frozen());
    controller->Analyse();
    UntilTheEnd();
    EXPECT_EQ(stages.state, AnalysisState::Idle);
    ASSERT_EQ(stages.messages.size(), 1u) << stages.messages.back();
    EXPECT_EQ(stages.messages[0], kDeviceNotRespondingText);
    EXPECT_EQ(stages.statesShown[0], AnalysisState::Idle) << "the box was shown with the analysis running";
}

// Another input chosen during a run while the server is frozen: the run
// ends with one box, shown once the analysis has stopped. PortAudio starts
// the run again on the new input, which then does not answer; the sound
// server's client moves the recording, which then stalls.
TEST_P(OneBoxTest, AnInputChosenWhileTheServerIsFrozenEndsTheRunWithOneBox)
{
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    controller->Analyse();
    ASSERT_TRUE(RunUntil([&] { return stages.readouts.size() >= 2 || stages.state == AnalysisState::Idle; }, 20000));
    ASSERT_EQ(stages.state, AnalysisState::Running);
    FrozenServer frozen;
    ASSERT_TRUE(frozen.Frozen());
    capture->ChooseSource("tonalux_sine");
    UntilTheEnd();
    EXPECT_EQ(stages.state, AnalysisState::Idle);
    ASSERT_EQ(stages.messages.size(), 1u) << stages.messages.back();
    EXPECT_EQ(stages.messages[0], GetParam().talksToTheServer ? kCaptureStalledText : kDeviceNotRespondingText);
    EXPECT_EQ(stages.statesShown[0], AnalysisState::Idle) << "the box was shown with the analysis running";
}

INSTANTIATE_TEST_SUITE_P(Captures, OneBoxTest, testing::ValuesIn(SoundCaptures()),
                         [](const auto& info) { return SoundCaptureName(info.param); });

INSTANTIATE_TEST_SUITE_P(Captures, ServerFaultTest, testing::ValuesIn(SoundCaptures()),
                         [](const auto& info) { return SoundCaptureName(info.param); });

} // namespace
} // namespace tonalux
