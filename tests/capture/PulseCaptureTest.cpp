// Records real sound straight from the private PulseAudio server of the sound
// tests (scripts/pulse-test-server.sh, a ctest fixture) with the sound
// server's own client: tones played into its null sink, heard through its
// default source, and the 660 Hz of its second source, tonalux_sine. All but
// the killed and frozen server cases also run against PipeWire's server
// (scripts/pipewire-test-server.sh).

#include "capture/PulseCapture.h"
#include "tests/capture/CaptureHelpers.h"
#include "tests/capture/LiveStages.h"
#include "tests/capture/PulseServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tonalux {
namespace {

constexpr double kTone = 442.0;
constexpr double kSineSourceTone = 660.0; // tonalux_sine, from the server itself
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
        capture = std::make_unique<PulseCapture>(messages);
        ASSERT_TRUE(capture->ServerAnswers(std::chrono::seconds(10))) << "the test server does not answer";
    }

    bool Start(int rate = kRate, int size = kSize)
    {
        return StartCaptureAndWait(*capture, rate, size, PulseCapture::kStartPatience);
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
    std::unique_ptr<PulseCapture> capture;
};

TEST_F(PulseCaptureTest, FirstWindowArrivesAfterItsDurationAndHoldsTheTone)
{
    Tone tone(kTone);
    ASSERT_TRUE(tone.Playing());

    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(Start());
    const qint64 waited = WaitForCaptureWindow(*capture, 3000);
    ASSERT_GE(waited, 0) << "no window";
    // 4096 samples at 32768 Hz take 125 ms to record: never handed over
    // sooner, and once recording not a second window's time and more late (a
    // loaded machine adds up to about a second).
    EXPECT_GE(timer.elapsed(), 60);
    EXPECT_LE(waited, 2000);
    EXPECT_EQ(capture->BufferSize(), kSize);

    std::vector<std::uint8_t> window(kSize);
    capture->NextBuffer(window.data());
    EXPECT_FALSE(capture->BufferDone()) << "buffer 0 must be queued again, not left done";
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_NEAR(StrongestHz(Take(), kRate), kTone, kBinHz) << "frame " << frame;
    EXPECT_TRUE(messages.texts.empty());

    capture->StopCapture();
    EXPECT_EQ(capture->BufferSize(), 0);
    EXPECT_FALSE(capture->BufferDone());
}

// How far each sample departs from the tone the two before it continue: a
// pure tone of angular step w satisfies x[i] = 2 cos(w) x[i-1] - x[i-2].
double Departure(const std::vector<double>& x, std::size_t i, double twoCos)
{
    return std::abs(x[i] - twoCos * x[i - 1] + x[i - 2]);
}

// Windows taken as soon as they are handed over continue one another: the
// tone runs on across each join as it does within a window, which holds only
// when no sound is lost between them. Most joins, not all: the machine may
// hold the frame up now and then.
TEST_F(PulseCaptureTest, WindowsTakenAsTheyArriveJoinWithoutAGap)
{
    Tone tone(kTone);
    ASSERT_TRUE(tone.Playing());
    ASSERT_TRUE(Start());
    std::vector<std::vector<std::uint8_t>> windows;
    windows.reserve(24);
    capture->SetBufferDoneHandler([&] {
        if (windows.size() < 22 && capture->BufferDone()) {
            windows.emplace_back(kSize);
            capture->NextBuffer(windows.back().data());
        }
    });
    RunUntil([&] { return windows.size() >= 22; }, 15000);
    capture->SetBufferDoneHandler(nullptr);
    ASSERT_EQ(windows.size(), 22u) << "windows did not keep coming";

    const double twoCos = 2 * std::cos(2 * std::numbers::pi * kTone / kRate);
    int joined = 0;
    for (std::size_t w = 3; w < windows.size(); ++w) {
        std::vector<double> x;
        for (const auto* window : {&windows[w - 1], &windows[w]})
            for (const std::uint8_t sample : *window)
                x.push_back(sample - 128.0);
        ASSERT_GT(Span(windows[w]), 60) << "the tone is not heard in window " << w;
        double within = 0;
        for (std::size_t i = 2; i < x.size(); ++i)
            if (i != kSize && i != kSize + 1)
                within = std::max(within, Departure(x, i, twoCos));
        const double join = std::max(Departure(x, kSize, twoCos), Departure(x, kSize + 1, twoCos));
        joined += join <= within + 1.0;
    }
    EXPECT_GE(joined, 10) << "of 19 joins";
    EXPECT_TRUE(messages.texts.empty());
}

class PulseCaptureRateTest : public PulseCaptureTest, public testing::WithParamInterface<int> {};

// The server converts its 44100 Hz to every rate of the panel.
TEST_P(PulseCaptureRateTest, EveryRateHearsTheTone)
{
    const int rate = GetParam();
    constexpr int size = 2048;
    Tone tone(kTone);
    ASSERT_TRUE(tone.Playing());
    ASSERT_TRUE(Start(rate, size));
    EXPECT_NEAR(HeardHz(rate, size), kTone, static_cast<double>(rate) / size);
    EXPECT_TRUE(messages.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(Rates, PulseCaptureRateTest, testing::Values(4096, 8192, 16384, 32768),
                         [](const auto& info) { return std::to_string(info.param) + "Hz"; });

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
    EXPECT_EQ(capture->RecordedSource(), test.recorded);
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
    while (timer.elapsed() < 5000 && !settled())
        heard.push_back(StrongestHz(Take(), kRate));
    ASSERT_GE(heard.size(), 3u);
    EXPECT_NEAR(heard.back(), kSineSourceTone, kBinHz) << "the recording did not move";
    for (const double hz : heard)
        EXPECT_TRUE(std::abs(hz - kTone) <= kBinHz || std::abs(hz - kSineSourceTone) <= kBinHz)
            << hz << " Hz: a window holds sound of both inputs";
    EXPECT_EQ(capture->RecordedSource(), "tonalux_sine");

    // And back to the default.
    capture->ChooseSource("");
    RunUntil([&] { return capture->RecordedSource().empty(); }, 3000);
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
    EXPECT_EQ(capture->RecordedSource(), "");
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
        PulseCapture lost(told);
        EXPECT_FALSE(lost.ServerAnswers(PulseCapture::kStartPatience));
        EXPECT_LT(timer.elapsed(), PulseCapture::kStartPatience.count() / 2) << "no refusal, a wait";
        EXPECT_TRUE(lost.Sources().empty());

        timer.start();
        const bool started = StartCaptureAndWait(lost, kRate, kSize, PulseCapture::kStartPatience);
        const qint64 elapsed = timer.elapsed();
        setenv("PULSE_SERVER", server.c_str(), 1);
        EXPECT_FALSE(started);
        EXPECT_LT(elapsed, PulseCapture::kStartPatience.count() / 2);
        ASSERT_EQ(told.texts.size(), 1u);
        EXPECT_FALSE(told.texts[0].empty());
        EXPECT_NE(told.texts[0], kDeviceNotRespondingText);
        EXPECT_FALSE(lost.BufferDone());
        lost.StopCapture(); // after a failed start: silent
        EXPECT_EQ(told.texts.size(), 1u);

        // The server is found again by the next start.
        Tone tone(kTone);
        ASSERT_TRUE(tone.Playing());
        ASSERT_TRUE(StartCaptureAndWait(lost, kRate, kSize, PulseCapture::kStartPatience));
        TakeCaptureWindow(lost, kSize);
        EXPECT_NEAR(StrongestHz(TakeCaptureWindow(lost, kSize), kRate), kTone, kBinHz);
    }
    EXPECT_EQ(told.texts.size(), 1u);
}

TEST_F(PulseCaptureTest, ServerKilledMidRunStopsPromptlyAndComesBack)
{
    {
        Tone tone(kTone);
        ASSERT_TRUE(tone.Playing());
        ASSERT_TRUE(Start());
        Take();
        KillServer();
    }
    // What was already received may still complete one window; after that
    // nothing more can arrive.
    RunUntil([] { return false; }, 400);
    if (capture->BufferDone())
        Take();
    EXPECT_LT(WaitForCaptureWindow(*capture, 1000), 0) << "a window arrived from a dead server";

    QElapsedTimer timer;
    timer.start();
    capture->StopCapture();
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_FALSE(capture->BufferDone());

    ASSERT_TRUE(RunServerScript("start"));
    ASSERT_TRUE(UsePulseServer());
    Tone tone(kTone);
    ASSERT_TRUE(tone.Playing());
    ASSERT_TRUE(Start()) << (messages.texts.empty() ? "" : messages.texts.front());
    EXPECT_NEAR(HeardHz(), kTone, kBinHz);
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
    // The list came back with the server.
    EXPECT_TRUE(SourcesUntil([](const auto& sources) { return Listed(sources, "tonalux_sine"); }));
}

// A frozen server answers nothing: no call waits on it, a start on it runs
// out of patience with one message, and the program's end is not held up.
// The event loop keeps being served throughout.
TEST_F(PulseCaptureTest, AFrozenServerNeverHoldsTheCaller)
{
    Tone tone(kTone);
    ASSERT_TRUE(tone.Playing());
    constexpr std::chrono::milliseconds patience{3000};
    auto other = std::make_unique<PulseCapture>(messages, patience);
    ASSERT_TRUE(other->ServerAnswers(std::chrono::seconds(10)));
    ASSERT_TRUE(StartCaptureAndWait(*other, kRate, kSize, patience));
    ASSERT_GE(WaitForCaptureWindow(*other, 3000), 0);
    {
        FrozenServer frozen;
        ASSERT_TRUE(frozen.Frozen());
        EventLoopProbe probe;
        QElapsedTimer timer;
        timer.start();
        other->StopCapture();
        other->ChooseSource("tonalux_sine");
        static_cast<void>(other->Sources());
        EXPECT_LT(timer.elapsed(), 500);

        std::optional<bool> started;
        other->SetStartHandler([&](bool ok) { started = ok; });
        timer.start();
        EXPECT_TRUE(other->StartCapture(kRate, kSize));
        EXPECT_LT(timer.elapsed(), PulseCapture::kStartWait.count() + 500);
        EXPECT_TRUE(other->Starting());
        EXPECT_TRUE(messages.texts.empty());
        ASSERT_TRUE(RunUntil([&] { return started.has_value(); }, patience.count() + 5000)) << "never ended";
        EXPECT_FALSE(*started);
        EXPECT_GE(timer.elapsed(), patience.count() - 100) << "gave up early";
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], kDeviceNotRespondingText);
        EXPECT_FALSE(other->Starting());
        EXPECT_EQ(other->BufferSize(), 0);

        // A frozen server at the start of the program: no answer within the
        // wait given.
        timer.start();
        PulseCapture late(messages);
        EXPECT_FALSE(late.ServerAnswers(std::chrono::milliseconds(500)));
        EXPECT_LT(timer.elapsed(), 1500);

        timer.start();
        other.reset();
        EXPECT_LT(timer.elapsed(), 500) << "the end waited on the server";
        // A busy machine may hold the loop up for a few hundred milliseconds
        // on its own; waiting on the server would hold it for the patience.
        EXPECT_LT(probe.WorstGapMs(), PulseCapture::kStartWait.count() + 1000);
    }
    // Awake again, the server serves the next recording.
    ASSERT_TRUE(Start());
    EXPECT_NEAR(HeardHz(), kTone, kBinHz);
    EXPECT_EQ(messages.texts.size(), 1u);
}

} // namespace
} // namespace tonalux
