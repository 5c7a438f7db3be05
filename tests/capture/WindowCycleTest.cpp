// How blocks of recorded sound become windows: one recording thread feeding
// blocks, the frame taking buffer 0 and queuing it again, and sound lost in
// the ways devices lose it. The recording here is a counter, so a window that
// joins sound from two places shows it in its bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "capture/WindowCycle.h"

namespace tonalux {
namespace {

constexpr int kRate = 32768;
// Sample n of the recording has the value n % kPeriod: a prime, so that
// neither a block nor a window is a whole number of periods and a missing
// block always shows.
constexpr long kPeriod = 251;

std::uint8_t Sample(long n) { return static_cast<std::uint8_t>(n % kPeriod); }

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
        : cycle_(windowSize, kRate, blockFrames, -1), size_(windowSize), block_(blockFrames), late_(lateBlocks),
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
                    samples_[i] = Sample(next_ + static_cast<long>(i) + (i < block_ / 2 ? 0 : missing));
                cycle_.Block(samples_.data(), block_, time, false);
                next_ += static_cast<long>(block_) + missing;
                Frame();
                return; // the next block is dated where it really begins
            }
        }
        for (unsigned long i = 0; i < block_; ++i)
            samples_[i] = Sample(next_ + static_cast<long>(i));
        cycle_.Block(samples_.data(), block_, loss == Loss::FlagOnly ? 0.0 : time, overflow);
        next_ += static_cast<long>(block_);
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
        cycle_.Take(windows_.back().data());
    }

    WindowCycle cycle_;
    const int size_;
    const unsigned long block_;
    const int late_;
    std::vector<std::uint8_t> samples_;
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

// A frame that comes late leaves no buffer queued for a while: only the last
// block of that while begins the next window, the earlier ones are not
// analysed, and no kept block is joined to sound that does not follow it.
TEST(WindowCycleTest, AFrameTakingItsWindowLateGetsUnbrokenWindowsFromAfterItQueuedTheBuffer)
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
            // From the third window on, each begins with the last block that
            // arrived before its buffer was queued again; the ones before that
            // are lost.
            for (std::size_t i = 0; i < windows.size(); ++i) {
                EXPECT_EQ(FirstBreak(windows[i]), -1) << "window " << i;
                if (i > 1) {
                    EXPECT_EQ(Between(windows[i - 1], windows[i]),
                              static_cast<long>(setting.blockFrames) * late % kPeriod)
                        << "before window " << i;
                }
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

} // namespace
} // namespace tonalux
