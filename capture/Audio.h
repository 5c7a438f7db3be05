#pragma once

#include "capture/CaptureDriver.h"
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

// Shown once when the input chosen by the user goes away while it records.
inline constexpr const char* kSourceGoneText = QT_TRANSLATE_NOOP(
    "Messages", "L'entrée choisie n'est plus disponible : l'enregistrement continue sur l'entrée par défaut.");

// The program's capture: one recording session over a sound library's
// driver (PulseDriver, PortAudioDriver), which it owns. The session keeps
// what does not depend on the library: the window cycle of the current run
// handed to the frame cycle, the notifier on the driver's descriptor, the
// start with its wait and patience, how the end of a start is told, the
// input chosen, the count of dropped windows and the messages.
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
//
// A chosen input that is absent when a run starts gives the default,
// quietly; one that goes away while it records gives the default with one
// message. Choosing another input while a run records moves the run to it
// from its next window, or starts the run again on it where the driver
// cannot move a stream.
class Audio final : public Capture {
public:
    static constexpr std::chrono::milliseconds kStartWait{250};
    static constexpr std::chrono::milliseconds kStartPatience{10000};

    Audio(Messages& messages, std::unique_ptr<CaptureDriver> driver,
          std::chrono::milliseconds startPatience = kStartPatience);
    ~Audio() override;

    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool StartCapture(int rate, int size) override;
    bool Starting() const override { return static_cast<bool>(start_); }
    void StopCapture() override;
    void ChooseSource(const std::string& name) override;
    void FindSources() override;
    std::vector<SoundSource> Sources() const override;

    bool BufferDone() const override;
    void NextBuffer(std::uint8_t* samples) override;
    void NextFullBuffer(std::uint8_t* samples, float* full, int size) override;
    std::size_t ReadStream(float* out, std::size_t max, bool& gap) override;
    bool SetStreamListener(StreamListener* listener) override;

    // Samples per window of the current run; 0 when nothing is recording.
    int BufferSize() const;

    // Windows dropped because sound was lost while they were filled, over
    // this object's lifetime.
    long WindowsDropped() const;

    // The sound library this session records through.
    CaptureDriver& Driver() const { return *driver_; }

protected:
    void Following(bool on) override;

private:
    bool Watch(int signal);
    bool Begin(int rate, int size, bool told);
    unsigned long BlockFor(int rate, int size) const;
    void OnSignal();
    void CheckStart();
    bool EndStart(bool told);
    // How a start ended.
    struct StartEnd {
        enum How { Recording, NoAnswer, Refused } how = Recording;
        std::string reason; // the library's, when Refused
    };
    bool EndOfStart(const StartEnd& end, bool told, const char* note = "");
    void StopPatience();
    // The current run's windows go: their dropped ones stay counted.
    void Retire();

    Messages& messages_;
    const std::chrono::milliseconds startPatience_;
    const std::string streamName_; // kStreamName in the interface's language
    std::unique_ptr<CaptureDriver> driver_;

    std::shared_ptr<WindowCycle> windows_; // the current run's, or null
    StreamListener* listener_ = nullptr; // given to each run's window cycle
    std::shared_ptr<StartState> start_;    // while Starting()
    std::string chosen_;                   // the input asked for; empty for the default
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QTimer> patience_;
    std::unique_ptr<QTimer> retry_; // what the driver asked to be called back for
    long droppedBefore_ = 0;        // by runs already stopped
};

} // namespace tonalux
