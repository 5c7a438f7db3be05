#include "control/PitchEstimator.h"

#include <algorithm>
#include <cmath>

#include "common/NumberText.h"

namespace tonalux {

double PitchEstimator::EstimatePitch(const Complex* spectrum, int sampleRate, int n, const PanelSettings& panel,
                                     const std::uint8_t* samples)
{
    int lo = static_cast<int>(RoundEven(static_cast<double>(panel.MinFrequency()) / sampleRate * n));
    int hi = static_cast<int>(RoundEven(static_cast<double>(panel.MaxFrequency()) / sampleRate * n));
    // A band reaching bin n holds nothing above n/2 but the mirror image of
    // the sound below it: search up to n/2 so a tone never reads as its mirror.
    const int top = hi >= n ? n / 2 : n - 1;
    hi = std::min(hi, top);

    int p = FindPeak(spectrum, Magnitude_.data(), lo, hi);
    p = std::clamp(p, 1, n - 1);

    // Neighbours outside the bins that can hold this frame's sound count as 0.
    const auto neighbour = [&](int k) { return k <= top ? Magnitude_[k] : 0.0; };
    const double a = neighbour(p - 1);
    const double b = neighbour(p + 1);
    if (panel.Fundamental && samples != nullptr) {
        // The band above half the rate holds only mirror images.
        const double high = std::min(static_cast<double>(panel.MaxFrequency()), sampleRate / 2.0);
        const double f0 =
            fundamental_.EstimateFundamental(samples, spectrum, n, sampleRate, panel.MinFrequency(), high);
        if (f0 > 0.0)
            uncorrected_ = f0;
    } else if (a + b > 0.0) {
        const auto f = [&](int k) { return static_cast<double>(k * sampleRate) / n; };
        uncorrected_ = (f(p - 1) * a + f(p + 1) * b) / (a + b);
    }

    // The estimate keeps the 15 significant digits its text form has, in
    // every locale.
    const double corrected = RoundSignificant15(uncorrected_) * panel.Correction();
    FreqHistory_[0] = corrected >= 0.0 && std::isfinite(corrected) ? corrected : 0.0;

    const int d = panel.DampingCount();
    double sum = 0.0;
    for (int k = d - 1; k >= 0; --k) {
        FreqHistory_[k + 1] = FreqHistory_[k];
        sum += FreqHistory_[k + 1];
    }
    return sum / d;
}

} // namespace tonalux
