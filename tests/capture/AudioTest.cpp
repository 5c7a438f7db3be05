// Records real sound from a private PulseAudio server (started by
// scripts/pulse-test-server.sh as a ctest fixture) while a tone plays into its
// null sink, and checks what each capture delivers (SoundCaptures.h), then
// what is peculiar to PortAudio's path.

#include "capture/Audio.h"
#include "capture/PortAudioDriver.h"
#include "tests/capture/CaptureHelpers.h"
#include "tests/capture/JackServer.h"
#include "tests/capture/LiveStages.h"
#include "tests/capture/PulseServer.h"
#include "tests/capture/SoundCaptures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <portaudio.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tonalux {
namespace {

constexpr double kTone = 442.0;

double ToneBin(int rate, int size) { return kTone * size / rate; }

// Every capture that records from a server, made the way the case's
// parameter makes it.
class CaptureTest : public testing::TestWithParam<SoundCapture> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UsePulseServer())
            << "no test sound server: run scripts/pulse-test-server.sh start (" << PulseDir() << "/env)";
    }

    bool StartAndWait(int rate, int size)
    {
        return StartCaptureAndWait(capture, rate, size, GetParam().startPatience);
    }

    // Waits for buffer 0 and takes it.
    std::vector<std::uint8_t> TakeWindow(int size, int timeoutMs = 3000)
    {
        return TakeCaptureWindow(capture, size, timeoutMs);
    }

    MessageRecorder messages;
    std::unique_ptr<Capture> made = GetParam().make(messages, GetParam().startPatience);
    Capture& capture = *made;
};

TEST_P(CaptureTest, FirstWindowArrivesAfterItsDurationAndHoldsTheTone)
{
    Tone tone(kTone);
    ASSERT_TRUE(tone.Playing());

    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(StartAndWait(32768, 4096));
    const qint64 waited = WaitForCaptureWindow(capture, 3000);
    const qint64 elapsed = timer.elapsed();
    ASSERT_GE(waited, 0) << "no window";
    // 4096 samples at 32768 Hz take 125 ms to record, counted from before
    // the start: the window is not handed over before that, whatever the
    // start took. Once recording it does not take a second window's time and
    // more (a loaded machine adds up to about a second).
    EXPECT_GE(elapsed, 125);
    EXPECT_LE(waited, 2000);
    ASSERT_TRUE(capture.BufferDone());

    std::vector<std::uint8_t> window(4096);
    capture.NextBuffer(window.data());
    EXPECT_FALSE(capture.BufferDone()) << "buffer 0 must be queued again, not left done";
    // The buffers start zero-filled and the tone stays well clear of 0: a
    // window handed over before it was full ends in zeros.
    EXPECT_EQ(std::count(window.begin(), window.end(), 0), 0) << "the window was handed over before it was full";
    EXPECT_NEAR(StrongestBin(window), ToneBin(32768, 4096), 1.0);

    // The buffer goes round again and keeps delivering the tone.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_NEAR(StrongestBin(TakeWindow(4096)), ToneBin(32768, 4096), 1.0) << "frame " << frame;
    EXPECT_TRUE(messages.texts.empty());
}

// How far each sample departs from the tone the two before it continue: a
// pure tone of angular step w satisfies x[i] = 2 cos(w) x[i-1] - x[i-2].
double Departure(const std::vector<double>& x, std::size_t i, double twoCos)
{
    return std::abs(x[i] - twoCos * x[i - 1] + x[i - 2]);
}

// Windows taken as soon as they are handed over join one another: the end of
// one and the start of the next continue the tone without a jump, as they do
// only when no sound is lost between them (a block of 1024 samples missing
// shifts a 442 Hz tone by 0.81 of its period). The machine may hold the
// frame up now and then, so only most joins are required, not all; a
// hand-over that lost a block every time would make none.
TEST_P(CaptureTest, WindowsTakenAsTheyArriveJoinWithoutAGap)
{
    constexpr int kRate = 32768;
    constexpr int kSize = 4096;
    Tone tone(kTone);
    ASSERT_TRUE(tone.Playing());
    ASSERT_TRUE(StartAndWait(kRate, kSize));
    std::vector<std::vector<std::uint8_t>> windows;
    windows.reserve(24);
    capture.SetBufferDoneHandler([&] {
        if (windows.size() < 22 && capture.BufferDone()) {
            windows.emplace_back(kSize);
            capture.NextBuffer(windows.back().data());
        }
    });
    QElapsedTimer timer;
    timer.start();
    while (windows.size() < 22 && timer.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    capture.SetBufferDoneHandler(nullptr);
    ASSERT_EQ(windows.size(), 22u) << "windows did not keep coming";

    const double twoCos = 2 * std::cos(2 * std::numbers::pi * kTone / kRate);
    int joined = 0;
    // The first two joins are left out: the first spans the window that
    // buffer 1 keeps, and the tone may still be settling.
    for (std::size_t w = 3; w < windows.size(); ++w) {
        std::vector<double> x;
        for (const auto* window : {&windows[w - 1], &windows[w]})
            for (const std::uint8_t sample : *window)
                x.push_back(sample - 128.0);
        const auto [low, high] = std::minmax_element(x.begin(), x.end());
        ASSERT_GT(*high - *low, 60) << "the tone is not heard in windows " << w - 1 << " and " << w;
        // Within each window the departures are rounding and the server's
        // resampling; at the join they are that small only when nothing is
        // missing.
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

TEST_P(CaptureTest, EachRunUsesItsOwnWindowSize)
{
    Tone tone(kTone);
    ASSERT_TRUE(tone.Playing());
    ASSERT_TRUE(StartAndWait(32768, 4096));
    EXPECT_EQ(BufferSize(capture), 4096);
    TakeWindow(4096);
    capture.StopCapture();
    EXPECT_EQ(BufferSize(capture), 0);
    EXPECT_FALSE(capture.BufferDone());

    ASSERT_TRUE(StartAndWait(32768, 256));
    EXPECT_EQ(BufferSize(capture), 256);
    // A second window is taken so the tone fills it completely.
    TakeWindow(256);
    std::vector<std::uint8_t> window(4096, 0xA5);
    ASSERT_GE(WaitForCaptureWindow(capture, 3000), 0);
    capture.NextBuffer(window.data());
    EXPECT_TRUE(std::all_of(window.begin() + 256, window.end(), [](auto b) { return b == 0xA5; }))
        << "a 256-point run copied more than 256 bytes";
    window.resize(256);
    EXPECT_NEAR(StrongestBin(window), ToneBin(32768, 256), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Captures, CaptureTest, testing::ValuesIn(SoundCaptures()),
                         [](const auto& info) { return SoundCaptureName(info.param); });

// Every rate of the panel, through every capture: the server converts its
// 44.1 kHz.
class CaptureRateTest : public testing::TestWithParam<std::tuple<SoundCapture, int>> {
protected:
    void SetUp() override { ASSERT_TRUE(UsePulseServer()) << "no test sound server"; }

    MessageRecorder messages;
    std::unique_ptr<Capture> made = std::get<0>(GetParam()).make(messages, std::get<0>(GetParam()).startPatience);
    Capture& capture = *made;
};

TEST_P(CaptureRateTest, EveryRateHearsTheTone)
{
    const auto& [maker, rate] = GetParam();
    constexpr int size = 2048;
    Tone tone(kTone);
    ASSERT_TRUE(tone.Playing());
    ASSERT_TRUE(StartCaptureAndWait(capture, rate, size, maker.startPatience));
    // Let the server's resampler and the first, possibly partial, sound pass.
    // On a loaded machine the player may get going only after the recording
    // did: the silence before the tone is passed over too, for a while.
    // Silence is the server's: level 128 throughout.
    const auto silent = [](const std::vector<std::uint8_t>& w) {
        return std::all_of(w.begin(), w.end(), [](std::uint8_t level) { return level >= 126 && level <= 130; });
    };
    std::vector<std::uint8_t> window = TakeCaptureWindow(capture, size);
    QElapsedTimer timer;
    timer.start();
    while (silent(window) && timer.elapsed() < 3000)
        window = TakeCaptureWindow(capture, size);
    ASSERT_GE(Span(window), 16) << "no tone within 3 s; levels from " << int(window.front());
    window = TakeCaptureWindow(capture, size);
    EXPECT_NEAR(StrongestBin(window), ToneBin(rate, size), 1.0) << "levels " << Span(window) << " apart";
    EXPECT_TRUE(messages.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(Rates, CaptureRateTest,
                         testing::Combine(testing::ValuesIn(SoundCaptures()), testing::Values(4096, 8192, 16384, 32768)),
                         [](const auto& info) {
                             return SoundCaptureName(std::get<0>(info.param)) + "_"
                                 + std::to_string(std::get<1>(info.param)) + "Hz";
                         });

// What is peculiar to PortAudio's path.
class AudioTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UsePulseServer())
            << "no test sound server: run scripts/pulse-test-server.sh start (" << PulseDir() << "/env)";
    }

    bool StartAndWait(Audio& device, int rate, int size)
    {
        return StartCaptureAndWait(device, rate, size, Audio::kStartPatience);
    }

    // A scan or a start, as long as the program lets a start take.
    static constexpr auto kDeadline = Audio::kStartPatience + kBusyMachineMargin;

    // A window that was recorded, and holds silence.
    static bool Silent(const std::vector<std::uint8_t>& window)
    {
        return !window.empty() && std::all_of(window.begin(), window.end(), [](std::uint8_t level) { return level >= 126 && level <= 130; });
    }

    // The windows of `device` until one holds sound (the sound server's
    // input gives some silence first), then the next one; the last silent
    // one when none does within `spell` of the first window, and none when
    // no window came as long as a start may take (a busy machine may be slow
    // to give the first one: the spell counts from there).
    static std::vector<std::uint8_t> Heard(Audio& device, std::chrono::milliseconds spell, int size = 4096)
    {
        QElapsedTimer timer;
        timer.start();
        std::vector<std::uint8_t> window;
        const auto next = [&] {
            if (WaitForCaptureWindow(device, 200) >= 0) {
                window.resize(static_cast<std::size_t>(size));
                device.NextBuffer(window.data());
            }
        };
        while (window.empty() && timer.elapsed() < kDeadline.count())
            next();
        timer.restart();
        while (!window.empty() && Silent(window) && timer.elapsed() < spell.count())
            next();
        if (!window.empty() && !Silent(window))
            window = TakeCaptureWindow(device, size);
        return window;
    }

    MessageRecorder messages;
    Audio audio{messages, std::make_unique<PortAudioDriver>()};
};

TEST_F(AudioTest, NoServerGivesOneLibraryMessageAndNoCapture)
{
    const std::string server = std::getenv("PULSE_SERVER");
    setenv("PULSE_SERVER", "unix:/nonexistent/tonalux/native", 1);

    audio.StopCapture(); // nothing open: silent
    QElapsedTimer timer;
    timer.start();
    const bool started = StartAndWait(audio, 32768, 4096);
    const qint64 elapsed = timer.elapsed();
    setenv("PULSE_SERVER", server.c_str(), 1);

    EXPECT_FALSE(started);
    // Told by the library, before the capture's patience ran out (on a busy
    // machine the library's own look for devices may take seconds).
    EXPECT_LT(elapsed, Audio::kStartPatience.count());
    ASSERT_EQ(messages.texts.size(), 1u);
    bool library = false;
    for (PaError code = paNotInitialized; code < paNotInitialized + 100; ++code) {
        const std::string text = Pa_GetErrorText(code);
        library |= text != "Invalid error code" && messages.texts[0].starts_with(text);
    }
    EXPECT_TRUE(library) << "not a PortAudio text: " << messages.texts[0];

    EXPECT_FALSE(audio.BufferDone());
    audio.StopCapture(); // after a failed start: silent
    EXPECT_EQ(messages.texts.size(), 1u);

    // The server is found again by the next start.
    Tone tone(kTone);
    ASSERT_TRUE(tone.Playing());
    ASSERT_TRUE(StartAndWait(audio, 32768, 4096));
    ASSERT_GE(WaitForCaptureWindow(audio, 3000), 0);
}

TEST_F(AudioTest, ARateTheDeviceRefusesGivesOneLibraryMessageAndTheNextStartWorks)
{
    JackServer jack;
    ASSERT_TRUE(jack.Started()) << "the JACK test server did not start (scripts/jack-test-server.sh)";
    const QStringList serverPorts = jack.Ports();
    ASSERT_EQ(serverPorts.size(), 4) << serverPorts.join(' ').toStdString();

    // Ends before the server: PortAudio aborts the program when it lets go of
    // a JACK server that has gone.
    Audio device(messages, std::make_unique<PortAudioDriver>());
    const auto takeWindow = [&device](int size) {
        std::vector<std::uint8_t> window(size);
        if (WaitForCaptureWindow(device, 3000) < 0)
            ADD_FAILURE() << "no window within 3000 ms";
        else
            device.NextBuffer(window.data());
        return window;
    };
    {
        ScopedEnvironment environment;
        jack.Use(environment);

        QElapsedTimer timer;
        timer.start();
        const bool started = StartAndWait(device, 32768, 4096);
        const qint64 elapsed = timer.elapsed();
        EXPECT_FALSE(started);
        // Refused by the library, before the capture's patience ran out.
        EXPECT_LT(elapsed, Audio::kStartPatience.count());
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], Pa_GetErrorText(paInvalidSampleRate));
        EXPECT_FALSE(device.BufferDone());
        EXPECT_EQ(device.BufferSize(), 0);
        device.StopCapture(); // after a failed start: silent

        // The refused device is let go: its client leaves the server.
        QElapsedTimer gone;
        gone.start();
        while (jack.Ports() != serverPorts && gone.elapsed() < 2000)
            QThread::msleep(50);
        EXPECT_EQ(jack.Ports(), serverPorts) << "a client is left on the server";

        // The same device records at its own rate: it refused the rate, not
        // the recording. The dummy driver records silence.
        ASSERT_TRUE(StartAndWait(device, 48000, 4096));
        const std::vector<std::uint8_t> window = takeWindow(4096);
        EXPECT_TRUE(std::all_of(window.begin(), window.end(), [](auto b) { return b == 128; }));
        EXPECT_GT(jack.Ports().size(), serverPorts.size()) << "not recorded through JACK";
        device.StopCapture();
    }

    // Back on the default device, which takes the refused rate.
    Tone tone(kTone);
    ASSERT_TRUE(tone.Playing());
    ASSERT_TRUE(StartAndWait(device, 32768, 4096));
    // The sound server's input gives some silence first; on a busy machine
    // more than a window of it.
    const std::vector<std::uint8_t> heard = Heard(device, kDeadline);
    ASSERT_FALSE(heard.empty()) << "no window within " << kDeadline.count() << " ms";
    EXPECT_NEAR(StrongestBin(heard), ToneBin(32768, 4096), 1.0);
    EXPECT_EQ(messages.texts.size(), 1u);
}

// The names of the inputs PortAudio reports, asked of PortAudio itself.
std::vector<std::string> PortAudioInputNames()
{
    std::vector<std::string> names;
    if (Pa_Initialize() != paNoError)
        return {"PortAudio did not start"};
    for (PaDeviceIndex index = 0; index < Pa_GetDeviceCount(); ++index) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
        if (info && info->maxInputChannels > 0)
            names.push_back(std::string(Pa_GetHostApiInfo(info->hostApi)->name) + ": " + info->name);
    }
    Pa_Terminate();
    return names;
}

std::vector<std::string> Names(const std::vector<SoundSource>& sources)
{
    std::vector<std::string> names;
    for (const SoundSource& source : sources)
        names.push_back(source.name);
    return names;
}

// What a player meets on a machine where PortAudio is the path: with a JACK
// server up besides the sound server, ALSA's default device is JACK's
// (silent, dummy driver), JACK has its own device, and ALSA's pulse device
// records the sound server's input, where the tone plays.
class AudioInputTest : public AudioTest {
protected:
    static constexpr const char* kPulseInput = "ALSA: pulse";
    static constexpr const char* kJackInput = "JACK Audio Connection Kit: system";
    static constexpr int kRate = 48000; // JACK's, and the only one its devices take
    static constexpr int kSize = 4096;
    // Long enough for the sound server's input to sound: a choice that
    // should be silent and is not shows within it.
    static constexpr std::chrono::milliseconds kSilenceSpell{1500};

    void SetUp() override
    {
        AudioTest::SetUp();
        ASSERT_TRUE(jack.Started()) << "the JACK test server did not start (scripts/jack-test-server.sh)";
        jack.Use(environment);
        tone.emplace(kTone);
        ASSERT_TRUE(tone->Playing());
    }

    JackServer jack;
    ScopedEnvironment environment;
    std::optional<Tone> tone;
    // Ends before the server: PortAudio aborts the program when it lets go
    // of a JACK server that has gone.
    std::unique_ptr<Audio> device = std::make_unique<Audio>(messages, std::make_unique<PortAudioDriver>());
};

TEST_F(AudioInputTest, TheInputsAreTheDevicesWithInputChannelsAndEachChoiceRecordsItsOwn)
{
    bool told = false;
    device->SetSourcesHandler([&] { told = true; });
    QElapsedTimer timer;
    timer.start();
    device->FindSources();
    // Looking for devices is the device thread's: the caller is not held.
    EXPECT_LT(timer.elapsed(), Audio::kStartWait.count());
    while (!told && timer.elapsed() < kDeadline.count())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_TRUE(told) << "the inputs found were not told";
    device->SetSourcesHandler(nullptr);

    const std::vector<std::string> listed = Names(device->Sources());
    EXPECT_EQ(listed, PortAudioInputNames());
    EXPECT_NE(std::find(listed.begin(), listed.end(), kPulseInput), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), kJackInput), listed.end());

    // Each choice holds from the next start; one that names no device
    // present records the default, without a word.
    struct Choice {
        const char* input;
        bool hearsTone;
    };
    for (const auto& [input, hearsTone] : {Choice{kPulseInput, true}, Choice{"", false}, Choice{kJackInput, false},
                                           Choice{"ALSA: gone since", false}, Choice{kPulseInput, true}}) {
        SCOPED_TRACE(std::string("input \"") + input + "\"");
        device->ChooseSource(input);
        ASSERT_TRUE(StartAndWait(*device, kRate, kSize));
        const std::vector<std::uint8_t> window = Heard(*device, hearsTone ? kDeadline : kSilenceSpell);
        ASSERT_FALSE(window.empty()) << "no window within " << kDeadline.count() << " ms";
        if (hearsTone)
            EXPECT_NEAR(StrongestBin(window), ToneBin(kRate, kSize), 1.0) << "levels " << Span(window) << " apart";
        else
            EXPECT_TRUE(Silent(window)) << "levels " << Span(window) << " apart";
        device->StopCapture();
    }
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
}

TEST_F(AudioInputTest, ChoosingAnotherInputWhileRecordingMovesTheRun)
{
    ASSERT_TRUE(StartAndWait(*device, kRate, kSize));
    EXPECT_TRUE(Silent(Heard(*device, kSilenceSpell))) << "the default is JACK's silent device";
    std::vector<bool> ends;
    device->SetStartHandler([&](bool started) { ends.push_back(started); });

    device->ChooseSource(kPulseInput);
    EXPECT_EQ(device->BufferSize(), kSize) << "the run did not go on";
    EXPECT_NEAR(StrongestBin(Heard(*device, kDeadline)), ToneBin(kRate, kSize), 1.0) << "not moved to the tone";

    device->ChooseSource("");
    // The sound from before the move is not handed over once the move ends.
    QElapsedTimer timer;
    timer.start();
    while (device->Starting() && timer.elapsed() < kDeadline.count())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_TRUE(Silent(TakeCaptureWindow(*device, kSize))) << "not moved back to the default";

    // Every move told its end, each a start that worked.
    EXPECT_EQ(ends, std::vector<bool>(2, true));
    device->SetStartHandler(nullptr);
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
}


// With no descriptor to be had, a start fails at once with the system's
// reason rather than going on without a way to tell the window of its
// windows; the next start, with descriptors again, records and tells.
TEST(AudioDescriptorTest, AStartWithNoDescriptorLeftFailsAtOnceAndTheNextRecords)
{
#if defined(__SANITIZE_ADDRESS__) || (defined(__has_feature) && __has_feature(address_sanitizer))
    GTEST_SKIP() << "UndefinedBehaviorSanitizer checks a virtual call's object through a pipe, which no "
                    "descriptor is left to make: it reports every such call here";
#endif
    ASSERT_TRUE(UsePulseServer()) << "no test sound server: run scripts/pulse-test-server.sh start ("
                                  << PulseDir() << "/env)";
    Tone tone(kTone);
    ASSERT_TRUE(tone.Playing());
    MessageRecorder messages;
    Audio audio(messages, std::make_unique<PortAudioDriver>(), kLoadedMachinePatience);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit none = saved;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    QElapsedTimer timer;
    timer.start();
    const bool started = audio.StartCapture(32768, 4096);
    const qint64 took = timer.elapsed();
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_FALSE(started);
    EXPECT_LT(took, 1000);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], std::strerror(EMFILE));

    ASSERT_TRUE(StartCaptureAndWait(audio, 32768, 4096, kLoadedMachinePatience));
    for (int i = 0; i < 3; ++i) {
        const qint64 waited = WaitForCaptureWindow(audio, 3000);
        EXPECT_GE(waited, 0);
        EXPECT_LT(waited, 1500) << "window " << i << " was not told";
        std::vector<std::uint8_t> window(4096);
        audio.NextBuffer(window.data());
    }
    EXPECT_EQ(messages.texts.size(), 1u);
}


// While PortAudio looks for devices, the rest of the program's standard
// error still reaches it, and the messages of the devices probed do not:
// another thread's lines, written throughout a scan and a start, are all
// there, and no line of JACK's (no JACK server runs here).
TEST(AudioProbeTest, AScanLeavesTheProgramsStandardErrorAlone)
{
    ASSERT_TRUE(UsePulseServer()) << "no test sound server: run scripts/pulse-test-server.sh start ("
                                  << PulseDir() << "/env)";
    const std::string path = "/tmp/tonalux-stderr-" + std::to_string(getpid()) + ".txt";
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    ASSERT_GE(dup2(file, STDERR_FILENO), 0);
    close(file);
    std::atomic<bool> writing{true};
    std::atomic<int> written{0};
    std::thread writer([&] {
        while (writing.load()) {
            std::fprintf(stderr, "line %d\n", written.load());
            ++written;
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });
    {
        MessageRecorder messages;
        Audio audio(messages, std::make_unique<PortAudioDriver>(), kLoadedMachinePatience);
        audio.FindSources();
        RunUntil([&] { return !audio.Sources().empty(); }, 30000);
        EXPECT_FALSE(audio.Sources().empty());
        EXPECT_TRUE(StartCaptureAndWait(audio, 32768, 4096, kLoadedMachinePatience));
        audio.StopCapture();
    }
    writing = false;
    writer.join();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::remove(path.c_str());
    int mine = 0;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("jack"), std::string::npos) << line;
        mine += line.rfind("line ", 0) == 0;
    }
    EXPECT_GT(written.load(), 10);
    EXPECT_EQ(mine, written.load()) << "lines written during the scan were lost";
}

} // namespace
} // namespace tonalux
