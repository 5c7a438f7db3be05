#include "control/FundamentalEstimator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace tonalux {
namespace {

constexpr int kMaxBits = std::countr_zero(static_cast<unsigned>(kMaxWindow));

} // namespace

FundamentalEstimator::FundamentalEstimator()
{
    using std::numbers::pi;
    for (int h = 1; h < kMaxWindow; h *= 2)
        for (int k = 0; k < h; ++k) {
            passCos_[h + k] = std::cos(pi * k / h);
            passSin_[h + k] = -std::sin(pi * k / h);
        }
    for (int k = 0; k < kMaxWindow; ++k) {
        splitCos_[k] = std::cos(pi * k / kMaxWindow);
        splitSin_[k] = std::sin(pi * k / kMaxWindow);
        unsigned r = 0;
        for (int b = 0; b < kMaxBits; ++b)
            r |= ((static_cast<unsigned>(k) >> b) & 1u) << (kMaxBits - 1 - b);
        reversed_[k] = static_cast<std::uint16_t>(r);
    }
}

// In place, from bit-reversed order to natural order, exponent sign negative.
void FundamentalEstimator::Fft(int n)
{
    double* re = re_.data();
    double* im = im_.data();
    for (int i = 0; i < n; i += 2) {
        const double ar = re[i], ai = im[i], br = re[i + 1], bi = im[i + 1];
        re[i] = ar + br;
        im[i] = ai + bi;
        re[i + 1] = ar - br;
        im[i + 1] = ai - bi;
    }
    for (int h = 2; h < n; h *= 2) {
        const double* wr = passCos_.data() + h;
        const double* wi = passSin_.data() + h;
        for (int i = 0; i < n; i += 2 * h) {
            double* ar = re + i;
            double* ai = im + i;
            double* br = re + i + h;
            double* bi = im + i + h;
            for (int k = 0; k < h; ++k) {
                const double tr = wr[k] * br[k] - wi[k] * bi[k];
                const double ti = wr[k] * bi[k] + wi[k] * br[k];
                br[k] = ar[k] - tr;
                bi[k] = ai[k] - ti;
                ar[k] += tr;
                ai[k] += ti;
            }
        }
    }
}

// The autocorrelation of x_[0..n-1] zero-padded to 2n, lags 0..n-1, left in
// re_ (even lags at [m] for lag 2m) and im_ (odd lags, negated, at [m] for
// lag 2m+1), scaled by n. The padded signal is real, so both transforms are
// of n points: its even and odd samples packed as one complex sequence.
void FundamentalEstimator::Autocorrelation(int n)
{
    const int shift = kMaxBits - std::countr_zero(static_cast<unsigned>(n));
    const int stride = kMaxWindow / n;
    for (int k = 0; k < n; ++k) {
        const int at = reversed_[k] >> shift;
        const bool held = k < n / 2;
        re_[at] = held ? x_[2 * k] : 0.0;
        im_[at] = held ? x_[2 * k + 1] : 0.0;
    }
    Fft(n);

    // Power spectrum of the padded signal, bins 0..n.
    power_[0] = (re_[0] + im_[0]) * (re_[0] + im_[0]);
    power_[n] = (re_[0] - im_[0]) * (re_[0] - im_[0]);
    for (int k = 1; k < n; ++k) {
        const double a = re_[k], b = im_[k], c = re_[n - k], d = -im_[n - k];
        const double er = 0.5 * (a + c), ei = 0.5 * (b + d); // the even samples' part
        const double orr = 0.5 * (b - d), oi = -0.5 * (a - c); // the odd samples' part
        const double wc = splitCos_[k * stride], ws = splitSin_[k * stride];
        const double xr = er + wc * orr + ws * oi;
        const double xi = ei + wc * oi - ws * orr;
        power_[k] = xr * xr + xi * xi;
    }

    // Back: the power spectrum is real and even, so its transform packs the
    // even and odd lags the same way.
    for (int k = 0; k < n; ++k) {
        const double e = 0.5 * (power_[k] + power_[n - k]);
        const double o = 0.5 * (power_[k] - power_[n - k]);
        const int at = reversed_[k] >> shift;
        re_[at] = e - o * splitSin_[k * stride];
        im_[at] = -o * splitCos_[k * stride];
    }
    Fft(n);
}

double FundamentalEstimator::EstimateFundamental(const std::uint8_t* samples, int n, int sampleRate, double low,
                                                 double high)
{
    clarity_ = 0.0;
    if (n < 4 || n > kMaxWindow || sampleRate <= 0 || !(high > 0.0) || !(low <= high))
        return 0.0;

    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += samples[i];
    const double mean = sum / n;
    double energy = 0.0;
    for (int i = 0; i < n; ++i) {
        x_[i] = samples[i] - mean;
        energy += x_[i] * x_[i];
    }
    if (energy < kMinLevel * kMinLevel * n)
        return 0.0;

    // Lags whose period lies in the band and fits twice in the window.
    const int longest = LongestLag(n);
    const int shortest = std::max(2, static_cast<int>(std::floor(sampleRate / high)));
    const int last = low > 0.0 ? static_cast<int>(std::min<double>(longest, std::ceil(sampleRate / low))) : longest;
    if (shortest > last)
        return 0.0;

    Autocorrelation(n);
    // m(t) = m(t-1) - x[t-1]² - x[n-t]², from m(0) = 2 r(0).
    const double scale = 1.0 / n;
    double m = 2.0 * energy;
    nsdf_[0] = 1.0;
    const int computed = longest + 1; // lags 0..computed, for the refinement
    for (int t = 1; t <= computed; ++t) {
        m -= x_[t - 1] * x_[t - 1] + x_[n - t] * x_[n - t];
        const double r = (t % 2 == 0 ? re_[t / 2] : -im_[t / 2]) * scale;
        nsdf_[t] = m > 0.0 ? 2.0 * r / m : 0.0;
    }

    // Key maxima: the highest point of each positive lobe after the first
    // one, kept where it is a true peak inside the searched lags and valued
    // at the top of its parabola, so a sharp peak that falls between two lags
    // is not undervalued against a later one that falls on a lag.
    double bestValue = 0.0;
    int chosen = 0;
    for (int pass = 0; pass < 2 && chosen == 0; ++pass) {
        const double threshold = kKeyThreshold * bestValue;
        int t = 1;
        while (t <= last && nsdf_[t] > 0.0)
            ++t;
        while (t <= last) {
            while (t <= last && nsdf_[t] <= 0.0)
                ++t;
            int top = t;
            while (t <= last && nsdf_[t] > 0.0) {
                if (nsdf_[t] > nsdf_[top])
                    top = t;
                ++t;
            }
            if (top > last || top < shortest || nsdf_[top + 1] > nsdf_[top])
                continue;
            const double value = PeakAt(top).value;
            if (pass == 0)
                bestValue = std::max(bestValue, value);
            else if (value >= threshold) {
                chosen = top;
                break;
            }
        }
        if (bestValue <= 0.0)
            return 0.0;
    }

    const Peak peak = PeakAt(chosen);
    clarity_ = peak.value;
    if (clarity_ < kMinClarity)
        return 0.0;
    const double f = sampleRate / RefinedPeriod(peak, computed);
    return f >= low && f <= high ? f : 0.0;
}

// The vertex of the parabola through lags t-1, t, t+1.
FundamentalEstimator::Peak FundamentalEstimator::PeakAt(int t) const
{
    const double a = nsdf_[t - 1], b = nsdf_[t], c = nsdf_[t + 1];
    const double curve = a - 2.0 * b + c;
    const double offset = curve < 0.0 ? 0.5 * (a - c) / curve : 0.0;
    return {t + offset, b - 0.25 * (a - c) * offset};
}

// A parabola places a sharp peak (a short period rich in harmonics) to a
// fraction of a lag, which is several cents at a period of a few lags. The
// peak of the period's multiple nearest kRefineLag carries the same error
// over a period m times longer, so the period is read there, divided by m.
double FundamentalEstimator::RefinedPeriod(const Peak& peak, int computed) const
{
    const double period = peak.lag;
    const int m = static_cast<int>(std::min<double>(kRefineLag, computed - 1) / period);
    if (m < 2)
        return period;
    int t = static_cast<int>(std::lround(m * period));
    while (t < computed && nsdf_[t + 1] > nsdf_[t])
        ++t;
    while (t > 1 && nsdf_[t - 1] > nsdf_[t])
        --t;
    if (t >= computed || std::abs(t - m * period) > 0.25 * period)
        return period;
    const Peak multiple = PeakAt(t);
    return multiple.value >= kKeyThreshold * peak.value ? multiple.lag / m : period;
}

} // namespace tonalux
