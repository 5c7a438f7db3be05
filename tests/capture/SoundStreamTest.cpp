// The ring of every recorded sample: what a reader gets, in order, and where
// it is told of gaps.

#include <gtest/gtest.h>

#include <vector>

#include "capture/SoundStream.h"

namespace tonalux {
namespace {

// Checks the stream without a device by writing a counter as samples, so a lost, repeated or
// reordered sample shows as a wrong value. Each test writes to and reads from a single stream, so
// what a read should return depends on how far the earlier reads got. Ranges are half-open in both
// the writing helper and the expected values.
constexpr int kRate = 1000; // a ring of 4000 samples

// Writes samples from..to-1 of a counter, `block` at a time.
void WriteCounter(SoundStream& stream, int from, int to, int block = 100)
{
    std::vector<float> samples(static_cast<std::size_t>(block));
    for (int at = from; at < to; at += block) {
        // The last block may be short: 1000 samples in blocks of 70 make 14 full blocks and one of
        // 20.
        const int count = std::min(block, to - at);
        for (int i = 0; i < count; ++i)
            samples[static_cast<std::size_t>(i)] = static_cast<float>(at + i);
        stream.Write(samples.data(), static_cast<unsigned long>(count));
    }
}

struct Read {
    std::vector<float> samples;
    bool gap = false;
};

Read ReadAtMost(SoundStream& stream, std::size_t max)
{
    Read read;
    read.samples.resize(max);
    // The buffer needs its full length before the call; the count returned then cuts off the
    // unused tail.
    read.samples.resize(stream.Read(read.samples.data(), max, read.gap));
    return read;
}

std::vector<float> Counter(int from, int to)
{
    std::vector<float> samples;
    for (int i = from; i < to; ++i)
        samples.push_back(static_cast<float>(i));
    return samples;
}

TEST(SoundStreamTest, ReadsComeInOrderAndOnlyTheFirstTellsOfAGap)
{
    SoundStream stream(kRate);
    EXPECT_EQ(stream.Capacity(), 4000u);
    WriteCounter(stream, 0, 1000);
    Read first = ReadAtMost(stream, 300);
    EXPECT_TRUE(first.gap) << "nothing came before the start";
    EXPECT_EQ(first.samples, Counter(0, 300));
    Read second = ReadAtMost(stream, 5000);
    EXPECT_FALSE(second.gap);
    EXPECT_EQ(second.samples, Counter(300, 1000));
    EXPECT_TRUE(ReadAtMost(stream, 10).samples.empty());
    // Across the ring's end, several times over.
    for (int round = 1; round < 10; ++round) {
        // Each round is drained before the next, so the reader is never more than 1000 samples
        // behind and no gap may be told.
        WriteCounter(stream, round * 1000, (round + 1) * 1000, 70);
        Read read = ReadAtMost(stream, 5000);
        EXPECT_FALSE(read.gap);
        EXPECT_EQ(read.samples, Counter(round * 1000, (round + 1) * 1000)) << round;
    }
}

TEST(SoundStreamTest, AReadStopsAtAGapAndTheNextTellsOfIt)
{
    SoundStream stream(kRate);
    WriteCounter(stream, 0, 500);
    ReadAtMost(stream, 100);
    stream.Gap();
    WriteCounter(stream, 900, 1200);
    // The limit of 5000 would cover the 400 samples before the gap and the 300 after it, so only
    // the gap can end this read.
    Read before = ReadAtMost(stream, 5000);
    EXPECT_FALSE(before.gap);
    EXPECT_EQ(before.samples, Counter(100, 500));
    Read after = ReadAtMost(stream, 5000);
    EXPECT_TRUE(after.gap);
    EXPECT_EQ(after.samples, Counter(900, 1200));

    // Two gaps between reads: told once, from the last one on.
    stream.Gap();
    WriteCounter(stream, 2000, 2100);
    stream.Gap();
    WriteCounter(stream, 3000, 3100);
    Read both = ReadAtMost(stream, 5000);
    EXPECT_TRUE(both.gap);
    EXPECT_EQ(both.samples, Counter(3000, 3100));
    EXPECT_FALSE(ReadAtMost(stream, 10).gap);
}

TEST(SoundStreamTest, AReaderLeftBehindLosesTheOldestSoundAndIsTold)
{
    SoundStream stream(kRate);
    WriteCounter(stream, 0, 100);
    // Takes the gap told at the start, so the one expected below can only come from the overrun.
    ReadAtMost(stream, 5000);
    WriteCounter(stream, 100, 100 + 4001); // one more than the ring holds
    Read late = ReadAtMost(stream, 5000);
    EXPECT_TRUE(late.gap);
    // The reader resumes half a ring behind the newest sample: 4101 written less 2000 gives 2101
    // to 4100.
    EXPECT_EQ(late.samples, Counter(4101 - 2000, 4101)) << "the newest half";
    WriteCounter(stream, 4101, 4200);
    Read next = ReadAtMost(stream, 5000);
    EXPECT_FALSE(next.gap);
    EXPECT_EQ(next.samples, Counter(4101, 4200));
}

} // namespace
} // namespace tonalux
