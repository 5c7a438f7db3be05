/*
 * Computes cosine samples on demand from a running sample count, so windows join without a phase
 * jump; StartCapture must set rate and size first.
 */
#include "control/SyntheticTone.h"

#include <cmath>
#include <numbers>

namespace tonalux {

SyntheticTone::SyntheticTone(double frequency, double amplitude) : frequency_(frequency), amplitude_(amplitude) {}

bool SyntheticTone::StartCapture(int rate, int size)
{
    rate_ = rate;
    size_ = size;
    // Restarts the phase, while windows_ keeps counting across starts.
    sampleClock_ = 0;
    open_ = !failStart_;
    return open_;
}

void SyntheticTone::NextBuffer(std::uint8_t* samples)
{
    for (int i = 0; i < size_; ++i, ++sampleClock_) {
        const double t = static_cast<double>(sampleClock_) / rate_;
        const double v = std::round(128.0 + amplitude_ * std::cos(2.0 * std::numbers::pi * frequency_ * t));
        // An amplitude of 200 peaks at 328, which is held at 255.
        samples[i] = static_cast<std::uint8_t>(std::fmin(255.0, std::fmax(0.0, v)));
    }
    ++windows_;
}

void SyntheticTone::StopCapture() { open_ = false; }

void SyntheticTone::SetDelivering(bool delivering)
{
    delivering_ = delivering;
    // Resuming makes BufferDone true again, but only for an open source.
    if (delivering_ && open_)
        NotifyBufferDone();
}

} // namespace tonalux
