#pragma once

#include <array>

#include "analysis/Fourier.h"

namespace tonalux {

// A finer frequency for a peak of the strongest-peak reading, from the same
// window in full precision. The neighbour weighting of the plain spectrum
// moves with the phase of the window by several cents; under a Hann window
// the ratio of a pure tone's strongest bin to its stronger neighbour gives
// its place between them exactly, a = (1 + d) / (2 - d) for a tone d of a
// bin from the strongest, whatever the phase (Grandke, "Interpolation
// algorithms for discrete Fourier transforms of weighted signals", 1983).
//
// Only the five bins around the peak are needed: they come from one pass of
// Goertzel's recurrence over the window, fewer operations than a transform.
class PeakRefiner {
public:
    // The frequency in hertz of the peak at bin p or beside it (p - 1 .. p +
    // 1) in the Hann-windowed spectrum of x[0..n-1] at sampleRate, or 0 when
    // none of the three is a peak there. n a power of two up to kMaxWindow,
    // 1 <= p <= n / 2.
    double Refine(const float* x, int n, int sampleRate, int p);

    // The magnitudes of bins p - 2 .. p + 2 of the last window refined.
    const std::array<double, 5>& Bins() const { return bins_; }

private:
    void Prepare(int n);

    std::array<float, kMaxWindow> hann_{};
    int prepared_ = 0;
    std::array<double, 5> bins_{};
};

} // namespace tonalux
