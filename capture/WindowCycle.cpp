#include "capture/WindowCycle.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace tonalux {

WindowCycle::WindowCycle(int size, int rate, unsigned long blockFrames, int signal)
    : size_(size), rate_(rate), signal_(signal), stashCapacity_(blockFrames),
      stash_(std::make_unique<std::uint8_t[]>(blockFrames))
{
    for (auto& buffer : buffers_)
        buffer = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size)); // zero-filled
    for (int i = 0; i < kBuffers; ++i)
        Queue(i);
}

void WindowCycle::Take(std::uint8_t* samples)
{
    std::memcpy(samples, buffers_[0].get(), static_cast<std::size_t>(size_));
    done_[0].store(false, std::memory_order_relaxed);
    Queue(0);
}

// User-interface thread.
void WindowCycle::Queue(int buffer)
{
    const unsigned position = queued_.load(std::memory_order_relaxed);
    queue_[position % kBuffers] = buffer;
    queued_.store(position + 1, std::memory_order_release);
}

// Recording thread from here on: no allocation, no locks.
void WindowCycle::Block(const std::uint8_t* input, unsigned long frames, double time, bool overflow)
{
    const bool lost = SoundLost(frames, time, overflow);
    if (completed_ >= 0) {
        // The full window's last block may end with sound from after a gap
        // that shows only now: hand it over only when this block follows
        // without one.
        if (lost && filling_ < 0) {
            filling_ = completed_;
            filled_ = 0;
            dropped_.fetch_add(1, std::memory_order_relaxed);
        } else {
            HandOver(completed_);
        }
        completed_ = -1;
    }
    if (stashed_ > 0) {
        // The block kept from last time begins the window if buffer 0 came
        // back before this block and nothing was lost between the two. After
        // a gap it may itself hold sound from both sides: never used then.
        if (!lost && filling_ < 0 && BufferQueued())
            Store(stash_.get(), stashed_);
        stashed_ = 0;
    }
    if (lost) {
        // The window would join sound from both sides of the gap: fill it
        // again, from the next block, as this one may begin before the gap.
        if (filling_ >= 0 && filled_ > 0) {
            filled_ = 0;
            dropped_.fetch_add(1, std::memory_order_relaxed);
        }
        return;
    }
    if (!input)
        return;
    if (filling_ < 0 && !BufferQueued() && frames <= stashCapacity_) {
        // Buffer 0 is with the frame: keep this block, in place of any kept
        // before, until the next one shows whether it can begin the next
        // window.
        std::memcpy(stash_.get(), input, frames);
        stashed_ = frames;
        return;
    }
    Store(input, frames);
}

// A block that does not follow the previous one: the device saw its buffer
// run over, or the stream's clock says sound is missing between the two (a
// program held up as a whole loses sound without any flag). The clock's own
// jitter stays well below the tolerance.
bool WindowCycle::SoundLost(unsigned long frames, double time, bool overflow)
{
    constexpr double kLeastGap = 0.010; // seconds
    bool lost = overflow;
    if (time > 0.0) {
        const double block = static_cast<double>(frames) / rate_;
        if (nextBlockTime_ > 0.0 && time - nextBlockTime_ > std::max(block, kLeastGap))
            lost = true;
        nextBlockTime_ = time + block;
    }
    return lost;
}

bool WindowCycle::BufferQueued() const { return taken_ != queued_.load(std::memory_order_acquire); }

void WindowCycle::HandOver(int buffer)
{
    done_[buffer].store(true, std::memory_order_release);
    if (buffer == 0 && signal_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(signal_, &one, sizeof one);
    }
}

void WindowCycle::Store(const std::uint8_t* input, unsigned long frames)
{
    while (frames > 0) {
        if (filling_ < 0) {
            if (!BufferQueued())
                return; // no buffer queued: this sound is not analysed
            filling_ = queue_[taken_ % kBuffers];
            filled_ = 0;
            ++taken_;
        }
        const auto count = std::min<unsigned long>(frames, static_cast<unsigned long>(size_ - filled_));
        std::memcpy(buffers_[filling_].get() + filled_, input, count);
        input += count;
        frames -= count;
        filled_ += static_cast<int>(count);
        if (filled_ == size_) {
            if (completed_ >= 0)
                HandOver(completed_); // two windows in one block: no gap between them
            completed_ = filling_;
            filling_ = -1;
        }
    }
}

} // namespace tonalux
