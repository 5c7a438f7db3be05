#include "capture/WindowCycle.h"
#include "capture/EventSignal.h"

#include "common/SampleFormat.h"


#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace tonalux {

double WindowCycle::SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace {

// Halves of `size` down to at most 1/`perSecond` s at `rate`, or 32.
unsigned long Halved(int rate, int size, int perSecond)
{
    int frames = size / 2;
    while (frames > 32 && frames * perSecond > rate)
        frames /= 2;
    return static_cast<unsigned long>(frames);
}

} // namespace

unsigned long WindowCycle::BlockFrames(int rate, int size) { return Halved(rate, size, 32); }

unsigned long WindowCycle::ShortBlockFrames(int rate, int size) { return Halved(rate, size, 50); }

WindowCycle::WindowCycle(int size, int rate, unsigned long blockFrames, int signal, Clock clock)
    : size_(size), rate_(rate), signal_(signal), blockFrames_(blockFrames), clock_(clock),
      kept_(std::make_unique<float[]>(blockFrames * kKeptBlocks)), stream_(rate)
{
    for (auto& buffer : buffers_)
        buffer = std::make_unique<float[]>(static_cast<std::size_t>(size)); // zero-filled
    for (int i = 0; i < kBuffers; ++i)
        Queue(i);
}

void WindowCycle::Take(std::uint8_t* samples, float* full)
{
    const float* window = buffers_[0].get();
    for (int i = 0; i < size_; ++i)
        samples[i] = EightBitSample(window[i]);
    if (full)
        std::memcpy(full, window, static_cast<std::size_t>(size_) * sizeof(float));
    done_[0].store(false, std::memory_order_relaxed);
    takenAt_.store(clock_(), std::memory_order_relaxed);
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
void WindowCycle::StreamAhead(const float* input, unsigned long frames)
{
    stream_.Write(input, frames);
    bool tell = true;
    // Seen by Listen() before it lets the listener go, or the listener is
    // already gone (both sequentially consistent).
    listening_.store(true);
    if (StreamListener* listener = listener_.load()) {
        tell = listener->Heard(input, frames, gapUnheard_);
        gapUnheard_ = false;
    }
    listening_.store(false);
    if (!tell || !raiseForStream_.load(std::memory_order_relaxed) || signal_ < 0)
        return;
    if (gatherRaises_)
        streamedUnraised_ = true;
    else
        Raise(signal_);
}

void WindowCycle::Listen(StreamListener* listener)
{
    listener_.store(listener);
    while (listening_.load())
        std::this_thread::yield();
}

void WindowCycle::RaiseStreamed()
{
    if (!streamedUnraised_)
        return;
    streamedUnraised_ = false;
    Raise(signal_);
}

void WindowCycle::Block(const float* input, unsigned long frames, double time, bool overflow, double arrived,
                        unsigned long streamed)
{
    const bool lost = SoundLost(frames, time, overflow);
    if (lost) {
        stream_.Gap();
        gapUnheard_ = true;
    }
    if (input && frames > streamed)
        StreamAhead(input + streamed, frames - streamed);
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
    if (lost) {
        // Kept sound does not go on into what follows a gap, and after the
        // gap it may itself hold sound from both sides. The window would join
        // sound from both sides of the gap: fill it again, from the next
        // block, as this one may begin before the gap.
        keptCount_ = 0;
        if (filling_ >= 0 && filled_ > 0) {
            filled_ = 0;
            dropped_.fetch_add(1, std::memory_order_relaxed);
        }
        return;
    }
    if (!input)
        return;
    // A block given only now may have come while buffer 0 was with the
    // frame, before it was queued again: it is kept as it would have been.
    // (One that comes now never came before that.)
    const bool cameWhileTaken = filling_ < 0 && arrived > 0.0 && arrived < takenAt_.load(std::memory_order_relaxed);
    if (keptCount_ == 0 && !cameWhileTaken && (filling_ >= 0 || BufferQueued())) {
        Store(input, frames);
        return;
    }
    // Buffer 0 is with the frame, or blocks kept while it was are waiting to
    // go in first: this one waits behind them.
    if (frames > blockFrames_) {
        // Not a block of this recording's size: not analysed, and what was
        // kept no longer runs on into what comes next.
        keptCount_ = 0;
        return;
    }
    Keep(input, frames, arrived > 0.0 ? arrived : clock_());
    if (BufferQueued())
        StoreKept();
}

unsigned long WindowCycle::FramesToHandOver() const
{
    if (completed_ >= 0)
        return blockFrames_;
    long missing = filling_ >= 0 ? size_ - filled_ : size_;
    if (filling_ < 0) {
        // Blocks kept while buffer 0 is with the frame begin the next window.
        for (int i = 0; i < keptCount_; ++i)
            missing -= static_cast<long>(keptFrames_[(keptFirst_ + i) % kKeptBlocks]);
    }
    return static_cast<unsigned long>(std::max(missing, 0L)) + blockFrames_;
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

void WindowCycle::Keep(const float* input, unsigned long frames, double arrived)
{
    if (keptCount_ == kKeptBlocks)
        DropOldestKept();
    const int slot = (keptFirst_ + keptCount_) % kKeptBlocks;
    std::memcpy(kept_.get() + static_cast<std::size_t>(slot) * blockFrames_, input, frames * sizeof(float));
    keptFrames_[slot] = frames;
    keptAt_[slot] = arrived;
    ++keptCount_;
}

// The kept blocks go into the windows, oldest first, for as long as a buffer
// is there to take them; the rest wait for the next one. They follow each
// other without a gap (a gap empties the ring), so a full window is handed
// over as soon as a kept block comes after it. A window that buffer 0 begins
// anew does not begin with a block that arrived more than kKeptFor (or a
// block's time, when longer) before buffer 0 came back: that sound is from
// before the frame asked for the window.
void WindowCycle::StoreKept()
{
    const double since =
        takenAt_.load(std::memory_order_relaxed) - std::max(static_cast<double>(blockFrames_) / rate_, kKeptFor);
    while (keptCount_ > 0) {
        const int slot = keptFirst_;
        if (completed_ >= 0) {
            HandOver(completed_);
            completed_ = -1;
        }
        if (filling_ < 0 && !BufferQueued())
            return;
        if (filling_ >= 0 || keptAt_[slot] >= since)
            Store(kept_.get() + static_cast<std::size_t>(slot) * blockFrames_, keptFrames_[slot]);
        DropOldestKept();
    }
}

void WindowCycle::DropOldestKept()
{
    keptFirst_ = (keptFirst_ + 1) % kKeptBlocks;
    --keptCount_;
}

bool WindowCycle::BufferQueued() const { return taken_ != queued_.load(std::memory_order_acquire); }

void WindowCycle::HandOver(int buffer)
{
    ++handOvers_;
    done_[buffer].store(true, std::memory_order_release);
    if (buffer == 0 && signal_ >= 0) {
        Raise(signal_);
    }
}

void WindowCycle::Store(const float* input, unsigned long frames)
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
        std::memcpy(buffers_[filling_].get() + filled_, input, count * sizeof(float));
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
