#pragma once

#include <array>
#include <cstdint>

#include "analysis/Fourier.h"
#include "analysis/FundamentalEstimator.h"
#include "analysis/PeakRefiner.h"
#include "common/Complex.h"
#include "control/PanelSettings.h"

namespace tonalux {

inline constexpr int kMaxDamping = 100;

// The band peak, neighbour weighting, correction and smoothing of one frame.
// Owns the magnitudes and the estimate history for the program's lifetime:
// no analysis run clears them.
//
// Beside that estimate it keeps a steady one for the deviation readouts: the
// same peak placed from the window in full precision (PeakRefiner), or the
// estimate itself in the fundamental reading, corrected and smoothed alike.
class PitchEstimator {
public:
    // Returns the smoothed estimate F in hertz for the spectrum of a window of
    // n samples at sampleRate, and leaves the band's magnitudes in Magnitude.
    // With the panel's fundamental reading and the window's samples, the
    // estimate is the fundamental of the samples instead of the band peak; a
    // window without a clear pitch keeps the last estimate, as a window
    // without a peak does.
    //
    // `full` is the same window in full precision (-1 to 1): the fundamental
    // and the steady estimate are read from it, and its level is gated.
    // Without it they are read from the 8-bit samples.
    double EstimatePitch(const Complex* spectrum, int sampleRate, int n, const PanelSettings& panel,
                         const std::uint8_t* samples = nullptr, const float* full = nullptr);

    // Windows whose level is below `dbfs` count as no sound: the estimate
    // before them stays, as for a window without a peak. Off at start.
    void SetGate(bool on, double dbfs)
    {
        gated_ = on;
        gateDb_ = dbfs;
    }

    const std::array<double, kMaxWindow>& Magnitude() const { return Magnitude_; }
    const std::array<double, kMaxDamping + 1>& FreqHistory() const { return FreqHistory_; }

    // The last window's: the steady estimate, smoothed as F is; its level in
    // dBFS (a full-scale sine is 0, silence -infinity; 0 when the window came
    // without samples); whether it gave an estimate of its own.
    double Steady() const { return steady_; }
    double Level() const { return level_; }
    bool Sounded() const { return sounded_; }

private:
    double ReadLevel(const float* full, int n) const;

    // Index 0 holds the current corrected estimate, 1..D the last D, newest first.
    std::array<double, kMaxDamping + 1> FreqHistory_{};
    std::array<double, kMaxWindow> Magnitude_{};
    // The last neighbour-weighted estimate before correction: kept for frames
    // without one, so the correction is applied once per frame and never
    // compounds.
    double uncorrected_ = 0.0;
    FundamentalEstimator fundamental_;

    PeakRefiner refiner_;
    std::array<double, kMaxDamping + 1> SteadyHistory_{};
    double steadyUncorrected_ = 0.0;
    double steady_ = 0.0;
    double level_ = 0.0;
    bool sounded_ = false;
    bool gated_ = false;
    double gateDb_ = 0.0;
    // The window in full precision when it came in 8 bits only, and the
    // transform of the full-precision window for the fundamental.
    std::array<float, kMaxWindow> derived_{};
    std::array<Complex, kMaxWindow> fullSignal_{};
    std::array<Complex, kMaxWindow> fullSpectrum_{};
};

} // namespace tonalux
