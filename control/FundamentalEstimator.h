#pragma once

#include <array>
#include <cstdint>

#include "analysis/Fourier.h"

namespace tonalux {

// The fundamental frequency of a window of 8-bit samples, by McLeod and
// Wyvill's normalised square difference function ("A smarter way to find
// pitch", 2005):
//
//   n(t) = 2 r(t) / m(t),  r(t) = sum x[j] x[j+t],  m(t) = sum x[j]² + x[j+t]²
//
// over the window's centred samples, for lags t from the shortest period the
// band allows to the longest one that fits twice in the window. r comes from
// the power spectrum of the window zero-padded to twice its length (a real
// transform of its own, on tables made once), m from a running sum. The pitch
// is the first key maximum (the highest point of each positive lobe after the
// first zero crossing) that reaches kKeyThreshold of the highest one, placed
// between lags by a parabola through it and its two neighbours.
//
// A window too quiet (below kMinLevel) or without a clear period (the chosen
// maximum below kMinClarity) gives no estimate.
class FundamentalEstimator {
public:
    static constexpr double kKeyThreshold = 0.9;
    static constexpr double kMinClarity = 0.75;
    static constexpr double kMinLevel = 1.0; // RMS of the centred samples, in steps of 8 bits

    FundamentalEstimator();

    // The fundamental in hertz of samples[0..n-1] at sampleRate, searched
    // within [low, high] hertz and within what the window can hold (a period
    // of at most n/2 samples), or 0 when the window holds no clear pitch.
    // n a power of two from 4 to kMaxWindow.
    double EstimateFundamental(const std::uint8_t* samples, int n, int sampleRate, double low, double high);

    // The normalised value of the last estimate's maximum (1 for a perfectly
    // periodic window), or of the best candidate when there was no estimate.
    double Clarity() const { return clarity_; }

    // The function of the last window, lags 0 up to the last one computed.
    const double* Nsdf() const { return nsdf_.data(); }

    // Longest lag computed for a window of n samples: the lags whose period
    // fits twice in it.
    static int LongestLag(int n) { return n / 2; }

private:
    struct Peak {
        double lag;
        double value;
    };
    static constexpr int kRefineLag = 256;

    void Autocorrelation(int n);
    Peak PeakAt(int t) const;
    double RefinedPeriod(const Peak& peak, int computed) const;
    void Fft(int n);

    std::array<double, kMaxWindow> x_{};      // centred samples
    std::array<double, kMaxWindow> re_{};     // transform work, real parts
    std::array<double, kMaxWindow> im_{};     // and imaginary parts
    std::array<double, kMaxWindow + 1> power_{};
    std::array<double, kMaxWindow / 2 + 2> nsdf_{};
    // e^(-2πi k/L) for each pass of length L = 2h, at [h + k], k < h.
    std::array<double, kMaxWindow> passCos_{};
    std::array<double, kMaxWindow> passSin_{};
    // e^(-iπ k/kMaxWindow), k < kMaxWindow: the split of the packed transform.
    std::array<double, kMaxWindow> splitCos_{};
    std::array<double, kMaxWindow> splitSin_{};
    std::array<std::uint16_t, kMaxWindow> reversed_{};
    double clarity_ = 0.0;
};

} // namespace tonalux
