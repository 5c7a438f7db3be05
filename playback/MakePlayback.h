#pragma once

#include <memory>

#include "playback/TonePlayer.h"

namespace tonalux {

enum class PlaybackPath {
    SoundServer, // the sound server's own client
    PortAudio,
};

// The player of the reference tone, on the same path as the capture: the
// sound server's client when the capture records through the server,
// PortAudio otherwise.
std::unique_ptr<TonePlayer> MakePlayback(PlaybackPath path);

} // namespace tonalux
