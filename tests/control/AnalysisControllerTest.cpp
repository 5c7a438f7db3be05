#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "control/AnalysisController.h"
#include "control/SyntheticTone.h"

// GCC cannot see that the replaced operator new below pairs with free().
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts heap allocations while a frame runs: a frame must allocate nothing.
namespace {
std::atomic<bool> countAllocations{false};
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    if (countAllocations)
        ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tonalux {
namespace {

// Every stage a frame drives, writing what it was asked into one log.
struct Recorder : Trace, FrequencyReadout, SpectrumWriter, NoteDisplay, PanelStateView, FrameTimer, Messages, Clock {
    std::vector<std::string> log;
    bool logging = true;
    int points = 0;
    int exports = 0;
    int timerPeriod = 0;
    bool timerOn = false;
    std::string frequency;
    double noteF = -1.0;
    double now = 0.0;
    std::vector<std::string> messages;
    AnalysisState shownState = AnalysisState::Idle;
    std::function<void()> duringNote;

    void Log(const char* what)
    {
        if (logging)
            log.emplace_back(what);
    }
    void ClearTrace() override { Log("clear"); }
    void PlotPoint(int, int, std::uint8_t) override { ++points; }
    void ShowFrequency(const std::string& text) override
    {
        frequency = text;
        Log("readout");
    }
    void WriteSpectrum(int, int, const double*) override
    {
        ++exports;
        Log("export");
    }
    void ShowNote(double f) override
    {
        noteF = f;
        Log("note");
        if (duringNote)
            duringNote();
    }
    void ShowAnalysisState(AnalysisState state) override { shownState = state; }
    void StartTimer(int periodMs) override
    {
        timerPeriod = periodMs;
        timerOn = true;
    }
    void StopTimer() override { timerOn = false; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    double NowMs() const override { return now; }
};

// A synthetic source that also logs when its window is taken.
struct LoggingTone : SyntheticTone {
    Recorder* recorder = nullptr;
    int stops = 0;
    void NextBuffer(std::uint8_t* samples) override
    {
        recorder->Log("buffer");
        SyntheticTone::NextBuffer(samples);
    }
    void StopCapture() override
    {
        ++stops;
        starting = false;
        SyntheticTone::StopCapture();
    }

    // A device slow to start: StartCapture returns true while it is still
    // starting, and the start ends later.
    bool starting = false;
    bool Starting() const override { return starting; }
    void EndStart(bool started)
    {
        starting = false;
        if (!started)
            SyntheticTone::StopCapture();
        NotifyStartDone(started);
    }
};

class AnalysisControllerTest : public ::testing::Test {
protected:
    AnalysisControllerTest()
    {
        tone_.recorder = &r_;
        tone_.SetBufferDoneHandler([this] { controller_.OnBufferDone(); });
    }

    PanelSettings panel_;
    Recorder r_;
    LoggingTone tone_;
    AnalysisController controller_{{panel_, tone_, r_, r_, r_, r_, r_, r_, r_, r_}};
};

TEST_F(AnalysisControllerTest, DesignExampleEndToEnd)
{
    controller_.Analyse();
    ASSERT_EQ(controller_.State(), AnalysisState::Running);
    EXPECT_EQ(tone_.Rate(), 32768);
    EXPECT_EQ(tone_.BufferSize(), 4096);
    EXPECT_EQ(r_.timerPeriod, 1);
    EXPECT_TRUE(r_.timerOn);
    EXPECT_EQ(r_.shownState, AnalysisState::Running);

    controller_.OnTick();
    EXPECT_EQ(r_.frequency, "442 Hz");
    EXPECT_NEAR(r_.noteF, 442.0, 0.01);
    EXPECT_EQ(r_.points, 4096);
    const auto& samples = controller_.Samples();
    EXPECT_EQ(samples[0], 228); // 128 + 100·cos(0)
}

TEST_F(AnalysisControllerTest, FrameRunsItsStagesInOrderAndTwoSavesMakeOneExport)
{
    controller_.Analyse();
    controller_.Save();
    controller_.Save();
    controller_.OnTick();
    controller_.OnTick();
    const std::vector<std::string> expected{"buffer", "clear", "readout", "export", "note",
                                            "buffer", "clear", "readout", "note"};
    EXPECT_EQ(r_.log, expected);
    EXPECT_EQ(r_.exports, 1);
}

TEST_F(AnalysisControllerTest, StopReturnsToIdleAndTicksAfterItDoNothing)
{
    controller_.Analyse();
    controller_.OnTick();
    controller_.Stop();
    EXPECT_EQ(controller_.State(), AnalysisState::Idle);
    EXPECT_EQ(r_.shownState, AnalysisState::Idle);
    EXPECT_FALSE(r_.timerOn);
    EXPECT_FALSE(tone_.IsOpen());
    const auto framesBefore = tone_.WindowsDelivered();
    controller_.OnTick();
    controller_.OnBufferDone();
    EXPECT_EQ(tone_.WindowsDelivered(), framesBefore);
}

TEST_F(AnalysisControllerTest, HistoryIsKeptAcrossRuns)
{
    panel_.DampingTens = 1; // average of 10
    controller_.Analyse();
    for (int k = 0; k < 10; ++k)
        controller_.OnTick();
    EXPECT_NEAR(r_.noteF, 442.0, 0.01);
    controller_.Stop();
    controller_.Analyse();
    controller_.OnTick();
    // Averaged with the nine estimates of the previous run, not with zeros.
    EXPECT_NEAR(r_.noteF, 442.0, 0.05);
}

TEST_F(AnalysisControllerTest, TicksWaitingForAWindowMergeIntoOneFrameAndRestTheTimer)
{
    controller_.Analyse();
    tone_.SetDelivering(false);
    r_.now = 100.0;
    for (int k = 0; k < 5; ++k)
        controller_.OnTick();
    EXPECT_EQ(tone_.WindowsDelivered(), 0);
    // Resting until the stall deadline: 125 ms window + 2 s after the start.
    EXPECT_TRUE(r_.timerOn);
    EXPECT_EQ(r_.timerPeriod, 2125 - 100 + 1);
    tone_.SetDelivering(true); // the capture's notification runs the due frame
    EXPECT_EQ(tone_.WindowsDelivered(), 1);
    EXPECT_EQ(r_.timerPeriod, 1); // ticking at the refresh period again
    controller_.OnBufferDone(); // no tick due: no frame
    EXPECT_EQ(tone_.WindowsDelivered(), 1);
}

// After a frame that waited for its window, while the next window is not
// there yet, the timer rests instead of ticking for nothing: the window's
// arrival is the tick once the refresh period has passed since the frame,
// and before that the timer ticks when the rest of the period is over.
TEST_F(AnalysisControllerTest, AfterAFrameTheTimerRestsUntilTheNextWindow)
{
    panel_.RefreshIndex = 6; // 500 ms, longer than the 125 ms window
    controller_.Analyse();
    r_.duringNote = [this] { tone_.SetDelivering(false); }; // each frame takes the only window
    controller_.OnTick();
    ASSERT_EQ(tone_.WindowsDelivered(), 1);
    EXPECT_EQ(r_.timerPeriod, 500) << "a frame on a tick leaves the timer ticking";

    r_.now = 500.0;
    controller_.OnTick(); // no window: rest until the stall deadline
    r_.now = 510.0;
    tone_.SetDelivering(true); // the window runs the due frame
    ASSERT_EQ(tone_.WindowsDelivered(), 2);
    EXPECT_EQ(r_.timerPeriod, 125 + 2000 + 1) << "resting, not ticking every 500 ms";

    r_.now = 700.0;
    tone_.SetDelivering(true); // a window before the tick would have fallen due
    EXPECT_EQ(tone_.WindowsDelivered(), 2);
    EXPECT_EQ(r_.timerPeriod, 1010 - 700);
    r_.now = 1010.0;
    controller_.OnTick();
    ASSERT_EQ(tone_.WindowsDelivered(), 3);
    EXPECT_EQ(r_.timerPeriod, 125 + 2000 + 1);

    r_.now = 1600.0;
    tone_.SetDelivering(true); // a window after it: the frame runs at once
    EXPECT_EQ(tone_.WindowsDelivered(), 4);

    r_.duringNote = nullptr;
    r_.now = 2200.0;
    tone_.SetDelivering(true);
    EXPECT_EQ(tone_.WindowsDelivered(), 5);
    EXPECT_EQ(r_.timerPeriod, 500) << "the next window is there: ticking at the refresh period again";

    // Resting, a capture that stops delivering still ends the run.
    r_.duringNote = [this] { tone_.SetDelivering(false); };
    r_.now = 2700.0;
    controller_.OnTick();
    r_.now = 3200.0;
    controller_.OnTick();
    r_.now = 3300.0;
    tone_.SetDelivering(true);
    ASSERT_EQ(tone_.WindowsDelivered(), 7);
    ASSERT_EQ(r_.timerPeriod, 125 + 2000 + 1);
    r_.now = 3300.0 + 125 + 2000 + 1;
    controller_.OnTick();
    EXPECT_EQ(controller_.State(), AnalysisState::Idle);
    ASSERT_EQ(r_.messages.size(), 1u);
    EXPECT_EQ(r_.messages[0], kCaptureStalledText);
}

TEST_F(AnalysisControllerTest, ATickDuringAFrameDoesNotStartAnother)
{
    controller_.Analyse();
    int nested = 0;
    r_.duringNote = [&] {
        // A view that lets events run (a message box) while the frame is on.
        controller_.OnTick();
        controller_.OnBufferDone();
        ++nested;
    };
    controller_.OnTick();
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(tone_.WindowsDelivered(), 1);
    r_.duringNote = nullptr;
    controller_.OnBufferDone(); // the merged tick follows once the frame ended
    EXPECT_EQ(tone_.WindowsDelivered(), 2);
}

TEST_F(AnalysisControllerTest, FailedStartStaysIdleAndReleasesTheDevice)
{
    tone_.SetFailStart(true);
    controller_.Analyse();
    EXPECT_EQ(controller_.State(), AnalysisState::Idle);
    EXPECT_EQ(r_.shownState, AnalysisState::Idle);
    EXPECT_FALSE(r_.timerOn);
    EXPECT_EQ(tone_.stops, 1);
    controller_.OnTick();
    EXPECT_EQ(tone_.WindowsDelivered(), 0);

    tone_.SetFailStart(false);
    controller_.Analyse();
    EXPECT_EQ(controller_.State(), AnalysisState::Running);
}

// A device that takes its time to start is waited for, however long, without
// the message of a device that stopped delivering; the run then goes on, or
// ends quietly when the start failed (the capture has told the user why).
TEST_F(AnalysisControllerTest, ASlowStartIsWaitedForAndItsEndDecidesTheRun)
{
    for (const bool started : {true, false}) {
        SCOPED_TRACE(started ? "start succeeds" : "start fails");
        r_.messages.clear();
        const long windowsBefore = tone_.WindowsDelivered();
        const int stopsBefore = tone_.stops;
        tone_.SetDelivering(false);
        controller_.Analyse();
        tone_.starting = true;
        ASSERT_EQ(controller_.State(), AnalysisState::Running);
        // Ticks keep falling due long past the stall margin.
        for (int tick = 0; tick < 10; ++tick) {
            r_.now += 1500.0;
            controller_.OnTick();
        }
        EXPECT_EQ(controller_.State(), AnalysisState::Running);
        EXPECT_TRUE(r_.messages.empty());
        EXPECT_EQ(tone_.WindowsDelivered(), windowsBefore);

        r_.now += 1500.0;
        tone_.EndStart(started);
        if (started) {
            // The stall margin counts from the end of the start, not from
            // the last tick before it.
            r_.now += 2000.0;
            controller_.OnTick();
            EXPECT_EQ(controller_.State(), AnalysisState::Running);
            // The first window runs the due frame.
            tone_.SetDelivering(true);
            EXPECT_EQ(tone_.WindowsDelivered(), windowsBefore + 1);
            controller_.Stop();
        } else {
            EXPECT_EQ(controller_.State(), AnalysisState::Idle);
            EXPECT_EQ(r_.shownState, AnalysisState::Idle);
            EXPECT_FALSE(r_.timerOn);
            EXPECT_EQ(tone_.stops, stopsBefore + 1) << "the device is released once";
            EXPECT_EQ(tone_.WindowsDelivered(), windowsBefore);
        }
        EXPECT_TRUE(r_.messages.empty());
    }
}

TEST_F(AnalysisControllerTest, ACaptureThatStopsDeliveringEndsTheRunWithAMessage)
{
    panel_.WindowExp = 12;
    panel_.SampleRateExp = 12; // one-second windows
    controller_.Analyse();
    controller_.OnTick();
    ASSERT_EQ(tone_.WindowsDelivered(), 1);
    tone_.SetDelivering(false);
    r_.now = 2999.0; // window 1000 ms + 2000 ms margin not yet passed
    controller_.OnTick();
    EXPECT_EQ(controller_.State(), AnalysisState::Running);
    EXPECT_TRUE(r_.messages.empty());
    r_.now = 3001.0;
    controller_.OnTick();
    EXPECT_EQ(controller_.State(), AnalysisState::Idle);
    EXPECT_FALSE(r_.timerOn);
    EXPECT_FALSE(tone_.IsOpen());
    ASSERT_EQ(r_.messages.size(), 1u);
    EXPECT_EQ(r_.messages[0], kCaptureStalledText);
}

TEST_F(AnalysisControllerTest, AnalyseFixesRateAndSizeForTheRun)
{
    panel_.SampleRateExp = 12;
    panel_.WindowExp = 8;
    controller_.Analyse();
    EXPECT_EQ(controller_.SampleRate(), 4096);
    EXPECT_EQ(controller_.WindowSize(), 256);
    panel_.WindowExp = 12; // the panel is locked while running; the run keeps its size anyway
    controller_.OnTick();
    EXPECT_EQ(r_.points, 256);
}

// The run makes the factors of its size before any frame. The table is the
// program's, shared by every test in a process, so the check runs in a
// process started afresh (the "threadsafe" style runs the test again in a new
// process) where nothing has used the transform yet.
TEST_F(AnalysisControllerTest, AnalyseMakesTheTransformFactorsBeforeTheFirstFrame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int before = detail::ProgramFactors().Prepared();
            panel_.WindowExp = 11;
            controller_.Analyse();
            const int after = detail::ProgramFactors().Prepared();
            std::fprintf(stderr, "prepared %d before, %d after, %d points drawn\n", before, after, r_.points);
            std::_Exit(before < 2048 && after == 2048 && r_.points == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "prepared 1 before, 2048 after, 0 points drawn");
}

// The colour mode is read by the note display each frame (NotePresenterTest).
TEST_F(AnalysisControllerTest, CorrectionIsReadEveryFrame)
{
    controller_.Analyse();
    controller_.OnTick();
    panel_.CorrectionText = "0.5";
    controller_.OnTick();
    EXPECT_NEAR(r_.noteF, 221.0, 0.01);
}

TEST_F(AnalysisControllerTest, AFrameAllocatesNothingInEitherReading)
{
    controller_.Analyse();
    controller_.Save();
    r_.logging = false;
    controller_.OnTick(); // first frame warms everything up
    long frames = 1;
    for (const bool fundamental : {false, true}) {
        SCOPED_TRACE(fundamental ? "fundamental" : "strongest peak");
        panel_.Fundamental = fundamental;
        controller_.Save();
        allocations = 0;
        countAllocations = true;
        for (int k = 0; k < 20; ++k)
            controller_.OnTick();
        countAllocations = false;
        frames += 20;
        EXPECT_EQ(allocations, 0);
        EXPECT_EQ(tone_.WindowsDelivered(), frames);
        EXPECT_EQ(r_.frequency, "442 Hz");
    }
}

TEST_F(AnalysisControllerTest, TheReadingIsReadEveryFrame)
{
    // A 442 Hz tone under a band that ends at 256 Hz: the strongest bin in
    // the band is noise, the fundamental reading finds the largest whole
    // fraction of the tone inside the band, 221 Hz.
    panel_.MaxFreqExp = 8;
    controller_.Analyse();
    controller_.OnTick();
    const std::string peak = r_.frequency;
    EXPECT_NE(peak, "221 Hz");
    panel_.Fundamental = true;
    controller_.OnTick();
    EXPECT_EQ(r_.frequency, "221 Hz");
    panel_.Fundamental = false;
    controller_.OnTick();
    EXPECT_EQ(r_.frequency, peak);
}


// The hold and the gate: frames a window apart (125 ms) of a 442 Hz tone,
// then of silence or of a quiet tone. With the hold, the last note stays
// until that long after the last window that gave an estimate, then the
// readouts show none until one comes again; without it the note stays.
struct HoldCase {
    const char* name;
    bool held;
    double holdSeconds;
    bool gated;
    double gateDb;
    double quietAmplitude; // in 8-bit steps: 0 is silence, 1 is -42 dBFS
    int heldFrames;        // quiet frames that still show the note; -1: all
};
void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }

class HoldTest : public ::testing::TestWithParam<HoldCase> {
protected:
    HoldTest()
    {
        const HoldCase& c = GetParam();
        reading_.Held = c.held;
        reading_.HoldSeconds = c.holdSeconds;
        reading_.Gated = c.gated;
        reading_.GateDb = c.gateDb;
    }
    PanelSettings panel_;
    Recorder r_;
    SyntheticTone tone_;
    ReadingChoices reading_;
    AnalysisController controller_{{panel_, tone_, r_, r_, r_, r_, r_, r_, r_, r_, reading_}};
};

TEST_P(HoldTest, TheNoteStaysForTheHoldThenNoneIsShown)
{
    const HoldCase& c = GetParam();
    controller_.Analyse();
    for (int k = 0; k < 3; ++k) {
        r_.now += 125.0;
        controller_.OnTick();
    }
    ASSERT_EQ(r_.frequency, "442 Hz");
    ASSERT_NEAR(r_.noteF, 442.0, 0.01);
    tone_.SetAmplitude(c.quietAmplitude);
    for (int k = 1; k <= 24; ++k) {
        r_.now += 125.0;
        controller_.OnTick();
        const bool shown = c.heldFrames < 0 || k <= c.heldFrames;
        SCOPED_TRACE("quiet frame " + std::to_string(k));
        EXPECT_EQ(r_.frequency, shown ? "442 Hz" : "--- Hz");
        if (shown)
            EXPECT_NEAR(r_.noteF, 442.0, 0.01);
        else
            EXPECT_EQ(r_.noteF, 0.0);
    }
    // Sound again: its note at once.
    tone_.SetAmplitude(100.0);
    r_.now += 125.0;
    controller_.OnTick();
    EXPECT_EQ(r_.frequency, "442 Hz");
    EXPECT_NEAR(r_.noteF, 442.0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Table, HoldTest,
    ::testing::Values(
        HoldCase{"NoHoldKeepsTheNote", false, 0.0, false, 0.0, 0.0, -1},
        // 0.5 s: the fourth quiet frame is 500 ms after the last sound.
        HoldCase{"HalfASecond", true, 0.5, false, 0.0, 0.0, 3},
        HoldCase{"JustUnderTwoFrames", true, 0.249, false, 0.0, 0.0, 1},
        HoldCase{"TwoSeconds", true, 2.0, false, 0.0, 0.0, 15},
        // A quiet tone has a note of its own, unless the gate is above it.
        HoldCase{"QuietToneWithoutGate", true, 0.5, false, 0.0, 1.0, -1},
        HoldCase{"QuietToneUnderTheGate", true, 0.5, true, -30.0, 1.0, 3},
        HoldCase{"QuietToneOverTheGate", true, 0.5, true, -50.0, 1.0, -1},
        HoldCase{"GateWithoutHoldKeepsTheNote", false, 0.0, true, -30.0, 1.0, -1}),
    [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tonalux
