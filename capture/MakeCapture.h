#pragma once

#include <chrono>
#include <memory>

#include "control/Capture.h"
#include "control/Messages.h"

namespace tonalux {

enum class CapturePath {
    Chosen,      // the sound server's own client when a server answers, PortAudio otherwise
    SoundServer, // the sound server's own client, whether or not a server answers
    PortAudio,
};

// How long the program's start waits for a sound server to answer. A local
// server answers in milliseconds and a missing one refuses at once; only a
// frozen one takes all of it.
inline constexpr std::chrono::milliseconds kServerAnswerWait{2000};

// The capture the program records with. Chosen asks the sound server, waiting
// at most `wait`, and takes PortAudio (plain ALSA, JACK) when none answers.
std::unique_ptr<Capture> MakeCapture(Messages& messages, CapturePath path = CapturePath::Chosen,
                                     std::chrono::milliseconds wait = kServerAnswerWait);

// True when `capture` records through the sound server's own client.
bool RecordsFromTheSoundServer(const Capture& capture);

} // namespace tonalux
