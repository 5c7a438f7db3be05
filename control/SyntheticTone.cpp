/*
 * Computes a cosine on demand, as clamped 8-bit windows or as a float stream. Each form advances
 * its own sample counter, so reading one never shifts the other's phase. StartCapture sets the
 * rate and size both use and rewinds both counters.
 */
#include "control/SyntheticTone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tonalux {

SyntheticTone::SyntheticTone(double frequency, double amplitude) : frequency_(frequency), amplitude_(amplitude) {}

bool SyntheticTone::StartCapture(int rate, int size)
{
    rate_ = rate;
    size_ = size;
    sampleClock_ = 0;
    streamClock_ = 0;
    open_ = !failStart_;
    return open_;
}

void SyntheticTone::NextBuffer(std::uint8_t* samples)
{
    for (int i = 0; i < size_; ++i, ++sampleClock_) {
        const double t = static_cast<double>(sampleClock_) / rate_;
        const double v = std::round(128.0 + amplitude_ * std::cos(2.0 * std::numbers::pi * frequency_ * t));
        // Clamped before the cast, which is undefined out of range: amplitude 200 peaks at 328 and
        // is stored as 255.
        samples[i] = static_cast<std::uint8_t>(std::fmin(255.0, std::fmax(0.0, v)));
    }
    ++windows_;
}

std::size_t SyntheticTone::ReadStream(float* out, std::size_t max, bool& gap)
{
    gap = false;
    if (!open_ || !delivering_)
        return 0;
    const std::size_t count = std::min(max, static_cast<std::size_t>(size_));
    for (std::size_t i = 0; i < count; ++i, ++streamClock_) {
        const double t = static_cast<double>(streamClock_) / rate_;
        out[i] = static_cast<float>(amplitude_ / 128.0 * std::cos(2.0 * std::numbers::pi * frequency_ * t));
    }
    return count;
}

void SyntheticTone::StopCapture() { open_ = false; }

void SyntheticTone::SetDelivering(bool delivering)
{
    delivering_ = delivering;
    // Notifies on every call with true while open, even when already delivering.
    if (delivering_ && open_)
        NotifyBufferDone();
}

} // namespace tonalux
