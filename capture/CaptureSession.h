#pragma once

#include "capture/StartState.h"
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
// recording thread writes and the notifier that watches it, the start with
// its wait and patience, how the end of a start is told, the input chosen,
// and the count of dropped windows. A path implements the hooks below: it
// opens a run on its own thread and ends the run's StartState there, and
// closes a run without waiting on the device.
//
// A start waits kStartWait, which covers a start on a machine that is not
// overloaded, and otherwise returns true with the start still going
// (Starting()): it then has until the patience to begin recording, while
// the window goes on, and its end reaches the start handler. Without a Qt
// event loop to learn of that end, the start waits the whole patience.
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

    bool StartCapture(int rate, int size) final;
    bool Starting() const final { return static_cast<bool>(start_); }
    void StopCapture() final;
    void ChooseSource(const std::string& name) final;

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

    // The path's hooks, on the user-interface thread.
    //
    // Makes a run of windows of `size` at `rate` on `source` (empty: the
    // default) and has it opened, never waiting on the device; `start` is
    // ended on the path's thread. Empty, or why no run could be made at
    // all (the start then fails at once).
    virtual std::string OpenRun(int rate, int size, const std::string& source, std::shared_ptr<StartState> start) = 0;
    // The descriptor the path writes when a window is handed over, a start
    // has ended or something else is to be told; valid after OpenRun.
    virtual int Signal() const = 0;
    // The current run's windows, or null when nothing records.
    virtual WindowCycle* Windows() const = 0;
    // Lets the current run go, if any, without waiting on the device.
    // `opened`: its start ended recording (or there was none left).
    virtual void CloseRun(bool opened) = 0;
    // The start of the current run failed; `answered`: the path ended it,
    // rather than the patience.
    virtual void StartFailed(bool answered) = 0;
    // A text to show at the end of a start, or "".
    virtual const char* StartNote() { return ""; }
    // The user chose another input (`changed`) or the same again, while a
    // run may record.
    virtual void SourceChosen(bool changed) = 0;
    // The descriptor became readable.
    virtual void OnSignal() = 0;

    // Watches `signal` once there is an event loop to tell of it; true when
    // a start can be left to end later. Without one, BufferDone() and
    // Sources() still work, and a start is waited for here.
    bool Watch(int signal);

    // A start of a run, as StartCapture, that the session begins itself:
    // with `told`, its end reaches the start handler even when it ends
    // before this returns.
    bool Begin(int rate, int size, bool told);
    // From OnSignal: ends the start if the path has ended it.
    void CheckStart();

    const std::string& Chosen() const { return chosen_; }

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
    bool EndStart(bool told);
    void StopPatience();

    std::shared_ptr<StartState> start_; // while Starting()
    std::string chosen_;                // the input asked for; empty for the default
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QTimer> patience_;
    long droppedBefore_ = 0; // by runs already stopped
};

} // namespace tonalux
