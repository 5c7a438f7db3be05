#include "control/PitchEstimator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/NumberText.h"

namespace tonalux {

double PitchEstimator::EstimatePitch(const Complex* spectrum, int sampleRate, int n, const PanelSettings& panel,
                                     const std::uint8_t* samples, const float* full)
{
    int lo = static_cast<int>(RoundEven(static_cast<double>(panel.MinFrequency()) / sampleRate * n));
    int hi = static_cast<int>(RoundEven(static_cast<double>(panel.MaxFrequency()) / sampleRate * n));
    // A band reaching bin n holds nothing above n/2 but the mirror image of
    // the sound below it: search up to n/2 so a tone never reads as its mirror.
    const int top = hi >= n ? n / 2 : n - 1;
    hi = std::min(hi, top);

    int p = FindPeak(spectrum, Magnitude_.data(), lo, hi);
    p = std::clamp(p, 1, n - 1);

    if (full == nullptr && samples != nullptr) {
        for (int i = 0; i < n; ++i)
            derived_[i] = (static_cast<float>(samples[i]) - 128.0f) / 128.0f;
        full = derived_.data();
    }
    level_ = full != nullptr ? ReadLevel(full, n) : 0.0;
    const bool quiet = gated_ && level_ < gateDb_;

    // Neighbours outside the bins that can hold this frame's sound count as 0.
    const auto neighbour = [&](int k) { return k <= top ? Magnitude_[k] : 0.0; };
    const double a = neighbour(p - 1);
    const double b = neighbour(p + 1);
    const auto f = [&](int k) { return static_cast<double>(k * sampleRate) / n; };
    sounded_ = false;
    if (quiet) {
        // No sound: the estimates before stay.
    } else if (panel.Fundamental && samples != nullptr) {
        // The band above half the rate holds only mirror images.
        const double high = std::min(static_cast<double>(panel.MaxFrequency()), sampleRate / 2.0);
        double f0 = 0.0;
        if (full == derived_.data()) {
            f0 = fundamental_.EstimateFundamental(samples, spectrum, n, sampleRate, panel.MinFrequency(), high);
        } else {
            for (int i = 0; i < n; ++i)
                fullSignal_[i] = {static_cast<double>(full[i]), 0.0};
            Transform(fullSignal_.data(), fullSpectrum_.data(), n);
            f0 = fundamental_.EstimateFundamental(full, fullSpectrum_.data(), n, sampleRate, panel.MinFrequency(),
                                                  high);
        }
        if (f0 > 0.0) {
            uncorrected_ = f0;
            steadyUncorrected_ = f0;
            sounded_ = true;
        }
    } else if (a + b > 0.0 || (p >= lo && p <= hi && Magnitude_[p] > 0.0)) {
        // A tone exactly on a bin leaves both neighbours at zero: the bin's
        // own frequency is then the estimate.
        uncorrected_ = a + b > 0.0 ? (f(p - 1) * a + f(p + 1) * b) / (a + b) : f(p);
        const double refined = full != nullptr && p <= n / 2 ? refiner_.Refine(full, n, sampleRate, p) : 0.0;
        steadyUncorrected_ = refined > 0.0 ? refined : uncorrected_;
        sounded_ = true;
    }

    // The estimate keeps the 15 significant digits its text form has, in
    // every locale.
    const double correction = panel.Correction();
    const auto corrected = [&](double e) {
        const double c = RoundSignificant15(e) * correction;
        return c >= 0.0 && std::isfinite(c) ? c : 0.0;
    };
    FreqHistory_[0] = corrected(uncorrected_);
    SteadyHistory_[0] = corrected(steadyUncorrected_);

    const int d = panel.DampingCount();
    double sum = 0.0;
    double steadySum = 0.0;
    for (int k = d - 1; k >= 0; --k) {
        FreqHistory_[k + 1] = FreqHistory_[k];
        sum += FreqHistory_[k + 1];
        SteadyHistory_[k + 1] = SteadyHistory_[k];
        steadySum += SteadyHistory_[k + 1];
    }
    steady_ = steadySum / d;
    return sum / d;
}

// Against a full-scale sine, whose mean square is one half.
double PitchEstimator::ReadLevel(const float* full, int n) const
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += full[i];
    const double mean = sum / n;
    double squares = 0.0;
    for (int i = 0; i < n; ++i)
        squares += (full[i] - mean) * (full[i] - mean);
    if (!(squares > 0.0))
        return -std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(2.0 * squares / n);
}

} // namespace tonalux
