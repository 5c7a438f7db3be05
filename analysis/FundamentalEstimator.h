#pragma once

#include <array>
#include <cstdint>

#include "analysis/Fourier.h"
#include "common/Complex.h"

namespace tonalux {

// The fundamental frequency of a window of 8-bit samples, by McLeod and
// Wyvill's normalised square difference function ("A smarter way to find
// pitch", 2005), taken over a fixed stretch of W samples as YIN takes its
// difference function (de Cheveigné and Kawahara, 2002):
//
//   n(t) = 2 r(t) / m(t),  r(t) = sum x[j] x[j+t],  m(t) = sum x[j]² + x[j+t]²
//
// with j from 0 to W-1, over the window's centred samples x, for lags t from
// the shortest period the band allows to the longest one the window holds
// twice (W + t stays inside the window). r is the correlation of the first W
// samples with the whole window: the product of their spectra, the window's
// being the one the frame has already computed, turned back by a transform
// of half the window's length. m is a running sum.
//
// The pitch is the first key maximum (the highest point of each positive lobe
// after the first zero crossing) that reaches kKeyThreshold of the highest
// one, placed between lags by a parabola through it and its neighbours and
// read again at its multiples, each four times further than the last, up to
// the one nearest kRefineLag, for precision. A peak
// sharper than a cosine of kSharpPeriod lags (a period of a few lags, rich
// in harmonics) is more than a parabola can follow: its height and place
// are read on the band-limited function between the lags, by windowed sinc
// interpolation as Boersma reads the autocorrelation ("Accurate short-term
// analysis of the fundamental frequency", 1993), so its height is not
// undervalued against a multiple that falls on a lag.
//
// A window too quiet (below kMinLevel) or without a clear period (the chosen
// maximum below kMinClarity) gives no estimate.
class FundamentalEstimator {
public:
    static constexpr double kKeyThreshold = 0.9;
    static constexpr double kMinClarity = 0.75;
    static constexpr double kMinLevel = 1.0; // RMS of the centred samples, in steps of 8 bits
    // The same in full scale: far under the noise of 16-bit sound, so that
    // only the clarity tells a quiet tone from no tone.
    static constexpr double kMinFullLevel = 1e-6;
    static constexpr int kRefineLag = 256;
    // The band-limited interpolation between lags: taps on each side, and
    // points per lag of the grid its top is sought on. Broader peaks than
    // kSharpPeriod's keep the parabola, which is then within a thousandth
    // of a lag of their top.
    static constexpr int kSincDepth = 32;
    static constexpr int kPhases = 32;
    static constexpr double kSharpPeriod = 32.0;

    FundamentalEstimator();

    // The fundamental in hertz of samples[0..n-1] at sampleRate, searched
    // within [low, high] hertz and within what the window can hold (a period
    // of fewer than n/2 samples), or 0 when the window holds no clear pitch.
    // `spectrum` is the frame's transform of the same samples (exponent sign
    // positive, unscaled). n a power of two from 8 to kMaxWindow.
    double EstimateFundamental(const std::uint8_t* samples, const Complex* spectrum, int n, int sampleRate,
                               double low, double high);
    // The same for samples in full precision (-1 to 1), `spectrum` being
    // theirs: a window quieter than kMinFullLevel gives no estimate.
    double EstimateFundamental(const float* samples, const Complex* spectrum, int n, int sampleRate, double low,
                               double high);

    // The normalised value of the last estimate's maximum (1 for a perfectly
    // periodic window), or 0 when there was no candidate.
    double Clarity() const { return clarity_; }

    // The function of the last window, lags 0 to LastLag().
    const double* Nsdf() const { return nsdf_.data() + kSincDepth; }
    int LastLag() const { return computed_; }
    // The stretch W of the last window.
    int Stretch() const { return stretch_; }

    // Longest period searched in a window of n samples: one that fits twice.
    static int LongestPeriod(int n) { return n / 2 - 1; }

private:
    struct Peak {
        double lag;
        double value;
    };

    static bool Valid(int n, int sampleRate, double low, double high);
    // The search on the centred samples in x_; headEnergy(w) is the sum of
    // the squares of the first w of them.
    template <typename HeadEnergy>
    double Search(const Complex* spectrum, int n, int sampleRate, double low, double high, HeadEnergy&& headEnergy);
    void Correlate(const Complex* spectrum, int n);
    Peak PeakAt(int t) const;
    Peak ParabolaAt(int t) const;
    double Interpolated(int q) const;
    double RefinedPeriod(const Peak& peak) const;
    double At(int t) const { return nsdf_[kSincDepth + t]; }

    static constexpr int kHalf = kMaxWindow / 2;

    std::array<double, kMaxWindow> x_{}; // centred samples
    // The half-length transforms' input and output.
    std::array<Complex, kHalf> packed_{};
    std::array<Complex, kHalf> turned_{};
    // The function from lag -kSincDepth (mirrored) to kHalf + 1.
    std::array<double, kSincDepth + kHalf + 2> nsdf_{};
    // Hann-windowed sinc taps for lags t-kSincDepth+1 .. t+kSincDepth, one
    // row of them for each point t + p/kPhases, each row summing to 1.
    std::array<double, kPhases * 2 * kSincDepth> kernel_{};
    // e^(-2πik/kMaxWindow), k <= kHalf: splits the packed transforms.
    std::array<double, kHalf + 1> splitCos_{};
    std::array<double, kHalf + 1> splitSin_{};
    int computed_ = 0;
    int stretch_ = 0;
    double clarity_ = 0.0;
};

} // namespace tonalux
