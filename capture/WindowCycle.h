#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "capture/SoundStream.h"
#include "control/Capture.h"

namespace tonalux {

// The two window buffers of one recording and how the blocks of sound that
// the device delivers fill them.
//
// Two threads share it: the recording thread calls Block() with each block as
// it arrives, and the user-interface thread takes buffer 0 once it is done and
// queues it again (Take()). They share no lock: the done flags and the queue's
// count are atomics, and each buffer is written by the recording thread only
// while it is queued and read by the user-interface thread only once done.
//
// A window is one unbroken stretch of sound. When sound is lost (the device
// reports an overflow, or a block's time jumps ahead of where the previous one
// ended by more than a block), the window being filled is dropped and filled
// again. The device may join sound left over from before a gap to the block
// after it and date that block by its start, so the gap shows one block late:
// a full window is therefore handed over only when the next block arrives
// without a gap. That puts the hand-over a block later than the window's end,
// so the blocks that arrive while buffer 0 is with the frame are kept (the
// last few): those that arrived shortly before the frame queued buffer 0
// again (kKeptFor, or a block's time when longer) begin the next window, when
// the block after them arrives with no gap between. A quick frame then gets
// windows that follow each other without a sample missing, even when the
// device delivers two or three blocks at once or the machine keeps the frame
// waiting a few milliseconds; a later frame loses the sound of the blocks
// that arrived before that, so its next window still begins about when it
// asked for it.
//
// Everything is allocated by the constructor; Block() allocates nothing and
// takes no lock.
class WindowCycle {
public:
    static constexpr int kBuffers = 2;
    // Blocks kept at most while buffer 0 is with the frame; four of the
    // shortest blocks (about 4 ms) cover kKeptFor.
    static constexpr int kKeptBlocks = 4;
    // How long before buffer 0 is queued again a kept block may have arrived
    // and still begin the next window, in seconds.
    static constexpr double kKeptFor = 0.010;

    // Samples per block for windows of `size` samples at `rate`: blocks that
    // divide the window evenly, at least two to a window and none longer than
    // about 30 ms. A window then ends exactly at the end of a block, so none
    // of its sound is left over, and the recording threads wake a few dozen
    // times a second at most: each wakeup costs more than the copying.
    static unsigned long BlockFrames(int rate, int size);
    // The same, none longer than about 20 ms, for a device whose blocks are
    // the pieces a reader that follows the stream gets.
    static unsigned long ShortBlockFrames(int rate, int size);

    // Seconds on a clock that never goes back; the steady clock in the
    // program, a clock of their own in tests.
    using Clock = double (*)();
    static double SteadySeconds();

    // Windows of `size` bytes at `rate` samples per second, from blocks of at
    // most `blockFrames` samples. `signal` is an eventfd written each time
    // buffer 0 is handed over, or -1 for none. Both buffers are zero-filled and
    // queued, buffer 0 first. `clock` tells when blocks arrive and when
    // buffer 0 is queued again.
    WindowCycle(int size, int rate, unsigned long blockFrames, int signal, Clock clock = &SteadySeconds);

    WindowCycle(const WindowCycle&) = delete;
    WindowCycle& operator=(const WindowCycle&) = delete;

    int Size() const { return size_; }
    int Rate() const { return rate_; }
    // Samples in the longest block, as given at construction.
    unsigned long BlockLength() const { return blockFrames_; }

    // User-interface thread.
    bool Done(int buffer) const { return done_[buffer].load(std::memory_order_acquire); }
    // Copies buffer 0 into full[0 .. Size()-1], in -1..1 as recorded, and
    // its 8-bit samples (EightBitSample) into samples[0 .. Size()-1], and
    // queues it again; `full` may be null. Only after Done(0).
    void Take(std::uint8_t* samples, float* full = nullptr);
    // Every sample recorded, for one reader on any thread.
    SoundStream& Stream() { return stream_; }
    // Windows dropped because sound was lost while they were filled.
    long Dropped() const { return dropped_.load(std::memory_order_relaxed); }

    // Recording thread: how many samples, in blocks of this recording's
    // size, are still to come before the next window is handed over (its own
    // and the block after it), counted from the last Block().
    unsigned long FramesToHandOver() const;
    // Recording thread: windows handed over so far.
    unsigned long HandOvers() const { return handOvers_; }

    // Recording thread: one block of `frames` samples (none when `input` is
    // null). `time` is when its first sample was recorded, in seconds by the
    // stream's clock, or 0 when unknown; `overflow` says the device lost sound
    // before it. `arrived` is when the block came, by `clock`, for a device
    // whose blocks wait a while before they are given here; 0: now.
    // `streamed`: its first samples, already given to StreamAhead().
    void Block(const float* input, unsigned long frames, double time, bool overflow, double arrived = 0.0,
               unsigned long streamed = 0);
    // Recording thread: the beginning of a block still being gathered, for
    // the stream alone, so a reader that follows it need not wait for the
    // whole block. The block then comes to Block() with these as `streamed`.
    void StreamAhead(const float* input, unsigned long frames);

    // Any thread: from now on every write to the stream also raises the
    // signal, for a reader that follows it (Capture::SetStreamHandler).
    void RaiseForStream(bool on) { raiseForStream_.store(on, std::memory_order_relaxed); }
    // Recording thread, for a driver that writes many pieces at one wakeup:
    // the writes raise nothing themselves, RaiseStreamed() raises once for
    // all of them.
    void GatherRaises() { gatherRaises_ = true; }
    void RaiseStreamed();

    // Any thread but the recording one: every write to the stream goes to
    // `listener` too, and raises the signal (when raising for the stream)
    // only when it says so; null: none. Once this returns, the listener
    // before is no longer called.
    void Listen(StreamListener* listener);

private:
    void Queue(int buffer);
    bool SoundLost(unsigned long frames, double time, bool overflow);
    bool BufferQueued() const;
    void Store(const float* input, unsigned long frames);
    void Keep(const float* input, unsigned long frames, double arrived);
    void StoreKept();
    void DropOldestKept();
    void HandOver(int buffer);

    const int size_;
    const int rate_;
    const int signal_;
    std::array<std::unique_ptr<float[]>, kBuffers> buffers_;
    std::array<std::atomic<bool>, kBuffers> done_{};

    // Buffers handed to the device, oldest first: a single-producer (user
    // interface) single-consumer (recording thread) ring. Never holds more than
    // both buffers, so positions modulo kBuffers cannot collide.
    std::array<int, kBuffers> queue_{};
    std::atomic<unsigned> queued_{0};
    std::atomic<long> dropped_{0};

    // Recording-thread state: buffers taken from the queue, the one being
    // filled and how far, the full one waiting for the next block.
    unsigned taken_ = 0;
    int filling_ = -1;
    int filled_ = 0;
    int completed_ = -1;
    unsigned long handOvers_ = 0;
    // The last blocks that arrived while no buffer was queued, oldest first
    // from `keptFirst_`, in a ring of kKeptBlocks slots of `blockFrames_`
    // samples: their lengths and when they arrived.
    const unsigned long blockFrames_;
    const Clock clock_;
    std::unique_ptr<float[]> kept_;
    std::array<unsigned long, kKeptBlocks> keptFrames_{};
    std::array<double, kKeptBlocks> keptAt_{};
    int keptFirst_ = 0;
    int keptCount_ = 0;
    // When buffer 0 was last queued again, by `clock_`; published with the
    // queue's count.
    std::atomic<double> takenAt_{0.0};
    // When the next block's first sample should have been recorded, by the
    // stream's clock; 0 before the first block.
    double nextBlockTime_ = 0.0;
    std::atomic<bool> raiseForStream_{false};
    std::atomic<StreamListener*> listener_{nullptr};
    std::atomic<bool> listening_{false}; // the recording thread is in Heard()
    bool gapUnheard_ = true;             // sound lost before what the listener hears next
    bool gatherRaises_ = false;
    bool streamedUnraised_ = false;
    SoundStream stream_;
};

} // namespace tonalux
