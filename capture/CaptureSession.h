#pragma once

#include "capture/WindowCycle.h"
#include "control/Capture.h"
#include "control/Messages.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class QSocketNotifier;
class QTimer;

namespace tonalux {

// What every recording path shares above its driver: the window cycle of
// the current run handed to the frame cycle, the event descriptor the
// recording thread writes and the notifier that watches it, the start's
// wait and patience, how the end of a start is told, and the count of
// dropped windows.
//
// A failed start is told to the frame cycle first (the start handler), so
// the analysis has stopped before the user reads why: a message box runs
// an event loop of its own, in which a frame cycle still running would find
// the stalled recording and show a second box with a false reason.
class CaptureSession : public Capture {
public:
    static constexpr std::chrono::milliseconds kStartWait{250};
    static constexpr std::chrono::milliseconds kStartPatience{10000};

    ~CaptureSession() override;

    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    bool BufferDone() const override;
    void NextBuffer(std::uint8_t* samples) override;
    void NextFullBuffer(std::uint8_t* samples, float* full, int size) override;
    std::size_t ReadStream(float* out, std::size_t max, bool& gap) override;

    // Samples per window of the current run; 0 when nothing is recording.
    int BufferSize() const;

    // Windows dropped because sound was lost while they were filled, over
    // this object's lifetime.
    long WindowsDropped() const;

protected:
    CaptureSession(Messages& messages, std::chrono::milliseconds startPatience);

    // The current run's windows, or null when nothing records.
    virtual WindowCycle* Windows() const = 0;
    // The descriptor became readable.
    virtual void OnSignal() = 0;
    // The start's patience ran out.
    virtual void OnStartPatienceOver() = 0;

    // Watches `signal` once there is an event loop to tell of it; true when
    // a start can be left to end later. Without one, BufferDone() and
    // Sources() still work, and a start is waited for here.
    bool Watch(int signal);
    // How long a start holds its caller: kStartWait with an event loop, the
    // whole patience without.
    std::chrono::milliseconds StartWait() const;
    void StartPatience(std::chrono::milliseconds left);
    void StopPatience();

    // A run's windows are about to go: their dropped ones stay counted.
    void Retire(const WindowCycle& windows) { droppedBefore_ += windows.Dropped(); }

    // The end of a start, `failure` empty when recording. `told`: the frame
    // cycle waits to hear of it through the start handler (a start that had
    // returned true while still going, or one the session began itself).
    // Shows `note` (a text of the program's, translated) when not empty,
    // then the failure, once the frame cycle has heard. True when recording.
    bool EndOfStart(const std::string& failure, bool told, const char* note = "");

    Messages& messages_;
    const std::chrono::milliseconds startPatience_;

private:
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QTimer> patience_;
    long droppedBefore_ = 0; // by runs already stopped
};

} // namespace tonalux
