/*
 * Windows the samples, runs five resonators over them in one pass, then turns the ratio of the
 * strongest middle bin to its stronger neighbour into a frequency.
 */
#include "analysis/PeakRefiner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tonalux {

void PeakRefiner::Prepare(int n)
{
    // The table depends on n alone, so it is rebuilt only when the length changes.
    if (prepared_ == n)
        return;
    // Periodic: the window's spectrum is then exactly three bins wide.
    for (int i = 0; i < n; ++i)
        hann_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / n));
    prepared_ = n;
}

double PeakRefiner::Refine(const float* x, int n, int sampleRate, int p)
{
    // Cleared ahead of the checks, so Bins() reads zeros after a rejected call.
    bins_.fill(0.0);
    if (n < 8 || n > kMaxWindow || p < 1 || p > n / 2)
        return 0.0;
    Prepare(n);

    // Goertzel's recurrence for bins p - 2 .. p + 2 at once.
    constexpr int kBins = 5;
    double c[kBins], s1[kBins] = {}, s2[kBins] = {};
    for (int b = 0; b < kBins; ++b)
        c[b] = 2.0 * std::cos(2.0 * std::numbers::pi * (p - 2 + b) / n);
    for (int i = 0; i < n; ++i) {
        const double y = static_cast<double>(hann_[i]) * x[i];
        for (int b = 0; b < kBins; ++b) {
            const double s0 = y + c[b] * s1[b] - s2[b];
            s2[b] = s1[b];
            s1[b] = s0;
        }
    }
    // Rounding can take a nearly empty bin's squared magnitude below zero, hence the clamp before
    // the root.
    for (int b = 0; b < kBins; ++b)
        bins_[b] = std::sqrt(std::max(0.0, s1[b] * s1[b] + s2[b] * s2[b] - c[b] * s1[b] * s2[b]));

    // The strongest of p - 1 .. p + 1, if it is a peak.
    int m = 1;
    // m stays within 1 to 3, so both its neighbours lie inside bins_.
    for (int b = 2; b <= 3; ++b)
        if (bins_[b] > bins_[m])
            m = b;
    const double top = bins_[m], below = bins_[m - 1], above = bins_[m + 1];
    if (!(top > 0.0) || below > top || above > top)
        return 0.0;
    const bool up = above >= below;
    const double ratio = (up ? above : below) / top;
    // The header's ratio solved for d: 0.5 gives 0, 0.8 a third of a bin, 1 half a bin.
    const double d = (2.0 * ratio - 1.0) / (ratio + 1.0);
    const double bin = (p - 2 + m) + (up ? d : -d);
    return bin * sampleRate / n;
}

} // namespace tonalux
