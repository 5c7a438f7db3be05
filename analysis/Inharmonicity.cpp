#include "analysis/Inharmonicity.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tonalux {
namespace {

// A partial is sought within this share of the fundamental around where it is
// expected: far enough for the hint's error and an unfitted stretch, short of
// the neighbouring partials.
constexpr double kSearchShare = 0.3;
// Fewer bins than this between partials and their Hann lobes run together.
constexpr double kMinBinsPerPartial = 4.0;
// Missing partials in a row that end the search.
constexpr int kMaxMisses = 3;

struct Line {
    double F0 = 0.0;
    double B = 0.0;
    double SigmaB = 0.0; // 0 when the points fix the line exactly
    bool ok = false;
};

} // namespace

double StringFit::FirstPartial() const { return F0 * std::sqrt(1.0 + B); }

double InharmonicityMeter::Power(const double* x, int length, double frequency) const
{
    const double omega = 2.0 * std::numbers::pi * frequency / rate_;
    const double coeff = 2.0 * std::cos(omega);
    double s1 = 0.0, s2 = 0.0;
    for (int j = 0; j < length; ++j) {
        const double s = x[j] + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return std::max(s1 * s1 + s2 * s2 - coeff * s1 * s2, 1e-300);
}

namespace {

// Where a parabola through (-1, a), (0, b), (1, c) peaks.
double Vertex(double a, double b, double c)
{
    const double d = a - 2.0 * b + c;
    return d < 0.0 ? std::clamp(0.5 * (a - c) / d, -1.0, 1.0) : 0.0;
}

} // namespace

// The top of the transform near `frequency`, closer at each of two steps.
double InharmonicityMeter::Refine(const double* x, int length, double frequency, double binHz) const
{
    for (const double step : {0.15 * binHz, 0.03 * binHz}) {
        const double a = std::log(Power(x, length, frequency - step));
        const double b = std::log(Power(x, length, frequency));
        const double c = std::log(Power(x, length, frequency + step));
        frequency += Vertex(a, b, c) * step;
    }
    return frequency;
}

double InharmonicityMeter::Drift(const float* samples, double mean, double frequency)
{
    const int h = n_ / 2;
    const double binHz = static_cast<double>(rate_) / h;
    double found[2];
    for (int half = 0; half < 2; ++half) {
        for (int j = 0; j < h; ++j)
            half_[j] = (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * j / h)) * (samples[half * h + j] - mean);
        found[half] = Refine(half_.data(), h, frequency, binHz);
    }
    return 1200.0 * std::log2(found[1] / found[0]);
}

bool InharmonicityMeter::FindPartial(double predicted, double halfWidth, double& frequency, double& amplitude)
{
    const double binHz = static_cast<double>(rate_) / n_;
    const int lo = std::max(2, static_cast<int>(std::ceil((predicted - halfWidth) / binHz)));
    const int hi = std::min(n_ / 2 - 3, static_cast<int>(std::floor((predicted + halfWidth) / binHz)));
    if (lo > hi)
        return false;
    int k = lo;
    for (int i = lo + 1; i <= hi; ++i)
        if (magnitude_[i] > magnitude_[k])
            k = i;
    // A bin at the edge of the search that is not a top of its own belongs to
    // a neighbour's slope.
    if (!(magnitude_[k] > magnitude_[k - 1] && magnitude_[k] >= magnitude_[k + 1]) || magnitude_[k] < floor_)
        return false;
    // On the bins (a Gaussian through three, which the Hann lobe nearly is),
    // then on the transform itself.
    const double f =
        (k + Vertex(std::log(magnitude_[k - 1]), std::log(magnitude_[k]), std::log(magnitude_[k + 1]))) * binHz;
    frequency = Refine(windowed_.data(), n_, f, binHz);
    amplitude = magnitude_[k];
    return true;
}

namespace {

// The weighted line through (n², (f/n)²) of the partials in use.
Line FitLine(int count, const int* number, const double* frequency, const double* amplitude, const bool* used)
{
    double sw = 0.0, sx = 0.0, sy = 0.0;
    int points = 0;
    for (int i = 0; i < count; ++i) {
        if (!used[i])
            continue;
        const double m = number[i];
        const double y = (frequency[i] / m) * (frequency[i] / m);
        // The frequency of a weaker partial is less sure, and a frequency's
        // error weighs on (f/n)² as 2(f/n)/n of it.
        const double w = (m * amplitude[i] / (frequency[i] / m)) * (m * amplitude[i] / (frequency[i] / m));
        sw += w;
        sx += w * m * m;
        sy += w * y;
        ++points;
    }
    Line line;
    if (points < 2 || !(sw > 0.0))
        return line;
    const double mx = sx / sw, my = sy / sw;
    double sxx = 0.0, sxy = 0.0;
    for (int i = 0; i < count; ++i) {
        if (!used[i])
            continue;
        const double m = number[i];
        const double y = (frequency[i] / m) * (frequency[i] / m);
        const double w = (m * amplitude[i] / (frequency[i] / m)) * (m * amplitude[i] / (frequency[i] / m));
        sxx += w * (m * m - mx) * (m * m - mx);
        sxy += w * (m * m - mx) * (y - my);
    }
    if (!(sxx > 0.0))
        return line;
    const double slope = sxy / sxx;
    const double intercept = my - slope * mx;
    if (!(intercept > 0.0))
        return line;
    line.F0 = std::sqrt(intercept);
    line.B = slope / intercept;
    if (points > 2) {
        double ss = 0.0;
        for (int i = 0; i < count; ++i) {
            if (!used[i])
                continue;
            const double m = number[i];
            const double y = (frequency[i] / m) * (frequency[i] / m);
            const double w = (m * amplitude[i] / (frequency[i] / m)) * (m * amplitude[i] / (frequency[i] / m));
            const double r = y - intercept - slope * m * m;
            ss += w * r * r;
        }
        line.SigmaB = std::sqrt(ss / (points - 2) / sxx) / intercept;
    }
    line.ok = std::isfinite(line.F0) && std::isfinite(line.B);
    return line;
}

} // namespace

bool InharmonicityMeter::Fit(StringFit& fit) const
{
    std::array<bool, kMaxPartials> used = used_;
    int points = 0;
    for (int i = 0; i < count_; ++i)
        points += used[i];
    // A partial far off the curve (a neighbour's lobe, a noise peak) is left
    // out, the worst first, while enough remain.
    for (;;) {
        const Line line = FitLine(count_, number_.data(), frequency_.data(), amplitude_.data(), used.data());
        if (!line.ok)
            return false;
        int worst = -1;
        double worstCents = 0.0, sum = 0.0;
        for (int i = 0; i < count_; ++i) {
            if (!used[i])
                continue;
            const double m = number_[i];
            const double cents =
                1200.0 * std::log2(frequency_[i] / (m * line.F0 * std::sqrt(std::max(1.0 + line.B * m * m, 1e-12))));
            sum += cents * cents;
            if (std::fabs(cents) > worstCents) {
                worstCents = std::fabs(cents);
                worst = i;
            }
        }
        const double rms = std::sqrt(sum / points);
        if (worstCents > kMaxResidualCents && points > 3) {
            used[worst] = false;
            --points;
            continue;
        }
        fit.F0 = line.F0;
        fit.B = line.B;
        fit.Partials = points;
        fit.ResidualCents = rms;
        fit.Confidence = std::max(0.0, 1.0 - rms / kMaxResidualCents);
        // How many partials the rate leaves room for, on this curve.
        const double limit = std::min(0.45 * rate_, (n_ / 2 - 4) * static_cast<double>(rate_) / n_);
        int room = 0;
        for (int m = 1; m <= kMaxPartials; ++m)
            if (m * line.F0 * std::sqrt(1.0 + std::max(line.B, 0.0) * m * m) <= limit)
                ++room;
        // A stretch the partials' scatter could make is no stretch.
        const bool stretched = line.B >= kMinB && line.B <= kMaxB && (points == 2 || line.B > 3.0 * line.SigmaB);
        // A string rings with many partials, four at least where the rate
        // holds them and a third of those it holds up to eight; a voice's or
        // a wind's formants leave gaps that end the search early.
        const int needed = std::max({2, std::min(4, room), std::min(8, room / 3)});
        fit.Measured = stretched && points >= needed && fit.Confidence > 0.0;
        return true;
    }
}

StringFit InharmonicityMeter::Measure(const float* samples, int n, int sampleRate, double hint)
{
    StringFit fit;
    count_ = 0;
    n_ = n;
    rate_ = sampleRate;
    const double binHz = static_cast<double>(sampleRate) / n;
    if (n < 64 || n > kMaxWindow || !(hint > 0.0) || !std::isfinite(hint) || hint < kMinBinsPerPartial * binHz)
        return fit;

    double mean = 0.0;
    for (int j = 0; j < n; ++j)
        mean += samples[j];
    mean /= n;
    for (int j = 0; j < n; ++j) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * j / n);
        windowed_[j] = hann * (samples[j] - mean);
        signal_[j] = {windowed_[j], 0.0};
    }
    Transform(signal_.data(), spectrum_.data(), n);
    double top = 0.0;
    for (int k = 0; k < n / 2; ++k) {
        magnitude_[k] = std::hypot(spectrum_[k].re, spectrum_[k].im);
        sorted_[k] = magnitude_[k];
        top = std::max(top, magnitude_[k]);
    }
    if (!(top > 0.0))
        return fit;
    std::nth_element(sorted_.begin(), sorted_.begin() + n / 4, sorted_.begin() + n / 2);
    // Partials stand clear of the noise, and of the window's own sidelobes
    // where there is next to no noise.
    floor_ = std::max(kPartialAboveFloor * sorted_[n / 4], top * 1e-5);

    const double limit = std::min(0.45 * sampleRate, (n / 2 - 4) * binHz);
    double f0 = hint, b = 0.0;
    int misses = 0;
    for (int m = 1; m <= kMaxPartials && misses < kMaxMisses; ++m) {
        const double predicted = m * f0 * std::sqrt(1.0 + b * m * m);
        if (predicted > limit)
            break;
        double frequency = 0.0, amplitude = 0.0;
        if (!FindPartial(predicted, kSearchShare * f0, frequency, amplitude)) {
            ++misses;
            continue;
        }
        misses = 0;
        number_[count_] = m;
        frequency_[count_] = frequency;
        amplitude_[count_] = amplitude;
        used_[count_] = true;
        ++count_;
        if (count_ == 1) {
            f0 = frequency / (m * std::sqrt(1.0 + b * m * m));
        } else {
            const Line line = FitLine(count_, number_.data(), frequency_.data(), amplitude_.data(), used_.data());
            if (line.ok && line.B >= 0.0 && line.B < kMaxB) {
                f0 = line.F0;
                b = line.B;
            }
        }
    }
    if (count_ < 2 || !Fit(fit))
        return StringFit{};
    int strongest = 0;
    for (int i = 1; i < count_; ++i)
        if (amplitude_[i] > amplitude_[strongest])
            strongest = i;
    fit.DriftCents = Drift(samples, mean, frequency_[strongest]);
    fit.Measured = fit.Measured && std::fabs(fit.DriftCents) <= kMaxDriftCents;
    return fit;
}

} // namespace tonalux
