// The full-precision sound of both captures against the private PulseAudio
// server: the 8-bit windows are the bytes the server itself records for the
// same sound, a tone too quiet for 8 bits is in the float samples, and the
// stream of every sample runs on without a break between reads and tells of
// one when it is not read in time.

#include "capture/Audio.h"
#include "capture/PulseDriver.h"
#include "capture/WindowCycle.h"
#include "common/SampleFormat.h"
#include "tests/capture/CaptureHelpers.h"
#include "tests/capture/LiveStages.h"
#include "tests/capture/PulseServer.h"
#include "tests/capture/SoundCaptures.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace tonalux {
namespace {

constexpr int kRate = 32768; // the defaults
constexpr int kSize = 4096;

// Strongest bin of a float window by a direct DFT, and that bin's amplitude.
std::pair<int, double> StrongestFloatBin(const std::vector<float>& window)
{
    const int n = static_cast<int>(window.size());
    int best = 0;
    double bestPower = -1;
    for (int k = 1; k < n / 2; ++k) {
        double re = 0, im = 0;
        for (int i = 0; i < n; ++i) {
            const double phase = 2 * std::numbers::pi * static_cast<double>((static_cast<long>(i) * k) % n) / n;
            re += window[i] * std::cos(phase);
            im -= window[i] * std::sin(phase);
        }
        if (re * re + im * im > bestPower) {
            bestPower = re * re + im * im;
            best = k;
        }
    }
    return {best, 2.0 * std::sqrt(bestPower) / n};
}

// The sound the server hears through a sink of its own at the analysis rate
// in float, so that what a recording gets is what was played, sample for
// sample: no resampling, no conversion but the one asked for. The sound is
// noise, so any stretch of it is found in one place only, with one sample in
// seven a half step of the 8-bit scale.
class ExactSound {
public:
    static constexpr const char* kSink = "tonalux_exact";
    static constexpr int kSeconds = 30;

    ExactSound() : file_(std::filesystem::temp_directory_path() / ("tonalux-exact-" + std::to_string(getpid()) + ".raw"))
    {
        std::mt19937 random(32);
        std::uniform_real_distribution<float> level(-1.02f, 1.02f);
        std::uniform_int_distribution<int> step(-127, 126);
        played_.resize(static_cast<std::size_t>(kSeconds) * kRate);
        for (std::size_t i = 0; i < played_.size(); ++i)
            played_[i] = i % 7 == 0 ? (static_cast<float>(step(random)) + 0.5f) / 127.0f : level(random);
        std::ofstream(file_, std::ios::binary)
            .write(reinterpret_cast<const char*>(played_.data()), static_cast<std::streamsize>(played_.size() * sizeof(float)));
        const std::string text = CommandOutput({"pactl", "load-module", "module-null-sink", std::string("sink_name=") + kSink,
                                                "rate=" + std::to_string(kRate), "format=float32le", "channels=1"});
        module_ = text.substr(0, text.find('\n'));
    }

    ~ExactSound()
    {
        player_.reset();
        if (!module_.empty())
            RunCommand({"pactl", "unload-module", module_}, std::chrono::seconds(10));
        std::filesystem::remove(file_);
    }

    ExactSound(const ExactSound&) = delete;
    ExactSound& operator=(const ExactSound&) = delete;

    bool Loaded() const { return !module_.empty(); }
    std::string Source() const { return std::string(kSink) + ".monitor"; }

    void Play()
    {
        player_ = std::make_unique<Child>(std::vector<std::string>{
            "pacat", "--raw", "--rate=" + std::to_string(kRate), "--format=float32le", "--channels=1",
            "--latency-msec=500", std::string("--device=") + kSink, file_.string()});
    }

    // Where `stretch` begins in what was played, or -1.
    long Find(const float* stretch, std::size_t count) const
    {
        const auto at = std::search(played_.begin(), played_.end(), stretch, stretch + count);
        return at == played_.end() ? -1 : static_cast<long>(at - played_.begin());
    }

    const std::vector<float>& Played() const { return played_; }

private:
    std::filesystem::path file_;
    std::vector<float> played_;
    std::string module_;
    std::unique_ptr<Child> player_;
};

class FullPrecisionTest : public testing::Test {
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

    // Takes a window in both precisions; false when none came in time.
    bool Take(std::vector<std::uint8_t>& bytes, std::vector<float>& full)
    {
        bytes.assign(kSize, 0);
        full.assign(kSize, 0.0f);
        if (WaitForCaptureWindow(*capture, 3000) < 0)
            return false;
        capture->NextFullBuffer(bytes.data(), full.data(), kSize);
        return true;
    }

    MessageRecorder messages;
    std::unique_ptr<Audio> capture;
    PulseDriver* pulse = nullptr; // capture's
};

// The same sound recorded as 8-bit by the server and in float by the
// capture: every 8-bit window the capture makes is found, byte for byte, in
// the server's own 8-bit recording, and its float samples are those played.
TEST_F(FullPrecisionTest, TheEightBitWindowsAreTheBytesTheServerRecords)
{
    if (ServerIsPipeWire())
        GTEST_SKIP() << "PipeWire runs a sink at its own rate, so the sound is resampled on the way, and makes "
                        "8-bit sound by a rule of its own (128 steps a side); the capture's 8-bit samples follow "
                        "PulseAudio's";
    ExactSound sound;
    ASSERT_TRUE(sound.Loaded()) << "pactl load-module module-null-sink failed";
    const auto recorded = std::filesystem::temp_directory_path() / ("tonalux-u8-" + std::to_string(getpid()) + ".raw");
    const int out = open(recorded.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(out, 0);
    auto server = std::make_unique<Child>(std::vector<std::string>{
        "parec", "--raw", "--rate=" + std::to_string(kRate), "--format=u8", "--channels=1", "--device=" + sound.Source()}, out);
    close(out);
    // A source the capture has not heard of yet is not recorded from: on a
    // busy machine the new sink's monitor may take a while to be listed.
    ASSERT_TRUE(RunUntil(
        [&] {
            const auto sources = capture->Sources();
            return std::any_of(sources.begin(), sources.end(), [&](const SoundSource& s) { return s.name == sound.Source(); });
        },
        30000))
        << sound.Source() << " never listed";
    capture->ChooseSource(sound.Source());
    ASSERT_TRUE(StartCaptureAndWait(*capture, kRate, kSize, Audio::kStartPatience)) << messages.texts.size();
    sound.Play();

    std::vector<std::vector<std::uint8_t>> windows;
    int halfSteps = 0;
    QElapsedTimer timer;
    timer.start();
    while (windows.size() < 8 && timer.elapsed() < 20000) {
        std::vector<std::uint8_t> bytes;
        std::vector<float> full;
        ASSERT_TRUE(Take(bytes, full));
        if (Span(bytes) < 100)
            continue; // before the sound, or its first window
        const long at = sound.Find(full.data(), 64);
        ASSERT_GE(at, 0) << "window " << windows.size() << " is not the sound played, sample for sample";
        ASSERT_LE(static_cast<std::size_t>(at) + kSize, sound.Played().size());
        ASSERT_TRUE(std::equal(full.begin(), full.end(), sound.Played().begin() + at)) << "window " << windows.size();
        for (float v : full) {
            const float level = static_cast<float>(static_cast<double>(v) * 127.0 + 128.0);
            halfSteps += level > 0.0f && level < 255.0f && level - std::floor(level) == 0.5f;
        }
        windows.push_back(bytes);
    }
    ASSERT_EQ(windows.size(), 8u);
    capture->StopCapture();
    // What the server has recorded by now covers the windows.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    server.reset();

    std::ifstream file(recorded, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(recorded);
    ASSERT_GT(bytes.size(), static_cast<std::size_t>(kSize) * 8);
    for (std::size_t w = 0; w < windows.size(); ++w)
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), windows[w].begin(), windows[w].end()), bytes.end())
            << "window " << w << " is not in the server's 8-bit recording";
    EXPECT_GT(halfSteps, 1000) << "the half steps were not met";
    EXPECT_TRUE(messages.texts.empty());
}

// A tone at -60 dBFS: a thousandth of full scale, an eighth of an 8-bit
// step. The 8-bit window is silence; the float one holds the tone.
TEST_F(FullPrecisionTest, ATone60dBUnderFullScaleIsInTheFloatSamplesOnly)
{
    // The player's own "vol 0.5" halves it once more.
    Tone tone({"sine", "442", "vol", "0.002"}, {});
    ASSERT_TRUE(tone.Playing());
    ASSERT_TRUE(StartCaptureAndWait(*capture, kRate, kSize, Audio::kStartPatience));
    std::vector<std::uint8_t> bytes;
    std::vector<float> full;
    // Past the start and the first window, which may hold the onset.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Take(bytes, full));
    const auto [bin, amplitude] = StrongestFloatBin(full);
    EXPECT_EQ(bin, 55) << "442 Hz is bin 55 at 8 Hz a bin";
    EXPECT_NEAR(amplitude, 0.001, 0.0003);
    EXPECT_EQ(Span(bytes), 0) << "the 8-bit samples cannot carry it";
}

// Every capture: read often enough, the stream is one unbroken run of the
// sound (the first read tells of the start); left unread for longer than it
// holds, it tells of a gap, then runs on unbroken again.
class StreamTest : public testing::TestWithParam<SoundCapture> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UsePulseServer()) << "no test sound server: run scripts/pulse-test-server.sh start ("
                                      << PulseDir() << "/env)";
        capture = GetParam().make(messages, kLoadedMachinePatience);
    }

    // Reads the stream while windows are taken, as the frame cycle does, for
    // `ms`: what it gave, and the gaps it told of and where.
    void Follow(int ms, std::vector<float>& stream, std::vector<std::size_t>& gaps, int readEveryMs = 20)
    {
        std::vector<float> chunk(kRate);
        std::vector<std::uint8_t> window(kSize);
        QElapsedTimer timer;
        timer.start();
        QElapsedTimer sinceRead;
        sinceRead.start();
        while (timer.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (capture->BufferDone())
                capture->NextBuffer(window.data());
            if (sinceRead.elapsed() < readEveryMs)
                continue;
            sinceRead.restart();
            for (;;) {
                bool gap = false;
                const std::size_t got = capture->ReadStream(chunk.data(), chunk.size(), gap);
                if (gap)
                    gaps.push_back(stream.size());
                stream.insert(stream.end(), chunk.begin(), chunk.begin() + static_cast<long>(got));
                if (got < chunk.size())
                    break;
            }
        }
    }

    MessageRecorder messages;
    std::unique_ptr<Capture> capture;
};

// A pure tone moves by at most this much from one sample to the next; a
// missing stretch makes a jump, unless it happens to join two equal levels.
// Several jumps are looked for at each place by checking the second
// difference too, which a sine keeps at most (2 pi f / rate)^2 of its
// amplitude.
bool Unbroken(const std::vector<float>& stream, std::size_t from, std::size_t to, double amplitude, double hz,
              std::size_t& where)
{
    const double step = 2 * std::numbers::pi * hz / kRate;
    const double most = amplitude * step * step * 1.5 + 2.0 / 32768;
    for (std::size_t i = from + 2; i < to; ++i)
        if (std::abs(stream[i] - 2 * stream[i - 1] + stream[i - 2]) > most) {
            where = i;
            return false;
        }
    return true;
}

TEST_P(StreamTest, EverySampleComesInOrderAndAGapIsToldWhenNotReadInTime)
{
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    ASSERT_TRUE(StartCaptureAndWait(*capture, kRate, kSize, kLoadedMachinePatience));
    std::vector<float> stream;
    std::vector<std::size_t> gaps;
    Follow(3000, stream, gaps);
    ASSERT_FALSE(gaps.empty());
    EXPECT_EQ(gaps.front(), 0u) << "the first read tells of the start";
    // About 3 s of sound, none of it lost on the way. The tone's first
    // stretch may hold the player's onset: the check begins a second in.
    EXPECT_GT(stream.size(), static_cast<std::size_t>(2 * kRate));
    EXPECT_EQ(gaps.size(), 1u) << "a gap at " << (gaps.size() > 1 ? gaps[1] : 0);
    std::size_t where = 0;
    EXPECT_TRUE(Unbroken(stream, kRate, stream.size(), 0.5, 442.0, where)) << "a break at sample " << where;

    // Not read for longer than the stream holds.
    const std::size_t before = stream.size();
    Follow(static_cast<int>(SoundStream::kSeconds * 1000) + 1500, stream, gaps, 1000000);
    std::vector<float> chunk(kRate / 4);
    bool gap = false;
    const std::size_t got = capture->ReadStream(chunk.data(), chunk.size(), gap);
    EXPECT_EQ(stream.size(), before);
    EXPECT_TRUE(gap) << "sound was lost and not told";
    EXPECT_EQ(got, chunk.size());
    // Then on again, unbroken.
    std::vector<float> after;
    std::vector<std::size_t> gapsAfter;
    Follow(1500, after, gapsAfter);
    EXPECT_TRUE(gapsAfter.empty());
    EXPECT_TRUE(Unbroken(after, 0, after.size(), 0.5, 442.0, where)) << "a break at sample " << where;
    EXPECT_TRUE(messages.texts.empty());
}

// A reader that follows the stream, from the middle of a run: it is told as
// the sound comes, a block (31 ms) or less at a time, not held back until
// the block that hands a window over (eight times a second), and gets it
// unbroken, while the windows go on.
TEST_P(StreamTest, AFollowerIsToldOfTheSoundBlockByBlock)
{
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    ASSERT_TRUE(StartCaptureAndWait(*capture, kRate, kSize, kLoadedMachinePatience));
    std::vector<float> chunk(kRate);
    std::vector<std::uint8_t> window(kSize);
    const auto run = [&](int ms, int& windows) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (capture->BufferDone()) {
                capture->NextBuffer(window.data());
                ++windows;
            }
        }
    };
    int windows = 0;
    run(500, windows);
    std::vector<float> stream;
    std::vector<std::size_t> gaps, reads;
    capture->SetStreamHandler([&] {
        for (;;) {
            bool gap = false;
            const std::size_t got = capture->ReadStream(chunk.data(), chunk.size(), gap);
            if (gap)
                gaps.push_back(stream.size());
            if (got > 0)
                reads.push_back(got);
            stream.insert(stream.end(), chunk.begin(), chunk.begin() + static_cast<long>(got));
            if (got < chunk.size())
                break;
        }
    });
    windows = 0;
    run(2500, windows);
    capture->SetStreamHandler({});

    // 80 blocks in 2.5 s; a machine that holds the loop up now and then
    // joins a few.
    const std::size_t block = WindowCycle::BlockFrames(kRate, kSize);
    const auto single = std::count_if(reads.begin(), reads.end(), [&](std::size_t n) { return n <= block; });
    EXPECT_GE(reads.size(), 50u) << "the follower was told of the sound " << reads.size() << " times in 2.5 s";
    EXPECT_GE(single, 40) << "pieces of a block or less, of " << reads.size();
    // A driver that starts the run again for its follower leaves a gap;
    // after the last one, and the tone's onset, the sound runs on unbroken.
    ASSERT_FALSE(gaps.empty());
    const std::size_t from = gaps.back() + kRate / 5;
    ASSERT_GT(stream.size(), from + kRate);
    std::size_t where = 0;
    EXPECT_TRUE(Unbroken(stream, from, stream.size(), 0.5, 442.0, where)) << "a break at sample " << where;
    EXPECT_GE(windows, 8) << "windows stopped coming";
    EXPECT_TRUE(messages.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(Captures, StreamTest, testing::ValuesIn(SoundCaptures()),
                         [](const testing::TestParamInfo<SoundCapture>& info) { return info.param.name; });

} // namespace
} // namespace tonalux
