#pragma once

// The captures that record from a sound server, each made through one
// function, so a test of the server's faults runs against every one of them
// (a parameterised suite over Captures()), and the deadlines those tests
// allow, taken from the program's own constants.

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "capture/Audio.h"
#include "capture/PortAudioDriver.h"
#include "capture/PulseDriver.h"
#include "control/AnalysisController.h"
#include "control/Capture.h"
#include "control/Messages.h"

namespace tonalux {

// The most a loaded machine (two busy cores, the disk flushing) has been seen
// to hold the test process or the sound server beyond what the program itself
// waits: a deadline is the program's own time plus this. The faults these
// deadlines catch hold the caller for the capture's patience or for good.
inline constexpr std::chrono::milliseconds kBusyMachineMargin{3000};

// A start patience for the cases about what a start or a choice does rather
// than about the patience itself: under the sanitizers on a loaded machine,
// PortAudio's looking for every device (slowed down, or twice over after a
// failure) has taken longer than the program's ten seconds.
inline constexpr std::chrono::milliseconds kLoadedMachinePatience{60000};

struct SoundCapture {
    std::string name; // a test name's last part
    std::function<std::unique_ptr<Capture>(Messages&, std::chrono::milliseconds patience)> make;
    std::chrono::milliseconds startPatience; // its default patience for a start
    std::chrono::milliseconds startWait;     // the longest a start holds the caller
    std::chrono::milliseconds exitTimeout;   // the longest its destruction waits
    // Whether it talks to the server itself: it keeps a connection (and
    // lists the server's inputs once connected), and every thread it starts
    // for a run ends with the run even when the server died under it.
    // PortAudio's abort of such a run can stay stuck in the server's client
    // library for good, and its thread with it.
    bool talksToTheServer;
};

inline std::vector<SoundCapture> SoundCaptures()
{
    return {
        {"PortAudio",
         [](Messages& messages, std::chrono::milliseconds patience) -> std::unique_ptr<Capture> {
             return std::make_unique<Audio>(messages, std::make_unique<PortAudioDriver>(), patience);
         },
         Audio::kStartPatience, Audio::kStartWait, PortAudioDriver::kExitTimeout, false},
        // Its destruction stops the main loop, which never waits on the
        // server: no time of its own.
        {"SoundServer",
         [](Messages& messages, std::chrono::milliseconds patience) -> std::unique_ptr<Capture> {
             return std::make_unique<Audio>(messages, std::make_unique<PulseDriver>(), patience);
         },
         Audio::kStartPatience, Audio::kStartWait, std::chrono::milliseconds{0}, true},
    };
}

// Windows a capture dropped because sound was lost while they were filled;
// -1 for a capture that does not count them.
inline long WindowsDropped(const Capture& capture)
{
    if (const auto* audio = dynamic_cast<const Audio*>(&capture))
        return audio->WindowsDropped();
    return -1;
}

// Bytes per buffer of a capture's current run; 0 when nothing records, -1
// for a capture that does not tell.
inline int BufferSize(const Capture& capture)
{
    if (const auto* audio = dynamic_cast<const Audio*>(&capture))
        return audio->BufferSize();
    return -1;
}

inline std::string SoundCaptureName(const SoundCapture& capture) { return capture.name; }

// What GoogleTest prints for a case's parameter, and ctest shows beside its
// name: the capture's name, not the bytes of the struct.
inline void PrintTo(const SoundCapture& capture, std::ostream* out) { *out << capture.name; }

// How long a run whose capture stopped delivering goes on before it ends
// with a message: the window's duration and the stall margin.
inline std::chrono::milliseconds StallTime(int rate, int size)
{
    return std::chrono::milliseconds(1000 * size / rate + static_cast<int>(AnalysisController::kStallMarginMs));
}

} // namespace tonalux
