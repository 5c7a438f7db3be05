#pragma once

#include <array>

#include "analysis/Fourier.h"
#include "common/Complex.h"

namespace tonalux {

// What a held note's partials say about its string. A stiff string's partial
// n sounds at n·F0·√(1 + B·n²); F0 is the flexible string's fundamental and
// B its inharmonicity. `Measured` is false when the partials do not fit a
// string: too few of them, too loose a fit, or no stretch at all (a voice, a
// wind instrument, a synthesiser).
struct StringFit {
    bool Measured = false;
    double B = 0.0;
    double F0 = 0.0;
    // 0..1: 1 when every partial lies on the fitted curve, falling to 0 as
    // their spread reaches InharmonicityMeter::kMaxResidualCents.
    double Confidence = 0.0;
    int Partials = 0;
    double ResidualCents = 0.0; // RMS distance of the partials from the curve
    double DriftCents = 0.0;    // how far the strongest partial moved between the window's halves

    // The first partial, the pitch a tuner hears and sets.
    double FirstPartial() const;
};

// Finds a note's partials on the full-precision spectrum of one window and
// fits B and F0 to them by weighted least squares on
//   (f_n / n)² = F0² + F0²·B·n²,
// a straight line in n². The spectrum is a Hann-windowed transform; each
// partial is first placed on its bins, then on the window's own transform
// between them (Goertzel), which has no interpolation bias. Each partial is
// sought where the fit of those found below it puts it, so a stretch of
// several semitones at the top partials is followed.
class InharmonicityMeter {
public:
    static constexpr int kMaxPartials = 32;
    static constexpr double kMaxResidualCents = 1.5;
    // Below this a tone is taken as harmonic: no string is that supple.
    static constexpr double kMinB = 2e-6;
    static constexpr double kMaxB = 0.1;
    // A partial stands this far above the median bin, in magnitude.
    static constexpr double kPartialAboveFloor = 12.0;
    // A string holds its pitch while it rings: the strongest partial may
    // move this much between the window's halves, as a piano's unison
    // strings beating against each other move it. A voice's vibrato or a
    // glide moves it further.
    static constexpr double kMaxDriftCents = 6.0;

    // `samples[0..n-1]`, -1..1, at sampleRate, n a power of two from 64 to
    // kMaxWindow; `hint` the fundamental within a few percent (the period
    // the estimator hears). A missing partial, the fundamental included, is
    // passed over.
    StringFit Measure(const float* samples, int n, int sampleRate, double hint);

    // The partials of the last measurement: numbers and frequencies.
    int PartialCount() const { return count_; }
    int PartialNumber(int i) const { return number_[i]; }
    double PartialFrequency(int i) const { return frequency_[i]; }

private:
    bool FindPartial(double predicted, double halfWidth, double& frequency, double& amplitude);
    // |transform|² at `frequency` of x[0..length-1], windowed.
    double Power(const double* x, int length, double frequency) const;
    double Refine(const double* x, int length, double frequency, double binHz) const;
    double Drift(const float* samples, double mean, double frequency);
    bool Fit(StringFit& fit) const;

    int n_ = 0;
    int rate_ = 0;
    double floor_ = 0.0;
    std::array<double, kMaxWindow> windowed_{};
    std::array<double, kMaxWindow / 2> half_{};
    std::array<Complex, kMaxWindow> signal_{};
    std::array<Complex, kMaxWindow> spectrum_{};
    std::array<double, kMaxWindow / 2> magnitude_{};
    std::array<double, kMaxWindow / 2> sorted_{};
    int count_ = 0;
    std::array<int, kMaxPartials> number_{};
    std::array<double, kMaxPartials> frequency_{};
    std::array<double, kMaxPartials> amplitude_{};
    std::array<bool, kMaxPartials> used_{};
};

} // namespace tonalux
