#pragma once

// Linked into a test program, these definitions of ALSA's calls take the
// place of the library's for the whole process (PortAudio and ALSA's plugins
// included), pass every call on, and can make the device slow or hold up the
// thread that records, as a busy or faulty machine does.

#include <atomic>

namespace tonalux::shim {

// Every snd_pcm_open waits this long first.
inline std::atomic<int> openDelayMs{0};
// Calls of snd_pcm_open so far.
inline std::atomic<int> opens{0};
// The next `slowStarts` calls of snd_pcm_start wait `startDelayMs` first.
inline std::atomic<int> slowStarts{0};
inline std::atomic<int> startDelayMs{0};
// Blocks of a recording taken from the device so far.
inline std::atomic<int> recordingReads{0};
// A recording block waits this long before it is taken, once, as a
// descheduled recording thread would; then set back to 0. The hold falls on
// the block after the next `holdAfterReads` ones, which places it in the
// window being filled.
inline std::atomic<int> holdRecordingMs{0};
inline std::atomic<int> holdAfterReads{0};
// Then this much of the sound recorded meanwhile is read and thrown away, as
// a device whose buffer ran over loses it; set back to 0.
inline std::atomic<int> loseRecordingMs{0};
// The next `holdDrops` drops of a recording, which PortAudio's abort makes
// from its recording thread, wait until `releaseDrops` is set (a minute at
// most), as a recording thread stuck in a dead sound server's library does.
// `dropsHeld` counts the drops waiting now.
inline std::atomic<int> holdDrops{0};
inline std::atomic<bool> releaseDrops{false};
inline std::atomic<int> dropsHeld{0};
// The same for the next `holdCloses` closes of the device a recording was
// last started on (successfully or not), which follow the drop: a close stuck
// in the dead server's library.
inline std::atomic<int> holdCloses{0};
inline std::atomic<bool> releaseCloses{false};
inline std::atomic<int> closesHeld{0};

} // namespace tonalux::shim
