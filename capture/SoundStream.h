#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tonalux {

// Every sample of one recording, in order, for a reader that follows the
// sound without a break: a ring of a few seconds that the recording thread
// writes and one other thread reads, without a lock.
//
// The writer never waits. A reader that falls more than the ring behind
// loses the oldest sound and is told of a gap; so is one that reaches a
// place where the recording itself lost sound (Gap()). A new ring begins
// with a gap, as nothing before it joins what it holds.
class SoundStream {
public:
    static constexpr double kSeconds = 4.0;

    // A ring of kSeconds at `rate`, allocated here once.
    explicit SoundStream(int rate);

    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Writer.
    void Write(const float* samples, unsigned long count);
    // Sound was lost before what is written next.
    void Gap();

    // Reader: at most `max` samples, the oldest not yet read, into `out`;
    // how many. `gap` is set when sound is missing before the first of them.
    std::size_t Read(float* out, std::size_t max, bool& gap);

    std::size_t Capacity() const { return capacity_; }

private:
    // A gap's place in the stream and how many gaps came before it, in one
    // word so that a reader sees both of the same gap.
    static constexpr int kCountBits = 16;
    static constexpr std::uint64_t kCountMask = (std::uint64_t{1} << kCountBits) - 1;
    static std::uint64_t Mark(std::uint64_t position, std::uint64_t count)
    {
        return position << kCountBits | (count & kCountMask);
    }

    const std::size_t capacity_;
    std::unique_ptr<float[]> ring_;
    std::atomic<std::uint64_t> written_{0}; // samples written, ever
    std::atomic<std::uint64_t> gap_{Mark(0, 1)};

    // Reader only.
    std::uint64_t read_ = 0;
    std::uint64_t gapsSeen_ = 0;
};

} // namespace tonalux
