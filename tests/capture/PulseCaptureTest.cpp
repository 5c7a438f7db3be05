// Records real sound straight from the private PulseAudio server of the sound
// tests (scripts/pulse-test-server.sh, a ctest fixture) with the sound
// server's own client: tones played into its null sink, heard through its
// default source, and the 660 Hz of its second source, tonalux_sine: what is
// peculiar to this capture (its name on the server, the inputs, no server, a
// frozen one). What every capture does is in AudioTest.cpp and the server
// fault cases. All of it also runs against PipeWire's server
// (scripts/pipewire-sound-tests.sh).

#include "capture/Audio.h"
#include "capture/PulseDriver.h"
#include "capture/WindowCycle.h"
#include "tests/capture/CaptureHelpers.h"
#include "tests/capture/LiveStages.h"
#include "tests/capture/PulseServer.h"
#include "tests/capture/SoundCaptures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace tonalux {
namespace {

constexpr double kTone = 442.0;
constexpr double kSineSourceTone = 660.0; // tonalux_sine, the server's own player
constexpr int kRate = 32768;
constexpr int kSize = 4096;
constexpr double kBinHz = static_cast<double>(kRate) / kSize;

bool Pactl(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{"pactl"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunCommand(command, std::chrono::seconds(10)) == 0;
}

bool Listed(const std::vector<SoundSource>& sources, const std::string& name)
{
    return std::any_of(sources.begin(), sources.end(), [&](const SoundSource& s) { return s.name == name; });
}

// An input that comes and goes while the program runs: the monitor of a null
// sink of its own, `name`.monitor, with a tone played into it. Built from the
// modules PulseAudio and pipewire-pulse both have.
class ExtraInput {
public:
    ExtraInput(const std::string& name, double frequency) : source_(name + ".monitor")
    {
        const std::string text = CommandOutput({"pactl", "load-module", "module-null-sink", "sink_name=" + name});
        module_ = text.substr(0, text.find('\n'));
        if (!module_.empty())
            tone_ = std::make_unique<Tone>(frequency, name);
    }
    ~ExtraInput() { Unload(); }

    ExtraInput(const ExtraInput&) = delete;
    ExtraInput& operator=(const ExtraInput&) = delete;

    const std::string& Source() const { return source_; }
    bool Playing() const { return tone_ && tone_->Playing(); }
    bool Unload()
    {
        const bool done = module_.empty() || Pactl({"unload-module", module_});
        module_.clear();
        tone_.reset();
        return done;
    }

private:
    std::string source_;
    std::string module_;
    std::unique_ptr<Tone> tone_;
};

class PulseCaptureTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UsePulseServer()) << "no test sound server: run scripts/pulse-test-server.sh start ("
                                      << PulseDir() << "/env)";
        auto driver = std::make_unique<PulseDriver>();
        pulse = driver.get();
        capture = std::make_unique<Audio>(messages, std::move(driver));
        ASSERT_TRUE(pulse->ServerAnswers(std::chrono::seconds(10))) << "the test server does not answer";
    }

    bool Start(int rate = kRate, int size = kSize)
    {
        return StartCaptureAndWait(*capture, rate, size, Audio::kStartPatience);
    }

    std::vector<std::uint8_t> Take(int size = kSize, int timeoutMs = 3000)
    {
        return TakeCaptureWindow(*capture, size, timeoutMs);
    }

    // The strongest frequency of the first window that holds sound, passing
    // over the silence before a player gets going on a loaded machine (for
    // at most 3 s) and the window after it, which may hold the onset.
    double HeardHz(int rate = kRate, int size = kSize)
    {
        std::vector<std::uint8_t> window = Take(size);
        QElapsedTimer timer;
        timer.start();
        while (Span(window) < 16 && timer.elapsed() < 3000)
            window = Take(size);
        if (Span(window) < 16)
            return 0.0;
        return StrongestHz(Take(size), rate);
    }

    // Runs the event loop until the capture's input list satisfies `done`.
    template <typename Done>
    bool SourcesUntil(Done done, int timeoutMs = 5000)
    {
        return RunUntil([&] { return done(capture->Sources()); }, timeoutMs);
    }

    MessageRecorder messages;
    std::unique_ptr<Audio> capture;
    PulseDriver* pulse = nullptr; // capture's
};

// Sound settings and mixers show the recording as Tonalux's, with its icon.
TEST_F(PulseCaptureTest, TheRecordingNamesItselfToTheDesktop)
{
    ASSERT_TRUE(Start());
    const std::string outputs = CommandOutput({"pactl", "list", "source-outputs"});
    capture->StopCapture();
    for (const std::string property : {"application.name = \"Tonalux\"",
                                       "application.icon_name = \"arpa.home.tonalux.Tonalux\"",
                                       "application.id = \"arpa.home.tonalux.Tonalux\"",
                                       "media.name = \"Analyse du son\"", "media.role = \"production\""})
        EXPECT_NE(outputs.find(property), std::string::npos) << property << " not in:\n" << outputs;
}

TEST_F(PulseCaptureTest, TheInputsAreTheServersSourcesWithTheirDescriptions)
{
    ASSERT_TRUE(SourcesUntil([](const auto& sources) { return Listed(sources, "tonalux_sine"); }));
    const std::vector<SoundSource> sources = capture->Sources();
    for (const SoundSource& expected : {SoundSource{"tonalux_in", "Tonalux-test-input"},
                                        SoundSource{"tonalux_out.monitor", "Monitor of Tonalux-test-output"},
                                        SoundSource{"tonalux_sine", "Sine source at 660 Hz"}})
        EXPECT_NE(std::find(sources.begin(), sources.end(), expected), sources.end())
            << expected.name << " as \"" << expected.description << "\"";
}

struct SourceCase {
    const char* name;   // test name
    const char* source; // what is chosen; empty for the default
    double heard;       // Hz
    const char* recorded; // the input the run records from
};

void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }

class PulseCaptureSourceTest : public PulseCaptureTest, public testing::WithParamInterface<SourceCase> {};

// The tone played goes to the null sink, which the default source and the
// sink's monitor both hear; the sine source plays its own.
TEST_P(PulseCaptureSourceTest, TheChosenInputIsRecorded)
{
    const SourceCase& test = GetParam();
    Tone tone(kTone);
    ASSERT_TRUE(tone.Playing());
    ASSERT_TRUE(SourcesUntil([](const auto& sources) { return Listed(sources, "tonalux_sine"); }));
    capture->ChooseSource(test.source);
    ASSERT_TRUE(Start());
    EXPECT_EQ(pulse->RecordedSource(), test.recorded);
    EXPECT_NEAR(HeardHz(), test.heard, kBinHz);
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PulseCaptureSourceTest,
    testing::Values(SourceCase{"Default", "", kTone, ""},
                    SourceCase{"SecondSource", "tonalux_sine", kSineSourceTone, "tonalux_sine"},
                    SourceCase{"MonitorOfTheOutput", "tonalux_out.monitor", kTone, "tonalux_out.monitor"},
                    SourceCase{"AbsentInputGivesTheDefaultQuietly", "tonalux_nowhere", kTone, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Choosing another input while recording moves the recording without a
// restart: the windows that follow hold the new input's tone, and none of
// them holds both.
TEST_F(PulseCaptureTest, ChoosingAnotherInputWhileRecordingMovesTheRecording)
{
    Tone tone(kTone);
    ASSERT_TRUE(tone.Playing());
    ASSERT_TRUE(SourcesUntil([](const auto& sources) { return Listed(sources, "tonalux_sine"); }));
    ASSERT_TRUE(Start());
    ASSERT_NEAR(HeardHz(), kTone, kBinHz);

    capture->ChooseSource("tonalux_sine");
    std::vector<double> heard;
    QElapsedTimer timer;
    timer.start();
    const auto settled = [&] {
        return heard.size() >= 3 && std::all_of(heard.end() - 3, heard.end(), [](double hz) {
                   return std::abs(hz - kSineSourceTone) <= kBinHz;
               });
    };
    // The windows keep coming while the new input gets going: a wait for a
    // window as long as the frame cycle allows (a window's duration and its
    // stall margin) would end the analysis (as PulseAudio's sine source,
    // which renders up to two seconds ahead while idle, once made it). The
    // wait is the window's alone, not this test's reading of it.
    const double stallMs = 1000.0 * kSize / kRate + AnalysisController::kStallMarginMs;
    qint64 longestWait = 0;
    while (timer.elapsed() < 8000 && !settled()) {
        QElapsedTimer wait;
        wait.start();
        const std::vector<std::uint8_t> window = Take();
        longestWait = std::max(longestWait, wait.elapsed());
        heard.push_back(StrongestHz(window, kRate));
    }
    EXPECT_LT(longestWait, stallMs) << "the windows stopped while the recording moved";
    ASSERT_GE(heard.size(), 3u);
    EXPECT_NEAR(heard.back(), kSineSourceTone, kBinHz) << "the recording did not move";
    for (const double hz : heard)
        EXPECT_TRUE(std::abs(hz - kTone) <= kBinHz || std::abs(hz - kSineSourceTone) <= kBinHz)
            << hz << " Hz: a window holds sound of both inputs";
    EXPECT_EQ(pulse->RecordedSource(), "tonalux_sine");

    // And back to the default.
    capture->ChooseSource("");
    RunUntil([&] { return pulse->RecordedSource().empty(); }, 3000);
    Take();
    EXPECT_NEAR(StrongestHz(Take(), kRate), kTone, kBinHz);
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
}

// The list follows sources appearing and going while the program runs.
TEST_F(PulseCaptureTest, TheInputListFollowsSourcesAppearingAndGoing)
{
    ASSERT_TRUE(SourcesUntil([](const auto& sources) { return Listed(sources, "tonalux_sine"); }));
    bool told = false;
    capture->SetSourcesHandler([&] { told = true; });
    ExtraInput extra("tonalux_extra", 880.0);
    ASSERT_TRUE(extra.Playing());
    EXPECT_TRUE(RunUntil([&] { return told && Listed(capture->Sources(), extra.Source()); }, 5000))
        << (told ? "not listed" : "the list changed without a word");
    told = false;
    ASSERT_TRUE(extra.Unload());
    EXPECT_TRUE(RunUntil([&] { return told && !Listed(capture->Sources(), extra.Source()); }, 5000));
    EXPECT_TRUE(Listed(capture->Sources(), "tonalux_sine"));
    capture->SetSourcesHandler(nullptr);
}

// The input recorded from goes away: the recording goes on from the default,
// with one message.
TEST_F(PulseCaptureTest, TheChosenInputGoingAwayFallsBackToTheDefaultWithOneMessage)
{
    Tone tone(kTone);
    ASSERT_TRUE(tone.Playing());
    ExtraInput extra("tonalux_extra", 880.0);
    ASSERT_TRUE(extra.Playing());
    ASSERT_TRUE(SourcesUntil([&](const auto& sources) { return Listed(sources, extra.Source()); }));
    capture->ChooseSource(extra.Source());
    ASSERT_TRUE(Start());
    ASSERT_NEAR(HeardHz(), 880.0, kBinHz);

    ASSERT_TRUE(extra.Unload());
    ASSERT_TRUE(RunUntil([&] { return !messages.texts.empty(); }, 5000)) << "no message";
    std::vector<double> heard;
    for (int frame = 0; frame < 6; ++frame)
        heard.push_back(StrongestHz(Take(), kRate));
    EXPECT_NEAR(heard.back(), kTone, kBinHz) << "the recording did not go on from the default";
    EXPECT_EQ(pulse->RecordedSource(), "");
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], kSourceGoneText);
}

TEST_F(PulseCaptureTest, NoServerGivesOneMessageAtOnceAndTheNextStartFindsIt)
{
    const std::string server = std::getenv("PULSE_SERVER");
    setenv("PULSE_SERVER", "unix:/nonexistent/tonalux/native", 1);
    MessageRecorder told;
    {
        QElapsedTimer timer;
        timer.start();
        auto lostServer = std::make_unique<PulseDriver>();
        PulseDriver& lostDriver = *lostServer;
        Audio lost(told, std::move(lostServer));
        EXPECT_FALSE(lostDriver.ServerAnswers(Audio::kStartPatience));
        EXPECT_LT(timer.elapsed(), Audio::kStartPatience.count() / 2) << "no refusal, a wait";
        EXPECT_TRUE(lost.Sources().empty());

        timer.start();
        const bool started = StartCaptureAndWait(lost, kRate, kSize, Audio::kStartPatience);
        const qint64 elapsed = timer.elapsed();
        setenv("PULSE_SERVER", server.c_str(), 1);
        EXPECT_FALSE(started);
        EXPECT_LT(elapsed, Audio::kStartPatience.count() / 2);
        ASSERT_EQ(told.texts.size(), 1u);
        EXPECT_FALSE(told.texts[0].empty());
        EXPECT_NE(told.texts[0], kDeviceNotRespondingText);
        EXPECT_FALSE(lost.BufferDone());
        lost.StopCapture(); // after a failed start: silent
        EXPECT_EQ(told.texts.size(), 1u);

        // The server is found again by the next start.
        Tone tone(kTone);
        ASSERT_TRUE(tone.Playing());
        ASSERT_TRUE(StartCaptureAndWait(lost, kRate, kSize, Audio::kStartPatience));
        TakeCaptureWindow(lost, kSize);
        EXPECT_NEAR(StrongestHz(TakeCaptureWindow(lost, kSize), kRate), kTone, kBinHz);
    }
    EXPECT_EQ(told.texts.size(), 1u);
}

// The main loop returns when its wait fails: here poll() refuses while the
// process may open no descriptor at all. The loop runs again, and the next
// start records at once instead of waiting out its patience.
TEST_F(PulseCaptureTest, AMainLoopWhoseWaitFailedRunsAgain)
{
    Tone tone(kTone);
    ASSERT_TRUE(tone.Playing());
    // A source that comes and goes wakes the loop, whose next wait poll()
    // then refuses. The command is started before the limit, which it would
    // inherit.
    Child wake({"/bin/sh", "-c",
                "sleep 0.2; m=$(pactl load-module module-null-sink sink_name=tonalux_wake); pactl unload-module $m"});
    ASSERT_TRUE(wake.Started());
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit none = saved;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    ASSERT_EQ(wake.Wait(std::chrono::seconds(10)), 0);
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(Start()) << (messages.texts.empty() ? std::string() : messages.texts.back());
    EXPECT_LT(timer.elapsed(), (Audio::kStartWait + kBusyMachineMargin).count());
    EXPECT_NEAR(HeardHz(), kTone, kBinHz);
    EXPECT_TRUE(messages.texts.empty());
}

// A frozen server answers nothing: what the window asks of the input list
// while it is frozen returns at once, and at the program's start a frozen
// server is given up on after the wait given. (Starts, stops and the end of a
// capture on a frozen server are among the server fault cases.)
TEST_F(PulseCaptureTest, AFrozenServerHoldsUpNeitherTheListNorTheStartOfTheProgram)
{
    ASSERT_TRUE(SourcesUntil([](const auto& sources) { return Listed(sources, "tonalux_sine"); }));
    FrozenServer frozen;
    ASSERT_TRUE(frozen.Frozen());
    EventLoopProbe probe;
    QElapsedTimer timer;
    timer.start();
    capture->ChooseSource("tonalux_sine");
    EXPECT_TRUE(Listed(capture->Sources(), "tonalux_sine"));
    capture->ChooseSource("");
    EXPECT_LT(timer.elapsed(), 500);

    timer.start();
    auto lateServer = std::make_unique<PulseDriver>();
    PulseDriver& lateDriver = *lateServer;
    Audio late(messages, std::move(lateServer));
    EXPECT_FALSE(lateDriver.ServerAnswers(std::chrono::milliseconds(500)));
    EXPECT_LT(timer.elapsed(), 500 + kBusyMachineMargin.count());
    EXPECT_TRUE(late.Sources().empty());
    RunUntil([] { return false; }, 200);
    EXPECT_LT(probe.WorstGapMs(), 500 + kBusyMachineMargin.count());
    EXPECT_TRUE(messages.texts.empty());
}

// Between the blocks that hand windows over the recording thread listens to
// no server: a request of the window while it waits (a stop and a new start,
// the end of the capture) must still be sent at once, not when the next
// window is due. Windows of 8 s make that wait long enough to tell.
TEST_F(PulseCaptureTest, RequestsAreSentAtOnceWhileTheRecordingWaitsForItsWindow)
{
    constexpr int kSlowRate = 4096;
    constexpr int kLongSize = 32768; // 8 s
    const auto soundFlows = [&] { RunUntil([] { return false; }, 1000); };
    Tone tone(kTone);
    ASSERT_TRUE(tone.Playing());
    ASSERT_TRUE(Start(kSlowRate, kLongSize));
    soundFlows();

    QElapsedTimer timer;
    timer.start();
    capture->StopCapture();
    ASSERT_TRUE(capture->StartCapture(kSlowRate, kLongSize));
    EXPECT_TRUE(RunUntil([&] { return !capture->Starting(); }, 10000));
    EXPECT_LT(timer.elapsed(), kBusyMachineMargin.count()) << "the new start waited for the old run's window";
    EXPECT_TRUE(messages.texts.empty());
    soundFlows();

    timer.start();
    capture.reset();
    EXPECT_LT(timer.elapsed(), kBusyMachineMargin.count()) << "the end waited for the run's window";
}

// Times the recording thread has waited so far: its voluntary switches,
// found by its name; -1 when there is no such thread.
long RecordingThreadWaits()
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (!std::getline(comm, name) || name != "tonalux-pulse")
            continue;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line))
            if (line.starts_with("voluntary_ctxt_switches:"))
                return std::strtol(line.c_str() + 24, nullptr, 10);
    }
    return -1;
}

// The test server's source hands sound over every 5 ms, a sixth of a block of
// these windows, and some milliseconds later than the rate says: the
// recording thread still waits about once a window (for the block that hands
// it over, a little later than that block is due by the rate, as late as the
// server has been), not once a block or a piece, nor twice a window (once at
// the block's due time, then again for the server), and the windows come
// whole and on time. PipeWire's server stops handing sound over to a client
// that leaves it unread that long, so there the thread listens to the server
// at every wait, and wakes for each piece.
TEST_F(PulseCaptureTest, SoundInPiecesShorterThanABlockWakesTheRecordingAboutOnceAWindow)
{
    const bool paced = !ServerIsPipeWire();
    Tone tone(kTone);
    ASSERT_TRUE(tone.Playing());
    ASSERT_TRUE(Start());
    Take(); // the start's own requests and answers
    const long before = RecordingThreadWaits();
    ASSERT_GE(before, 0) << "no recording thread named tonalux-pulse";
    constexpr int kWindows = 16;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kWindows; ++i)
        ASSERT_EQ(Take().size(), static_cast<std::size_t>(kSize)) << "window " << i;
    const double seconds = timer.elapsed() / 1000.0;
    const long waits = RecordingThreadWaits() - before;
    const double windowsPerSecond = static_cast<double>(kRate) / kSize;
    const double blocksPerSecond = static_cast<double>(kRate) / WindowCycle::BlockFrames(kRate, kSize);
    // A busy machine only makes the thread wait less often; half a wait more
    // a window leaves room for a server later with some blocks than with
    // those before them, and for the window's requests and the server's
    // notices, and stays below the two a window of waits that end at the
    // rate's due time (measured: 1.7 a window; now 1.1).
    if (paced)
        EXPECT_LE(waits, 1.5 * windowsPerSecond * seconds)
            << waits << " waits in " << seconds << " s, " << windowsPerSecond << " windows and " << blocksPerSecond
            << " blocks a second";
    else
        EXPECT_GT(waits, 2.0 * windowsPerSecond * seconds) << "paced on PipeWire: " << waits << " waits in " << seconds << " s";
    EXPECT_GT(waits, 0);
    EXPECT_NEAR(StrongestHz(Take(), kRate), kTone, kBinHz);
}

} // namespace
} // namespace tonalux
