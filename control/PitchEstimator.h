#pragma once

#include <array>
#include <cstdint>

#include "analysis/Fourier.h"
#include "common/Complex.h"
#include "analysis/FundamentalEstimator.h"
#include "control/PanelSettings.h"

namespace tonalux {

inline constexpr int kMaxDamping = 100;

// The band peak, neighbour weighting, correction and smoothing of one frame.
// Owns the magnitudes and the estimate history for the program's lifetime:
// no analysis run clears them.
class PitchEstimator {
public:
    // Returns the smoothed estimate F in hertz for the spectrum of a window of
    // n samples at sampleRate, and leaves the band's magnitudes in Magnitude.
    // With the panel's fundamental reading and the window's samples, the
    // estimate is the fundamental of the samples instead of the band peak; a
    // window without a clear pitch keeps the last estimate, as a window
    // without a peak does.
    double EstimatePitch(const Complex* spectrum, int sampleRate, int n, const PanelSettings& panel,
                         const std::uint8_t* samples = nullptr);

    const std::array<double, kMaxWindow>& Magnitude() const { return Magnitude_; }
    const std::array<double, kMaxDamping + 1>& FreqHistory() const { return FreqHistory_; }

private:
    // Index 0 holds the current corrected estimate, 1..D the last D, newest first.
    std::array<double, kMaxDamping + 1> FreqHistory_{};
    std::array<double, kMaxWindow> Magnitude_{};
    // The last neighbour-weighted estimate before correction: kept for frames
    // without one, so the correction is applied once per frame and never
    // compounds.
    double uncorrected_ = 0.0;
    FundamentalEstimator fundamental_;
};

} // namespace tonalux
