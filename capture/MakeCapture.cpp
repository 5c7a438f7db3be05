/*
 * Picks the sound library's driver and wraps it in the Audio session that will own it.
 */
#include "capture/MakeCapture.h"

#include "capture/Audio.h"
#include "capture/PortAudioDriver.h"
#include "capture/PulseDriver.h"

namespace tonalux {

std::unique_ptr<Capture> MakeCapture(Messages& messages, CapturePath path, std::chrono::milliseconds wait)
{
    if (path == CapturePath::PortAudio)
        return std::make_unique<Audio>(messages, std::make_unique<PortAudioDriver>());
    auto pulse = std::make_unique<PulseDriver>();
    // SoundServer short-circuits, so only Chosen spends `wait`.
    if (path == CapturePath::SoundServer || pulse->ServerAnswers(wait))
        return std::make_unique<Audio>(messages, std::move(pulse));
    // Destroys the unanswered driver before PortAudio's is made, not after.
    pulse.reset();
    return std::make_unique<Audio>(messages, std::make_unique<PortAudioDriver>());
}

bool RecordsFromTheSoundServer(const Capture& capture)
{
    // Pointer casts yield null for another Capture, giving false rather than an exception.
    const auto* audio = dynamic_cast<const Audio*>(&capture);
    return audio && dynamic_cast<const PulseDriver*>(&audio->Driver());
}

} // namespace tonalux
