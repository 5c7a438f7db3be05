#include "capture/SoundStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tonalux {

SoundStream::SoundStream(int rate)
    : capacity_(static_cast<std::size_t>(std::ceil(kSeconds * std::max(rate, 1)))),
      ring_(std::make_unique<float[]>(capacity_))
{
}

void SoundStream::Write(const float* samples, unsigned long count)
{
    std::uint64_t at = written_.load(std::memory_order_relaxed);
    while (count > 0) {
        const std::size_t slot = static_cast<std::size_t>(at % capacity_);
        const std::size_t n = std::min<std::size_t>(count, capacity_ - slot);
        std::memcpy(ring_.get() + slot, samples, n * sizeof(float));
        samples += n;
        count -= n;
        at += n;
    }
    written_.store(at, std::memory_order_release);
}

void SoundStream::Gap()
{
    const std::uint64_t gap = gap_.load(std::memory_order_relaxed);
    gap_.store(Mark(written_.load(std::memory_order_relaxed), (gap & kCountMask) + 1),
               std::memory_order_release);
}

std::size_t SoundStream::Read(float* out, std::size_t max, bool& gap)
{
    gap = false;
    for (;;) {
        // The gap first: the sound written since is then known to reach its
        // place.
        const std::uint64_t mark = gap_.load(std::memory_order_acquire);
        const std::uint64_t written = written_.load(std::memory_order_acquire);
        const std::uint64_t gapAt = mark >> kCountBits;
        const std::uint64_t gaps = mark & kCountMask;
        if (written - read_ > capacity_) {
            // Overrun: keep the newest half, which the writer will not reach
            // before it is copied out.
            read_ = written - capacity_ / 2;
            gap = true;
        }
        std::uint64_t end = written;
        if (gaps != (gapsSeen_ & kCountMask)) {
            const std::uint64_t unseen = (gaps - gapsSeen_) & kCountMask;
            if (unseen > 1 || gapAt <= read_) {
                // Only the last gap's place is kept: the sound before it
                // does not run on without a break anyway.
                read_ = std::max(read_, gapAt);
                gapsSeen_ = gaps;
                gap = true;
            } else {
                end = gapAt; // up to the gap now, the gap at the next call
            }
        }
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(end > read_ ? end - read_ : 0, max));
        std::uint64_t at = read_;
        std::size_t copied = 0;
        while (copied < count) {
            const std::size_t slot = static_cast<std::size_t>(at % capacity_);
            const std::size_t n = std::min(count - copied, capacity_ - slot);
            std::memcpy(out + copied, ring_.get() + slot, n * sizeof(float));
            copied += n;
            at += n;
        }
        // The writer may have gone round the ring over what was copied.
        if (written_.load(std::memory_order_acquire) - read_ > capacity_) {
            read_ = written_.load(std::memory_order_relaxed) - capacity_ / 2;
            gap = true;
            continue;
        }
        read_ = at;
        return count;
    }
}

} // namespace tonalux
