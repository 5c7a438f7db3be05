#pragma once

#include "control/Capture.h"
#include "control/Messages.h"

#include <portaudio.h>

#include <chrono>
#include <cstdint>
#include <memory>

class QSocketNotifier;

namespace tonalux {

// The text shown when the device takes too long to start recording, as a
// frozen sound server does.
inline constexpr const char* kDeviceNotRespondingText = "Le périphérique d'enregistrement ne répond pas.";

// Records the system's default input device through PortAudio, 8-bit unsigned
// mono, into the two-buffer cycle described by Capture.
//
// The audio callback runs on PortAudio's thread and only copies samples and
// sets flags; the user-interface thread learns that buffer 0 is complete from
// an eventfd watched by a QSocketNotifier, so it never polls.
//
// Opening, starting and closing the device can block for a minute when the
// sound server hangs, so they run on a device thread of their own and the
// user-interface thread never waits on the device: StopCapture hands the run
// away and returns, StartCapture waits at most kStartTimeout.
class Audio final : public Capture {
public:
    static constexpr std::chrono::milliseconds kStartTimeout{3000};
    // How long the program's exit waits for a device that still has not let go.
    static constexpr std::chrono::milliseconds kExitTimeout{2000};

    explicit Audio(Messages& messages);
    ~Audio() override;

    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool StartCapture(int rate, int size) override;
    bool BufferDone() const override;
    void NextBuffer(std::uint8_t* samples) override;
    void StopCapture() override;

    // Bytes per buffer of the current run; 0 when nothing is recording.
    int BufferSize() const;

private:
    struct Run;    // one recording: buffers, queue and stream
    struct Device; // the device thread and what it shares with the runs
    struct Start;  // a start handed to the device thread

    static int Record(const void* input, void* output, unsigned long frames,
                      const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags flags, void* run);
    static void Store(Run& run, const std::uint8_t* input, unsigned long frames);
    static void Open(Start& start, int rate);
    static void Close(Run& run);

    static void Queue(Run& run, int buffer);
    void OnBufferSignal();

    Messages& messages_;
    // Created by the first start; the device thread holds it too, so it
    // outlives this object when the thread is left behind at exit.
    std::shared_ptr<Device> device_;
    // The run being recorded. Once stopped it belongs to the device thread,
    // which frees it after the stream is closed.
    std::shared_ptr<Run> run_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace tonalux
