// The sound card path when the machine lets it down: a recording thread held
// up long enough for sound to be lost, a device that opens slowly, a stream
// start that takes longer than PortAudio's own patience. The faults come from
// DeviceShim.cpp, which sits between PortAudio and ALSA in this program; the
// sound is real, from the private PulseAudio server of the sound tests.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture/Audio.h"
#include "capture/PortAudioDriver.h"

#include <portaudio.h>
#include "control/AnalysisController.h"
#include "tests/capture/CaptureHelpers.h"
#include "tests/capture/DeviceShim.h"
#include "tests/capture/LiveStages.h"
#include "tests/capture/PulseServer.h"
#include "tests/capture/SoundCaptures.h"

namespace tonalux {
namespace {

class AudioFaultTest : public ::testing::Test {
protected:
    explicit AudioFaultTest(std::chrono::milliseconds patience = Audio::kStartPatience) : audio{stages, std::make_unique<PortAudioDriver>(), patience}
    {
        QObject::connect(&stages.timer, &QTimer::timeout, [this] { controller.OnTick(); });
        audio.SetBufferDoneHandler([this] { controller.OnBufferDone(); });
    }
    void SetUp() override { ASSERT_TRUE(UsePulseServer()) << "no test sound server"; }
    void TearDown() override
    {
        controller.Stop();
        shim::openDelayMs = 0;
        shim::slowStarts = 0;
        shim::holdRecordingMs = 0;
        shim::holdAfterReads = 0;
        shim::loseRecordingMs = 0;
        shim::holdDrops = 0;
        shim::releaseDrops = true;
        shim::holdCloses = 0;
        shim::releaseCloses = true;
    }

    // Waits for the next window and takes it: the window's duration and the
    // stall margin at most, as the frame cycle waits, and a margin for a
    // loaded machine.
    std::vector<std::uint8_t> TakeWindow(int rate, int size)
    {
        std::vector<std::uint8_t> window(static_cast<std::size_t>(size));
        bool done = false;
        audio.SetBufferDoneHandler([&] { done = true; });
        const auto due = StallTime(rate, size) + kBusyMachineMargin;
        if (RunUntil([&] { return done || audio.BufferDone(); }, static_cast<int>(due.count())))
            audio.NextBuffer(window.data());
        else
            ADD_FAILURE() << "no window within " << due.count() << " ms: " << audio.WindowsDropped()
                          << " windows dropped, " << shim::recordingReads.load() << " blocks read";
        audio.SetBufferDoneHandler([this] { controller.OnBufferDone(); });
        return window;
    }

    PanelSettings panel;
    LiveStages stages;
    Audio audio;
    AnalysisController controller{{panel, audio, stages, stages, stages, stages, stages, stages, stages, stages}};
};

struct Step {
    int size = 0;
    std::size_t at = 0;
    std::string around; // the samples either side, to tell a seam in the sound from a splice
};

Step LargestStep(const std::vector<std::uint8_t>& window)
{
    Step largest;
    for (std::size_t i = 1; i < window.size(); ++i)
        if (std::abs(window[i] - window[i - 1]) > largest.size) {
            largest.size = std::abs(window[i] - window[i - 1]);
            largest.at = i;
        }
    for (std::size_t i = largest.at >= 6 ? largest.at - 6 : 0; i < std::min(window.size(), largest.at + 6); ++i)
        largest.around += std::to_string(window[i]) + (i + 1 == largest.at ? " | " : " ");
    return largest;
}

// A sine of 1 Hz that the test server makes itself, recorded as the default
// input while this lives. Its level moves by under 0.02 of a step per sample,
// so neighbouring samples differ by a step at most, and 400 ms missing leaves
// a step of tens of steps at most phases. Made by the server, it never has a
// seam of its own: a tone played by a client does, when the client is held
// up long enough for its stream to run dry, as on a loaded machine.
class SlowSine {
public:
    SlowSine()
    {
        module_ = CommandOutput({"pactl", "load-module", "module-sine-source", "source_name=tonalux_slow",
                                 "rate=44100", "frequency=1"});
        while (!module_.empty() && module_.back() == '\n')
            module_.pop_back();
        if (!module_.empty())
            setenv("PULSE_SOURCE", "tonalux_slow", 1);
    }
    ~SlowSine()
    {
        unsetenv("PULSE_SOURCE");
        if (!module_.empty())
            RunCommand({"pactl", "unload-module", module_}, std::chrono::seconds(10));
    }
    SlowSine(const SlowSine&) = delete;
    SlowSine& operator=(const SlowSine&) = delete;

    bool Recorded() const { return !module_.empty(); }

private:
    std::string module_;
};

// A recording thread that the machine holds up loses sound. The window being
// filled would then join sound from before and after the gap and could read
// as a note nobody played; it is dropped and filled again instead, so every
// window handed over is one unbroken stretch of sound.
TEST_F(AudioFaultTest, ARecordingHeldUpNeverHandsOverASplicedWindow)
{
    SlowSine sine;
    ASSERT_TRUE(sine.Recorded()) << "no slow sine source on the test server";
    // A start may take the capture's patience on a loaded machine.
    ASSERT_TRUE(StartCaptureAndWait(audio, 32768, 4096, Audio::kStartPatience));
    TakeWindow(32768, 4096);

    // Blocks taken per window, to place the holds. Counted over several
    // windows: while this thread is held up the recording fills the next
    // window ahead, so the blocks read between two windows taken can be as
    // few as none; over kCounted windows that costs two windows at most.
    constexpr int kCounted = 8;
    const int readsBefore = shim::recordingReads.load();
    for (int window = 0; window < kCounted; ++window)
        TakeWindow(32768, 4096);
    const int blocksPerWindow = (shim::recordingReads.load() - readsBefore) / kCounted;
    ASSERT_GE(blocksPerWindow, 2) << "the recording is not taken in blocks";

    // Held up at different places in the window: at the block right after
    // the window before it was taken, and one and two blocks later. On a
    // loaded machine this thread may arm the hold a few blocks late, which
    // can put it where no sound of a window is lost: more rounds then, until
    // two holds have been seen in the middle of a window.
    int lowest = 255, highest = 0;
    constexpr int kMostRounds = 9;
    for (int round = 0; round < kMostRounds && (round < 3 || audio.WindowsDropped() < 2); ++round) {
        const int after = round % 3;
        TakeWindow(32768, 4096);
        shim::holdAfterReads = after;
        shim::loseRecordingMs = 400;
        shim::holdRecordingMs = 500;
        for (int window = 0; window < 2; ++window) {
            const auto taken = TakeWindow(32768, 4096);
            const auto [low, high] = std::minmax_element(taken.begin(), taken.end());
            lowest = std::min<int>(lowest, *low);
            highest = std::max<int>(highest, *high);
            const Step step = LargestStep(taken);
            EXPECT_LE(step.size, 3) << "held " << after << " blocks in, window " << window << ": at sample "
                                    << step.at << ": " << step.around;
        }
        EXPECT_EQ(shim::holdRecordingMs.load(), 0) << "the recording was never held up";
    }
    // Held up in the middle of a window at least twice: each time the window
    // was noticed and dropped, not merely lucky.
    EXPECT_GE(audio.WindowsDropped(), 2) << blocksPerWindow << " blocks to a window";
    EXPECT_TRUE(stages.messages.empty());
    // Over the seconds of the case the sine went through much of its swing:
    // it was what was recorded, not the silence of another input.
    EXPECT_GT(highest - lowest, 40) << "recorded " << lowest << " to " << highest;
}

// The case is about a start that takes seconds, not about the program's
// patience (which would end it with its "no answer" message).
class SlowDeviceTest : public AudioFaultTest {
protected:
    SlowDeviceTest() : AudioFaultTest(kLoadedMachinePatience) {}
};

// A device that takes seconds to open (each open slowed down here, as a
// loaded machine or a slow sound server does) is waited for: the analysis
// starts, no message claims the device does not answer, and the window keeps
// serving its events meanwhile.
TEST_F(SlowDeviceTest, ASlowDeviceStartsAndTheWindowKeepsServingEvents)
{
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    shim::openDelayMs = 70;
    for (int run = 0; run < 2; ++run) {
        stages.readouts.clear();
        stages.messages.clear();
        const int opensBefore = shim::opens.load();
        EventLoopProbe probe;
        controller.Analyse();
        ASSERT_TRUE(RunUntil([&] { return stages.readouts.size() >= 2 || stages.state == AnalysisState::Idle; },
                             70000))
            << "run " << run;
        EXPECT_EQ(stages.state, AnalysisState::Running) << "run " << run;
        EXPECT_TRUE(stages.messages.empty()) << "run " << run << ": " << stages.messages.front();
        // A start blocks the window for a short while at most; without a
        // slow device it is over within that. A loaded machine can add a
        // second: still well short of the seconds a start takes here.
        EXPECT_LT(probe.WorstGapMs(), 1500) << "run " << run;
        controller.Stop();
        if (run == 1) {
            // The devices were found by the first start; the second opens
            // only the one it records from.
            EXPECT_LE(shim::opens.load() - opensBefore, 4);
        }
    }
    ASSERT_FALSE(stages.readouts.empty());
    EXPECT_NEAR(std::stod(stages.readouts.back()), 442.0, 2.0);
}

// PortAudio gives up on a stream start that takes over a second. On a loaded
// machine that is no fault of the device: the start is tried again.
TEST_F(AudioFaultTest, AStreamStartPortAudioGaveUpOnIsTriedAgain)
{
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    shim::startDelayMs = 1500;
    shim::slowStarts = 1;
    controller.Analyse();
    ASSERT_TRUE(RunUntil([&] { return stages.readouts.size() >= 2 || stages.state == AnalysisState::Idle; }, 20000));
    EXPECT_EQ(shim::slowStarts.load(), 0) << "the start was never slowed";
    EXPECT_EQ(stages.state, AnalysisState::Running);
    EXPECT_TRUE(stages.messages.empty()) << stages.messages.front();
}

// Where a close gets stuck when a sound server dies under a recording: in
// the abort, which drops the recording, or in the close after it.
struct StuckClose {
    const char* name;
    std::atomic<int>& hold;
    std::atomic<bool>& release;
    std::atomic<int>& held;
};

void PrintTo(const StuckClose& stuck, std::ostream* out) { *out << stuck.name; }

class StuckCloseTest : public AudioFaultTest, public testing::WithParamInterface<StuckClose> {};

// PortAudio's abort or close of a stream can wait for good in the dead
// server's client library. Closing a stream is no part of the next start: the
// next Analyse records, and the stuck stream is closed if it ever lets go.
TEST_P(StuckCloseTest, AStreamThatNeverLetsGoDoesNotHoldUpTheNextStart)
{
    const StuckClose& stuck = GetParam();
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    stuck.release = false;
    stuck.hold = 1;
    controller.Analyse();
    ASSERT_TRUE(RunUntil([&] { return !stages.readouts.empty() || stages.state == AnalysisState::Idle; }, 20000));
    ASSERT_EQ(stages.state, AnalysisState::Running);
    EXPECT_TRUE(stages.messages.empty()) << stages.messages.front();
    controller.Stop();
    ASSERT_TRUE(RunUntil([&] { return stuck.held.load() == 1; }, 10000)) << "the stream was never closed";

    const std::size_t messages = stages.messages.size();
    stages.readouts.clear();
    controller.Analyse();
    ASSERT_TRUE(RunUntil([&] { return stages.readouts.size() >= 2 || stages.state == AnalysisState::Idle; }, 20000));
    EXPECT_EQ(stages.state, AnalysisState::Running);
    EXPECT_EQ(stages.messages.size(), messages) << stages.messages.back();
    ASSERT_FALSE(stages.readouts.empty());
    EXPECT_NEAR(std::stod(stages.readouts.back()), 442.0, 2.0);
    EXPECT_EQ(stuck.held.load(), 1) << "the close let go before the start: nothing was shown";

    // Once it lets go, the stuck stream is closed; the run goes on.
    stuck.release = true;
    ASSERT_TRUE(RunUntil([&] { return stuck.held.load() == 0; }, 10000));
    stages.readouts.clear();
    ASSERT_TRUE(RunUntil([&] { return stages.readouts.size() >= 2 || stages.state == AnalysisState::Idle; }, 10000));
    EXPECT_EQ(stages.state, AnalysisState::Running);
    EXPECT_EQ(stages.messages.size(), messages) << stages.messages.back();
}

INSTANTIATE_TEST_SUITE_P(
    Places, StuckCloseTest,
    testing::Values(StuckClose{"AbortAfterARun", shim::holdDrops, shim::releaseDrops, shim::dropsHeld},
                    StuckClose{"CloseAfterARun", shim::holdCloses, shim::releaseCloses, shim::closesHeld}),
    [](const auto& info) { return std::string(info.param.name); });

// A start that fails makes the next one look for the devices again, as the
// devices may have changed; a close stuck after its abort does not prevent
// that.
TEST_F(AudioFaultTest, AStartAfterAFailedStartLooksForTheDevicesAgainWhileACloseIsStuck)
{
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    controller.Analyse();
    ASSERT_TRUE(RunUntil([&] { return !stages.readouts.empty() || stages.state == AnalysisState::Idle; }, 20000));
    ASSERT_EQ(stages.state, AnalysisState::Running);
    shim::releaseCloses = false;
    shim::holdCloses = 1;
    controller.Stop();
    ASSERT_TRUE(RunUntil([] { return shim::closesHeld.load() == 1; }, 10000)) << "the stream was never closed";

    // The server cannot be reached: the start fails.
    const std::string server = std::getenv("PULSE_SERVER");
    setenv("PULSE_SERVER", "unix:/nonexistent/tonalux/native", 1);
    controller.Analyse();
    ASSERT_TRUE(RunUntil([&] { return stages.state == AnalysisState::Idle; }, 30000));
    setenv("PULSE_SERVER", server.c_str(), 1);
    ASSERT_EQ(stages.messages.size(), 1u);

    const int opensBefore = shim::opens.load();
    stages.readouts.clear();
    controller.Analyse();
    ASSERT_TRUE(RunUntil([&] { return stages.readouts.size() >= 2 || stages.state == AnalysisState::Idle; }, 20000));
    EXPECT_EQ(stages.state, AnalysisState::Running);
    EXPECT_EQ(stages.messages.size(), 1u) << stages.messages.back();
    // Looking again opens every device PortAudio knows of, not only the one
    // it records from.
    std::printf("stuck: the start after a failed one opened %d devices\n", shim::opens.load() - opensBefore);
    EXPECT_GT(shim::opens.load() - opensBefore, 4) << "the devices were not looked for again";
    EXPECT_EQ(shim::closesHeld.load(), 1) << "the close let go before the start: nothing was shown";
    shim::releaseCloses = true;
    ASSERT_TRUE(RunUntil([] { return shim::closesHeld.load() == 0; }, 10000));
}

int Threads()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(dir))
            count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count;
}

// Each stuck close keeps threads and descriptors until it ends. A few are
// left to finish apart; beyond that the next stuck one is waited for in line,
// so nothing more is kept, the user is told once, and the starts behind it
// run out of patience until it lets go. Then everything records again.
TEST_F(AudioFaultTest, StuckClosesAreBoundedAndTheUserIsToldOnce)
{
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    shim::releaseCloses = false;
    int threadsAtBound = 0;
    for (int stuck = 1; stuck <= PortAudioDriver::kMostAbandonedCloses + 1; ++stuck) {
        SCOPED_TRACE("stuck close " + std::to_string(stuck));
        stages.readouts.clear();
        controller.Analyse();
        ASSERT_TRUE(RunUntil([&] { return !stages.readouts.empty() || stages.state == AnalysisState::Idle; }, 20000));
        ASSERT_EQ(stages.state, AnalysisState::Running);
        const std::size_t told = stuck <= PortAudioDriver::kMostAbandonedCloses ? 0 : 1;
        ASSERT_EQ(stages.messages.size(), told);
        if (told) {
            EXPECT_EQ(stages.messages[0], kClosesHeldText);
        }
        shim::holdCloses = 1;
        controller.Stop();
        ASSERT_TRUE(RunUntil([&] { return shim::closesHeld.load() == stuck; }, 10000));
        if (stuck == PortAudioDriver::kMostAbandonedCloses)
            threadsAtBound = Threads();
    }
    // The last one is waited for: the next start runs out of patience.
    controller.Analyse();
    ASSERT_TRUE(RunUntil([&] { return stages.state == AnalysisState::Idle; },
                         static_cast<int>(Audio::kStartPatience.count()) + 10000));
    ASSERT_EQ(stages.messages.size(), 2u);
    EXPECT_EQ(stages.messages[1], kDeviceNotRespondingText);
    // Only the close waited for keeps its threads (its own and the sound
    // server library's): nothing more opens while it is waited for.
    EXPECT_LE(Threads(), threadsAtBound + 3) << "threads grow beyond the bound";
    EXPECT_EQ(shim::closesHeld.load(), PortAudioDriver::kMostAbandonedCloses + 1);

    // They let go: the next analysis records, and nothing more is said.
    shim::releaseCloses = true;
    ASSERT_TRUE(RunUntil([] { return shim::closesHeld.load() == 0; }, 10000));
    stages.readouts.clear();
    controller.Analyse();
    ASSERT_TRUE(RunUntil([&] { return stages.readouts.size() >= 2 || stages.state == AnalysisState::Idle; }, 20000));
    EXPECT_EQ(stages.state, AnalysisState::Running);
    EXPECT_EQ(stages.messages.size(), 2u) << stages.messages.back();
    EXPECT_NEAR(std::stod(stages.readouts.back()), 442.0, 2.0);
}

// The capture destroyed, as at the program's end, while a close is stuck: it
// waits a bounded time at most, and the close that lets go later finds what
// it needs.
TEST_F(AudioFaultTest, DestroyingTheCaptureWhileACloseIsStuckWaitsABoundedTime)
{
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    Messages& messages = stages;
    auto other = std::make_unique<Audio>(messages, std::make_unique<PortAudioDriver>());
    std::vector<std::uint8_t> window(4096);
    ASSERT_TRUE(other->StartCapture(32768, 4096));
    ASSERT_TRUE(RunUntil([&] { return other->BufferDone(); }, 20000));
    other->NextBuffer(window.data());
    shim::releaseCloses = false;
    shim::holdCloses = 1;
    other->StopCapture();
    ASSERT_TRUE(RunUntil([] { return shim::closesHeld.load() == 1; }, 10000));
    QElapsedTimer timer;
    timer.start();
    other.reset();
    EXPECT_LT(timer.elapsed(), (PortAudioDriver::kExitTimeout + kBusyMachineMargin).count());
    shim::releaseCloses = true;
    ASSERT_TRUE(RunUntil([] { return shim::closesHeld.load() == 0; }, 10000));
    EXPECT_TRUE(stages.messages.empty());
}

} // namespace
} // namespace tonalux

extern "C" __attribute__((used)) const char* __asan_default_options() { return "fast_unwind_on_malloc=0:handle_abort=1"; }
// ALSA's plugin loading (see SoundTestMain.cpp). A stream whose start
// PortAudio gave up on, which it can never free, must stay accounted for:
// the leak check fails if it is lost.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:snd_dlopen\n"; }

int main(int argc, char** argv)
{
    // The lines printed before a death by a signal reach ctest (SoundTestMain.cpp).
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
