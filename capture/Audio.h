#pragma once

#include "control/Capture.h"
#include "control/Messages.h"

#include <portaudio.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class QSocketNotifier;

namespace tonalux {

// Records the system's default input device through PortAudio, 8-bit unsigned
// mono, into the two-buffer cycle described by Capture.
//
// The audio callback runs on PortAudio's thread and only copies samples and
// sets flags; the user-interface thread learns that buffer 0 is complete from
// an eventfd watched by a QSocketNotifier, so it never polls.
class Audio final : public Capture {
public:
    explicit Audio(Messages& messages);
    ~Audio() override;

    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool StartCapture(int rate, int size) override;
    bool BufferDone() const override;
    void NextBuffer(std::uint8_t* samples) override;
    void StopCapture() override;

    // Bytes per buffer of the current run; 0 when nothing is recording.
    int BufferSize() const { return size_; }

private:
    static constexpr int kBuffers = 2;

    // Called by PortAudio on its own thread.
    static int Record(const void* input, void* output, unsigned long frames,
                      const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags flags, void* self);
    void Store(const std::uint8_t* input, unsigned long frames);

    void Queue(int buffer);
    void Fail(PaError error);
    void OnBufferSignal();

    Messages& messages_;

    bool initialized_ = false;
    PaStream* stream_ = nullptr;
    int size_ = 0;
    std::array<std::unique_ptr<std::uint8_t[]>, kBuffers> buffers_;
    std::array<std::atomic<bool>, kBuffers> done_{};

    // Buffers handed to the device, oldest first: a single-producer (user
    // interface) single-consumer (audio callback) ring. Never holds more than
    // both buffers, so positions modulo kBuffers cannot collide.
    std::array<int, kBuffers> queue_{};
    std::atomic<unsigned> queued_{0}; // written by the user-interface thread

    // Audio-callback state: buffers taken from the queue, the one being
    // filled and how far.
    unsigned taken_ = 0;
    int filling_ = -1;
    int filled_ = 0;

    int signal_ = -1; // eventfd
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace tonalux
