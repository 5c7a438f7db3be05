/*
 * Picks the concrete player behind the TonePlayer interface; a path other than PortAudio gets
 * PulsePlayback.
 */
#include "playback/MakePlayback.h"

#include "playback/PortAudioPlayback.h"
#include "playback/PulsePlayback.h"

namespace tonalux {

std::unique_ptr<TonePlayer> MakePlayback(PlaybackPath path)
{
    if (path == PlaybackPath::PortAudio)
        return std::make_unique<PortAudioPlayback>();
    return std::make_unique<PulsePlayback>();
}

} // namespace tonalux
