#pragma once

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace tonalux {

// The eventfds by which the recording threads tell another thread that
// something is waiting: they never block, and children do not inherit them.
inline int NewSignal() { return eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

// Makes `signal` readable. A write that fails finds it readable already.
inline void Raise(int signal)
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(signal, &one, sizeof one);
}

// Reads `signal` until it is no longer readable.
inline void Clear(int signal)
{
    std::uint64_t count;
    while (read(signal, &count, sizeof count) == sizeof count) {
    }
}

} // namespace tonalux
