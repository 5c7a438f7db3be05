/*
 * Picks the recording back end, blocking the caller for up to `wait` only when the path is Chosen.
 */
#include "capture/MakeCapture.h"

#include "capture/Audio.h"
#include "capture/PulseCapture.h"

namespace tonalux {

std::unique_ptr<Capture> MakeCapture(Messages& messages, CapturePath path, std::chrono::milliseconds wait)
{
    if (path == CapturePath::PortAudio)
        return std::make_unique<Audio>(messages);
    auto pulse = std::make_unique<PulseCapture>(messages);
    if (path == CapturePath::SoundServer || pulse->ServerAnswers(wait))
        return pulse;
    // Joins the client's loop thread and drops its connection before the PortAudio object is
    // built.
    pulse.reset();
    return std::make_unique<Audio>(messages);
}

} // namespace tonalux
