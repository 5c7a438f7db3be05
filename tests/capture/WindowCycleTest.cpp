// How blocks of recorded sound become windows: one recording thread feeding
// blocks, the frame taking buffer 0 and queuing it again, and sound lost in
// the ways devices lose it. The recording here is a counter, so a window that
// joins sound from two places shows it in its bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "capture/EventSignal.h"
#include "capture/WindowCycle.h"

namespace tonalux {
namespace {

constexpr int kRate = 32768;
// Sample n of the recording has the value n % kPeriod: a prime, so that
// neither a block nor a window is a whole number of periods and a missing
// block always shows.
constexpr long kPeriod = 251;

std::uint8_t Sample(long n) { return static_cast<std::uint8_t>(n % kPeriod); }
// The recorded level whose 8-bit sample is Sample(n).
float Level(long n) { return (static_cast<float>(Sample(n)) - 128.0f) / 127.0f; }

// The recording's clock: blocks arrive when their last sample is recorded,
// and a frame takes its window a little after the block that woke it.
double gNow = 0.0;
double Now() { return gNow; }

// Whether the eventfd was raised since the last look; clears it.
bool Raised(int signal)
{
    std::uint64_t count = 0;
    return read(signal, &count, sizeof count) == sizeof count;
}
constexpr double kFrameDelay = 1e-4; // seconds

// How lost sound shows to the recording thread.
enum class Loss {
    Flag,       // the device reports an overflow; the block's time jumps too
    FlagOnly,   // an overflow, from a device that gives no times
    Clock,      // no flag, only the block's time jumps (the process was stopped)
    LeftOver,   // the block before the gap ends with sound from after it and
                // is dated by its start, so the jump shows one block late
};

std::string Name(Loss loss)
{
    switch (loss) {
    case Loss::Flag: return "overflow";
    case Loss::FlagOnly: return "overflow without times";
    case Loss::Clock: return "time jump";
    case Loss::LeftOver: return "left over";
    }
    return "?";
}

// A device recording the counter in blocks, and a frame that takes buffer 0
// `lateBlocks` blocks after it is handed over (0: before the next block).
class Recording {
public:
    Recording(int windowSize, unsigned long blockFrames, int lateBlocks = 0)
        : cycle_(windowSize, kRate, blockFrames, -1, &Now), size_(windowSize), block_(blockFrames), late_(lateBlocks),
          samples_(blockFrames)
    {
    }

    // One block; `missing` samples are lost before it, shown as `loss`.
    void Deliver(long missing = 0, Loss loss = Loss::Flag)
    {
        bool overflow = false;
        double time = static_cast<double>(next_) / kRate;
        if (missing > 0) {
            switch (loss) {
            case Loss::Flag:
                next_ += missing;
                time = static_cast<double>(next_) / kRate;
                overflow = true;
                break;
            case Loss::FlagOnly:
                next_ += missing;
                overflow = true;
                break;
            case Loss::Clock:
                next_ += missing;
                time = static_cast<double>(next_) / kRate;
                break;
            case Loss::LeftOver:
                // Half a block from before the gap, the rest from after it.
                for (unsigned long i = 0; i < block_; ++i)
                    samples_[i] = Level(next_ + static_cast<long>(i) + (i < block_ / 2 ? 0 : missing));
                gNow = static_cast<double>(next_ + static_cast<long>(block_) + missing) / kRate;
                cycle_.Block(samples_.data(), block_, time, false);
                next_ += static_cast<long>(block_) + missing;
                Frame();
                return; // the next block is dated where it really begins
            }
        }
        Arrive(time, overflow, loss == Loss::FlagOnly);
        Frame();
    }

    // `count` blocks in one go, as a sound server may hand them over: the
    // frame gets no chance between them.
    void Burst(int count)
    {
        const double arrival = static_cast<double>(next_ + count * static_cast<long>(block_)) / kRate;
        for (int i = 0; i < count; ++i)
            Arrive(static_cast<double>(next_) / kRate, false, false, arrival);
        Frame();
    }

    void Blocks(int count)
    {
        for (int i = 0; i < count; ++i)
            Deliver();
    }

    const std::vector<std::vector<std::uint8_t>>& Windows() const { return windows_; }
    long Dropped() const { return cycle_.Dropped(); }

private:
    void Arrive(double time, bool overflow, bool noTimes, double arrival = -1.0)
    {
        for (unsigned long i = 0; i < block_; ++i)
            samples_[i] = Level(next_ + static_cast<long>(i));
        next_ += static_cast<long>(block_);
        gNow = arrival >= 0.0 ? arrival : static_cast<double>(next_) / kRate;
        cycle_.Block(samples_.data(), block_, noTimes ? 0.0 : time, overflow);
    }

    void Frame()
    {
        if (!cycle_.Done(0)) {
            waited_ = 0;
            return;
        }
        if (waited_++ < late_)
            return;
        waited_ = 0;
        windows_.emplace_back(static_cast<std::size_t>(size_));
        gNow += kFrameDelay;
        cycle_.Take(windows_.back().data());
    }

    WindowCycle cycle_;
    const int size_;
    const unsigned long block_;
    const int late_;
    std::vector<float> samples_;
    long next_ = 0;
    int waited_ = 0;
    std::vector<std::vector<std::uint8_t>> windows_;
};

// Where the window first breaks, or -1 when it is one unbroken stretch.
int FirstBreak(const std::vector<std::uint8_t>& window)
{
    for (std::size_t i = 1; i < window.size(); ++i)
        if (window[i] != Sample(window[i - 1] + 1))
            return static_cast<int>(i);
    return -1;
}

// How many samples lie between the end of one window and the start of the
// next, modulo the counter's period.
long Between(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after)
{
    return ((after.front() - before.back() - 1) % kPeriod + kPeriod) % kPeriod;
}

struct Setting {
    int windowSize;
    unsigned long blockFrames;
};

// The default window and the smallest one, with the blocks the sound card
// delivers them in at 32768 Hz, and a window of many blocks.
constexpr Setting kSettings[] = {{4096, 1024}, {256, 128}, {4096, 512}};

// A frame that takes each window before the next block arrives gets windows
// that follow each other without a sample missing: the block that confirmed
// one window begins the next, so none of the sound is lost to the hand-over
// and a window is ready every window's worth of sound.
TEST(WindowCycleTest, WindowsTakenInTimeFollowEachOtherWithoutASampleMissing)
{
    for (const Setting setting : kSettings) {
        SCOPED_TRACE(std::to_string(setting.windowSize) + " points, blocks of " + std::to_string(setting.blockFrames));
        Recording recording(setting.windowSize, setting.blockFrames);
        const int blocksPerWindow = setting.windowSize / static_cast<int>(setting.blockFrames);
        recording.Blocks(40 * blocksPerWindow);

        const auto& windows = recording.Windows();
        // Forty windows of sound: one stays in buffer 1, the last waits for
        // the block that confirms it.
        ASSERT_EQ(windows.size(), 38u);
        EXPECT_EQ(windows.front().front(), Sample(0));
        // Buffer 1 holds the second window for good, so buffer 0's second
        // window is the third; from there on they join.
        EXPECT_EQ(Between(windows[0], windows[1]), setting.windowSize % kPeriod);
        for (std::size_t i = 0; i < windows.size(); ++i) {
            EXPECT_EQ(FirstBreak(windows[i]), -1) << "window " << i;
            if (i > 1) {
                EXPECT_EQ(Between(windows[i - 1], windows[i]), 0) << "before window " << i;
            }
        }
        EXPECT_EQ(recording.Dropped(), 0);
    }
}

// A sound server may hand two or three blocks over at once, so that the
// block after the one that confirms a window arrives before the frame could
// take it. Those blocks all arrived just before the frame asked for the next
// window: they begin it, and windows still follow each other without a
// sample missing, one for every window's worth of sound.
TEST(WindowCycleTest, BlocksArrivingTogetherStillGiveUnbrokenWindows)
{
    for (const Setting setting : kSettings) {
        for (const int together : {2, 3}) {
            // A burst longer than a window brings more than one window at a
            // time, and the frame takes one.
            if (together * static_cast<int>(setting.blockFrames) > setting.windowSize)
                continue;
            for (int phase = 0; phase < together; ++phase) {
                SCOPED_TRACE(std::to_string(setting.windowSize) + " points, blocks of " +
                             std::to_string(setting.blockFrames) + " arriving " + std::to_string(together) +
                             " at a time, after " + std::to_string(phase) + " single ones");
                Recording recording(setting.windowSize, setting.blockFrames);
                const int blocksPerWindow = setting.windowSize / static_cast<int>(setting.blockFrames);
                recording.Blocks(phase);
                const int bursts = 40 * blocksPerWindow / together;
                for (int i = 0; i < bursts; ++i)
                    recording.Burst(together);

                const auto& windows = recording.Windows();
                const int blocks = phase + bursts * together;
                // All but buffer 1's window and the last one or two, which
                // wait for the blocks that confirm them.
                ASSERT_GE(windows.size(), static_cast<std::size_t>(blocks / blocksPerWindow - 3));
                for (std::size_t i = 0; i < windows.size(); ++i) {
                    EXPECT_EQ(FirstBreak(windows[i]), -1) << "window " << i;
                    if (i > 1) {
                        EXPECT_EQ(Between(windows[i - 1], windows[i]), 0) << "before window " << i;
                    }
                }
            }
        }
    }
}

// A frame that comes late leaves no buffer queued for a while; the blocks
// that arrive meanwhile are kept. Those that arrived at most kKeptFor before
// it queued buffer 0 again (or the last one, when blocks are longer) begin the
// next window, the earlier ones are not analysed, and no kept block is joined
// to sound that does not follow it. So a frame a block late at 256 points
// loses nothing; one that never catches up loses whole blocks; at 4096 points
// (blocks longer than kKeptFor) exactly the blocks before the last are lost.
TEST(WindowCycleTest, AFrameTakingItsWindowLateLosesOnlyTheBlocksThatArrivedWellBefore)
{
    for (const Setting setting : kSettings) {
        for (const int late : {1, 2, 3}) {
            SCOPED_TRACE(std::to_string(setting.windowSize) + " points, frame " + std::to_string(late) +
                         " blocks late");
            Recording recording(setting.windowSize, setting.blockFrames, late);
            const int blocksPerWindow = setting.windowSize / static_cast<int>(setting.blockFrames);
            recording.Blocks(20 * blocksPerWindow);
            const auto& windows = recording.Windows();
            ASSERT_GE(windows.size(), 5u);
            const long block = static_cast<long>(setting.blockFrames);
            int gaps = 0;
            for (std::size_t i = 0; i < windows.size(); ++i) {
                EXPECT_EQ(FirstBreak(windows[i]), -1) << "window " << i;
                if (i < 2)
                    continue;
                const long between = Between(windows[i - 1], windows[i]);
                if (block == 128 && late == 1) {
                    EXPECT_EQ(between, 0) << "before window " << i;
                } else if (block == 128) {
                    bool wholeBlocks = false;
                    for (int k = 0; k <= late; ++k)
                        wholeBlocks = wholeBlocks || between == block * k % kPeriod;
                    EXPECT_TRUE(wholeBlocks) << between << " samples before window " << i;
                } else {
                    EXPECT_EQ(between, block * late % kPeriod) << "before window " << i;
                }
                gaps += between != 0;
            }
            // A frame two blocks late at two blocks a window never catches up.
            if (block == 128 && late > 1) {
                EXPECT_GT(gaps, 0);
            }
        }
    }
}

// Sound lost anywhere (before any block of a window, before the block that
// confirms it, before the block after the kept one), shown in any of the ways
// devices show it: no window handed over joins the two sides of the gap, and
// windows follow each other again right after it.
TEST(WindowCycleTest, NoWindowJoinsSoundFromBothSidesOfAGap)
{
    for (const Setting setting : kSettings) {
        const int blocksPerWindow = setting.windowSize / static_cast<int>(setting.blockFrames);
        for (const Loss loss : {Loss::Flag, Loss::FlagOnly, Loss::Clock, Loss::LeftOver}) {
            for (const int late : {0, 1}) {
                // Every block position over two windows, after the first two
                // (which fill both buffers).
                for (int at = 2 * blocksPerWindow; at < 4 * blocksPerWindow + 2; ++at) {
                    SCOPED_TRACE(std::to_string(setting.windowSize) + " points, " + Name(loss) + " before block " +
                                 std::to_string(at) + ", frame " + std::to_string(late) + " blocks late");
                    Recording recording(setting.windowSize, setting.blockFrames, late);
                    recording.Blocks(at);
                    const std::size_t before = recording.Windows().size();
                    recording.Deliver(3 * static_cast<long>(setting.blockFrames) + 37, loss);
                    recording.Blocks(12 * blocksPerWindow);

                    const auto& windows = recording.Windows();
                    for (std::size_t i = 0; i < windows.size(); ++i)
                        EXPECT_EQ(FirstBreak(windows[i]), -1) << "window " << i;
                    // At most the window under way and the next one are
                    // lost to the gap.
                    EXPECT_GE(windows.size() - before, late == 0 ? 10u : 4u);
                    if (late == 0) {
                        for (std::size_t i = windows.size() - 8; i < windows.size(); ++i)
                            EXPECT_EQ(Between(windows[i - 1], windows[i]), 0) << "before window " << i;
                    }
                }
            }
        }
    }
}

// A gap while a window is being filled drops that window: counted, so that
// the program can tell how often sound was lost.
TEST(WindowCycleTest, AWindowCutByAGapIsCountedAsDropped)
{
    Recording recording(4096, 1024);
    recording.Blocks(9); // two windows, and one block into the third
    recording.Deliver(5000, Loss::Flag);
    EXPECT_EQ(recording.Dropped(), 1);
    recording.Blocks(20);
    EXPECT_EQ(recording.Dropped(), 1);
}

// A sound server's client may give the blocks to the cycle only when the
// block that hands a window over has come, all together, each dated by when
// it came. The windows are then the ones the blocks given as they came make,
// also for a frame late enough that blocks kept while it held buffer 0 are
// too old to begin the next window: a block that came before the frame
// queued buffer 0 again counts as kept, whenever it is given.
TEST(WindowCycleTest, BlocksGivenTogetherWhenAWindowIsDueMakeTheWindowsOfBlocksGivenAsTheyCame)
{
    for (const Setting setting : kSettings) {
        const double block = static_cast<double>(setting.blockFrames) / kRate;
        for (const int late : {0, 1, 2, 4}) {
            SCOPED_TRACE(std::to_string(setting.windowSize) + " points, blocks of " +
                         std::to_string(setting.blockFrames) + ", frame " + std::to_string(late) + " blocks late");
            WindowCycle asTheyCame(setting.windowSize, kRate, setting.blockFrames, -1, &Now);
            WindowCycle together(setting.windowSize, kRate, setting.blockFrames, -1, &Now);
            std::vector<std::vector<float>> blocks;
            std::vector<double> came;
            std::size_t given = 0; // blocks `together` has had
            double takeAt = -1.0;
            int windows = 0;
            int apart = 0; // windows that do not follow the one before
            std::vector<std::uint8_t> first(static_cast<std::size_t>(setting.windowSize));
            std::vector<std::uint8_t> second(first.size());
            std::vector<std::uint8_t> before;
            const int blocksPerWindow = setting.windowSize / static_cast<int>(setting.blockFrames);
            for (int i = 0; i < 30 * blocksPerWindow; ++i) {
                blocks.emplace_back(setting.blockFrames);
                for (unsigned long j = 0; j < setting.blockFrames; ++j)
                    blocks.back()[j] = Level(i * static_cast<long>(setting.blockFrames) + static_cast<long>(j));
                gNow = (i + 1) * block;
                came.push_back(gNow);
                asTheyCame.Block(blocks.back().data(), setting.blockFrames, 0.0, false);
                if (asTheyCame.Done(0) && takeAt < 0.0) {
                    // The client wakes for the block that handed the window over.
                    for (; given < blocks.size(); ++given)
                        together.Block(blocks[given].data(), setting.blockFrames, 0.0, false, came[given]);
                    ASSERT_TRUE(together.Done(0)) << "block " << i;
                    takeAt = gNow + late * block;
                }
                if (takeAt >= 0.0 && gNow >= takeAt) {
                    gNow += kFrameDelay;
                    asTheyCame.Take(first.data());
                    together.Take(second.data());
                    ASSERT_EQ(first, second) << "window " << windows;
                    if (!before.empty())
                        apart += Between(before, first) != 0;
                    before = first;
                    ++windows;
                    takeAt = -1.0;
                }
            }
            EXPECT_GE(windows, 10);
            // Late frames at short blocks lose sound between windows: the case
            // where the blocks' dates matter was met.
            if (late == 4 && setting.blockFrames == 128) {
                EXPECT_GT(apart, 0);
            }
        }
    }
}

// A listener on the recording thread hears every sample written to the
// stream, in order, and is told of a gap after sound was lost; the follower
// is woken only when the listener says so, and a listener let go hears
// nothing more.
TEST(WindowCycleTest, AListenerHearsTheStreamAndChoosesTheWakeups)
{
    constexpr int kSize = 16384;
    constexpr unsigned long kBlock = 1024;
    const int signal = NewSignal();
    ASSERT_GE(signal, 0);
    const auto raised = [&] { return Raised(signal); };
    struct Ears : StreamListener {
        std::vector<float> heard;
        std::vector<std::size_t> gaps;
        bool answer = false;
        bool Heard(const float* samples, std::size_t count, bool gap) override
        {
            if (gap)
                gaps.push_back(heard.size());
            heard.insert(heard.end(), samples, samples + count);
            return answer;
        }
    } ears;
    // Windows longer than the eight blocks: the only raises are the stream's.
    gNow = 1.0;
    WindowCycle cycle(kSize, kRate, kBlock, signal, &Now);
    cycle.RaiseForStream(true);
    cycle.Listen(&ears);
    std::vector<float> block(kBlock);
    long n = 0;
    for (int b = 0; b < 8; ++b) {
        for (auto& v : block)
            v = Level(n++);
        ears.answer = b % 3 == 0;
        // The fifth block comes after lost sound.
        cycle.Block(block.data(), kBlock, 0.0, b == 4);
        EXPECT_EQ(raised(), ears.answer) << "block " << b;
    }
    ASSERT_EQ(ears.heard.size(), 8 * kBlock);
    for (std::size_t i = 0; i < ears.heard.size(); ++i)
        ASSERT_EQ(ears.heard[i], Level(static_cast<long>(i))) << i;
    EXPECT_EQ(ears.gaps, (std::vector<std::size_t>{0, 4 * kBlock}));
    cycle.Listen(nullptr);
    cycle.Block(block.data(), kBlock, 0.0, false);
    EXPECT_EQ(ears.heard.size(), 8 * kBlock);
    close(signal);
}

// A driver that hands the stream the beginning of a block before the block is
// whole: each sample reaches the stream once, in order, whether or not the
// block's first part went ahead, and the windows are those of whole blocks.
// A follower is woken by each write, or once for a wakeup's writes.
TEST(WindowCycleTest, SoundStreamedAheadOfItsBlockComesOnceAndWakesTheFollower)
{
    constexpr int kSize = 4096;
    constexpr unsigned long kBlock = 1024;
    const int signal = NewSignal();
    ASSERT_GE(signal, 0);
    const auto raised = [&] { return Raised(signal); };
    for (const bool gather : {false, true}) {
        SCOPED_TRACE(gather ? "raised once a wakeup" : "raised at each write");
        gNow = 1.0;
        WindowCycle cycle(kSize, kRate, kBlock, signal, &Now);
        if (gather)
            cycle.GatherRaises();
        std::vector<float> block(kBlock);
        long n = 0;
        std::vector<float> read(kRate);
        std::vector<float> stream;
        bool gap = false;
        for (int b = 0; b < 12; ++b) {
            for (auto& v : block)
                v = Level(n++);
            // Every other block in three pieces ahead of it, the others whole;
            // the follower comes in at the fourth.
            if (b == 4)
                cycle.RaiseForStream(true);
            unsigned long ahead = 0;
            if (b % 2 == 1) {
                for (const unsigned long piece : {300ul, 400ul}) {
                    cycle.StreamAhead(block.data() + ahead, piece);
                    ahead += piece;
                    if (b >= 4 && !gather) {
                        EXPECT_TRUE(raised()) << "block " << b;
                    }
                }
            }
            cycle.Block(block.data(), kBlock, 0.0, false, 0.0, ahead);
            // Buffer 0 is handed over with a raise of its own; the stream's
            // writes raise only once followed.
            const bool windowCame = cycle.Done(0);
            if (gather) {
                EXPECT_EQ(raised(), windowCame) << "block " << b;
                cycle.RaiseStreamed();
                EXPECT_EQ(raised(), b >= 4) << "block " << b;
            } else {
                EXPECT_EQ(raised(), b >= 4 || windowCame) << "block " << b;
            }
            if (windowCame) {
                std::vector<std::uint8_t> bytes(kSize);
                cycle.Take(bytes.data());
                for (int i = 0; i < kSize; ++i)
                    ASSERT_EQ(bytes[static_cast<std::size_t>(i)], Sample(static_cast<long>(b - 4) * static_cast<long>(kBlock) + i))
                        << "block " << b << ", sample " << i;
            }
            const std::size_t got = cycle.Stream().Read(read.data(), read.size(), gap);
            stream.insert(stream.end(), read.begin(), read.begin() + static_cast<long>(got));
        }
        ASSERT_EQ(stream.size(), 12 * kBlock);
        for (std::size_t i = 0; i < stream.size(); ++i)
            ASSERT_EQ(stream[i], Level(static_cast<long>(i))) << "stream sample " << i;
    }
    close(signal);
}

// Short blocks are at most 20 ms and divide the window, as the others do at
// about 30 ms.
TEST(WindowCycleTest, ShortBlocksForAFollowedDevice)
{
    struct Case {
        int rate, size;
        unsigned long blocks, shortBlocks;
    };
    for (const Case c : {Case{32768, 4096, 1024, 512}, Case{8192, 1024, 256, 128}, Case{4096, 512, 128, 64},
                         Case{32768, 256, 128, 128}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.size);
        EXPECT_EQ(WindowCycle::BlockFrames(c.rate, c.size), c.blocks);
        EXPECT_EQ(WindowCycle::ShortBlockFrames(c.rate, c.size), c.shortBlocks);
    }
}

} // namespace
} // namespace tonalux
