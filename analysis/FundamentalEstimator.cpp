#include "analysis/FundamentalEstimator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace tonalux {
namespace {

// The bend 2 n(t) - n(t-1) - n(t+1) of a cosine of kSharpPeriod lags, against n(t).
const double kSharpBend = 2.0 * (1.0 - std::cos(2.0 * std::numbers::pi / FundamentalEstimator::kSharpPeriod));

} // namespace

FundamentalEstimator::FundamentalEstimator()
{
    using std::numbers::pi;
    for (int k = 0; k <= kHalf; ++k) {
        splitCos_[k] = std::cos(2.0 * pi * k / kMaxWindow);
        splitSin_[k] = std::sin(2.0 * pi * k / kMaxWindow);
    }
    for (int p = 0; p < kPhases; ++p) {
        double* taps = kernel_.data() + p * 2 * kSincDepth;
        double sum = 0.0;
        for (int d = -kSincDepth + 1; d <= kSincDepth; ++d) {
            const double x = static_cast<double>(p) / kPhases - d;
            const double sinc = x == 0.0 ? 1.0 : std::sin(pi * x) / (pi * x);
            const double hann = 0.5 + 0.5 * std::cos(pi * x / kSincDepth);
            taps[d + kSincDepth - 1] = sinc * hann;
            sum += sinc * hann;
        }
        for (int d = 0; d < 2 * kSincDepth; ++d)
            taps[d] /= sum;
    }
}

// r(t) for t = 0..computed_: the correlation of x_[0..W-1] with x_[0..n-1],
// left in turned_ (even lags, r(2m) at [m].re; odd lags, -r(2m+1) at
// [m].im), scaled by h = n/2. Both sequences are real, so each transform is
// the frame's own transform of h points, on the even and odd samples packed
// as one complex sequence. That transform's exponent sign is positive: the
// bin the split below calls k (sign negative) is its bin h-k, both ways.
// The frame's transform of n points has made the rotation factors of h.
void FundamentalEstimator::Correlate(const Complex* spectrum, int n)
{
    const int h = n / 2;
    const int stride = kMaxWindow / n;
    const int w = stretch_;

    // The stretch ends at w: the packed pairs from there on are zero.
    for (int j = 0; j < h; ++j) {
        packed_[j].re = 2 * j < w ? x_[2 * j] : 0.0;
        packed_[j].im = 2 * j + 1 < w ? x_[2 * j + 1] : 0.0;
    }
    Transform(packed_.data(), turned_.data(), h);

    // conj(X·S): the correlation's spectrum, with the window's bin 0 left
    // out, which centres the whole window as the stretch is centred.
    const auto cross = [&](double xr, double xi, int k) {
        if (k == 0)
            return Complex{0.0, 0.0};
        const Complex& s = spectrum[k];
        return Complex{xr * s.re - xi * s.im, -(xr * s.im + xi * s.re)};
    };
    // Pairs of bins k and h-k, with c, s = cos, sin 2πk/n. The stretch's bins
    // X[k] and X[h-k] come from the packed bins Z[k] and Z[h-k]: even samples'
    // part E = (Z[k] + conj Z[h-k]) / 2, odd samples' part O = (Z[k] - conj
    // Z[h-k]) / 2i, X[k] = E + e^(-2πik/n) O and X[h-k] = conj E - e^(2πik/n)
    // conj O. The inverse packs C[k] and C[h-k] the same way back: Y[k] =
    // E' + i O', E' = (C[k] + conj C[h-k]) / 2, O' = (C[k] - conj C[h-k]) / 2
    // · e^(2πik/n), and Y[h-k] = conj E' + i conj O'; both go in conjugated,
    // for a transform of sign negative to run the inverse.
    for (int k = 0; k <= h / 2; ++k) {
        const double c = splitCos_[k * stride], s = splitSin_[k * stride];
        const int p = k, q = (h - k) % h;
        const double a = turned_[q].re, b = turned_[q].im, zr = turned_[p].re, zi = turned_[p].im;
        const double er = 0.5 * (a + zr), ei = 0.5 * (b - zi);
        const double orr = 0.5 * (b + zi), oi = -0.5 * (a - zr);
        const double tr = c * orr + s * oi, ti = c * oi - s * orr;
        const Complex ck = cross(er + tr, ei + ti, k);
        const Complex cm = cross(er - tr, ti - ei, h - k);
        const double yr = 0.5 * (ck.re + cm.re), yi = 0.5 * (ck.im - cm.im);
        const double dr = 0.5 * (ck.re - cm.re), di = 0.5 * (ck.im + cm.im);
        const double ur = dr * c - di * s, ui = dr * s + di * c;
        packed_[q] = {yr - ui, -(yi + ur)};
        if (k > 0 && h - k != k)
            packed_[p] = {yr + ui, yi - ur};
    }
    Transform(packed_.data(), turned_.data(), h);
}

double FundamentalEstimator::EstimateFundamental(const std::uint8_t* samples, const Complex* spectrum, int n,
                                                 int sampleRate, double low, double high)
{
    clarity_ = 0.0;
    computed_ = 0;
    if (!Valid(n, sampleRate, low, high))
        return 0.0;

    // Whole sums of the bytes: exact, and free of a chain of additions.
    const auto sums = [&](int count) {
        std::uint64_t s = 0, s2 = 0;
        for (int i = 0; i < count; ++i) {
            s += samples[i];
            s2 += static_cast<std::uint32_t>(samples[i]) * samples[i];
        }
        return std::pair<double, double>(static_cast<double>(s), static_cast<double>(s2));
    };
    const auto [sum, squares] = sums(n);
    const double mean = sum / n;
    const double energy = squares - sum * mean;
    if (energy < kMinLevel * kMinLevel * n)
        return 0.0;
    for (int i = 0; i < n; ++i)
        x_[i] = samples[i] - mean;
    return Search(spectrum, n, sampleRate, low, high, [&](int w) {
        const auto [headSum, headSquares] = sums(w);
        return headSquares - 2.0 * mean * headSum + w * mean * mean;
    });
}

double FundamentalEstimator::EstimateFundamental(const float* samples, const Complex* spectrum, int n,
                                                 int sampleRate, double low, double high)
{
    clarity_ = 0.0;
    computed_ = 0;
    if (!Valid(n, sampleRate, low, high))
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
    if (!(energy >= kMinFullLevel * kMinFullLevel * n))
        return 0.0;
    return Search(spectrum, n, sampleRate, low, high, [&](int w) {
        double head = 0.0;
        for (int i = 0; i < w; ++i)
            head += x_[i] * x_[i];
        return head;
    });
}

bool FundamentalEstimator::Valid(int n, int sampleRate, double low, double high)
{
    return n >= 8 && n <= kMaxWindow && (n & (n - 1)) == 0 && sampleRate > 0 && high > 0.0 && low <= high;
}

template <typename HeadEnergy>
double FundamentalEstimator::Search(const Complex* spectrum, int n, int sampleRate, double low, double high,
                                    HeadEnergy&& headEnergy)
{
    // Lags whose period lies in the band and fits twice in the window; the
    // function is computed a little further, for the parabolas and the
    // refinement, and the stretch is what the window leaves beside them.
    const int longest = LongestPeriod(n);
    const int shortest = static_cast<int>(std::clamp(std::floor(sampleRate / high), 2.0, longest + 1.0));
    const int last = low > 0.0 ? static_cast<int>(std::min<double>(longest, std::ceil(sampleRate / low))) : longest;
    if (shortest > last)
        return 0.0;
    computed_ = std::min(n / 2, std::max(last + 1, 2 * kRefineLag));
    stretch_ = n - computed_;

    Correlate(spectrum, n);
    // m(t) = E + sum of x[j]² for j = t..t+W-1, E that sum for t = 0.
    const double scale = 2.0 / n;
    const double head = headEnergy(stretch_);
    double tail = head;
    double* nsdf = nsdf_.data() + kSincDepth;
    nsdf[0] = 1.0;
    for (int t = 1; t <= computed_; ++t) {
        tail += x_[t + stretch_ - 1] * x_[t + stretch_ - 1] - x_[t - 1] * x_[t - 1];
        const double r = (t % 2 == 0 ? turned_[t / 2].re : -turned_[t / 2].im) * scale;
        const double m = head + tail;
        nsdf[t] = m > 0.0 ? 2.0 * r / m : 0.0;
    }
    for (int t = 1; t <= kSincDepth; ++t)
        nsdf[-t] = nsdf[std::min(t, computed_)];

    // Key maxima: the highest point of each positive lobe after the first
    // one, kept where it is a true peak inside the searched lags. `visit`
    // sees them in order until it returns true; that one is returned.
    const auto keyMaximum = [&](auto&& visit) {
        int t = 1;
        while (t <= last && At(t) > 0.0)
            ++t;
        while (t <= last) {
            while (t <= last && At(t) <= 0.0)
                ++t;
            int top = t;
            while (t <= last && At(t) > 0.0) {
                if (At(t) > At(top))
                    top = t;
                ++t;
            }
            if (top <= last && top >= shortest && At(top + 1) <= At(top) && visit(top))
                return top;
        }
        return 0;
    };
    // The highest is found on the parabolas, then read at its top: the best
    // placed of a short period's many multiples falls close to a lag, where
    // the parabola is near its top already.
    double highest = 0.0;
    int highestAt = 0;
    keyMaximum([&](int top) {
        const double value = ParabolaAt(top).value;
        if (value > highest) {
            highest = value;
            highestAt = top;
        }
        return false;
    });
    if (highestAt == 0)
        return 0.0;
    const double threshold = kKeyThreshold * std::max(highest, PeakAt(highestAt).value);
    // Each is valued at its top, so a sharp peak that falls between two lags
    // is not undervalued against a later one that falls on a lag.
    Peak peak{};
    if (keyMaximum([&](int top) {
            peak = PeakAt(top);
            return peak.value >= threshold;
        }) == 0)
        return 0.0;
    clarity_ = peak.value;
    if (clarity_ < kMinClarity)
        return 0.0;
    const double f = sampleRate / RefinedPeriod(peak);
    return f >= low && f <= high ? f : 0.0;
}

// The vertex of the parabola through lags t-1, t, t+1.
FundamentalEstimator::Peak FundamentalEstimator::ParabolaAt(int t) const
{
    const double a = At(t - 1), b = At(t), c = At(t + 1);
    const double curve = a - 2.0 * b + c;
    const double offset = curve < 0.0 ? 0.5 * (a - c) / curve : 0.0;
    return {t + offset, b - 0.25 * (a - c) * offset};
}

// The function at lag q / kPhases (q >= 0), from the 2 kSincDepth lags
// around it.
double FundamentalEstimator::Interpolated(int q) const
{
    const double* taps = kernel_.data() + (q % kPhases) * 2 * kSincDepth;
    const double* lags = nsdf_.data() + q / kPhases + 1;
    double sum = 0.0;
    for (int d = 0; d < 2 * kSincDepth; ++d)
        sum += taps[d] * lags[d];
    return sum;
}

// The top of the function near its local maximum at lag t >= 1: the
// parabola's where the peak is broad or too near the last lag computed;
// otherwise sought on the interpolation's grid from there, uphill, and
// placed between its points by a parabola, which at that spacing follows
// even a component at half the rate to a ten-thousandth of a lag.
FundamentalEstimator::Peak FundamentalEstimator::PeakAt(int t) const
{
    const Peak rough = ParabolaAt(t);
    const double bend = 2.0 * At(t) - At(t - 1) - At(t + 1);
    if (t + 1 + kSincDepth > computed_ || bend < kSharpBend * At(t))
        return rough;
    int q = static_cast<int>(std::lround(rough.lag * kPhases));
    const int lowest = (t - 1) * kPhases + 1, highest = (t + 1) * kPhases - 1;
    q = std::clamp(q, lowest, highest);
    double before = Interpolated(q - 1), here = Interpolated(q), after = Interpolated(q + 1);
    for (;;) {
        if (after > here && q < highest) {
            before = here;
            here = after;
            after = Interpolated(++q + 1);
        } else if (before > here && q > lowest) {
            after = here;
            here = before;
            before = Interpolated(--q - 1);
        } else
            break;
    }
    const double curve = before - 2.0 * here + after;
    const double offset = curve < 0.0 ? 0.5 * (before - after) / curve : 0.0;
    return {(q + offset) / kPhases, here - 0.25 * (before - after) * offset};
}

// The peak of the period's m-th multiple carries the same error as the
// period's own over a span m times longer, so the period is read there,
// divided by m, up to the multiple nearest kRefineLag (leaving the
// interpolation its taps). A jump straight there would multiply the
// period's error by m and, at a period of a few lags, can land on the peak of
// the neighbouring multiple; jumps of four times, each from the period the
// last one gave, keep the error at each landing to four times a peak's own.
double FundamentalEstimator::RefinedPeriod(const Peak& peak) const
{
    double period = peak.lag;
    const int reach = std::min(kRefineLag, computed_ - kSincDepth - 1);
    int m = 1;
    for (;;) {
        const int next = std::min(4 * m, static_cast<int>(reach / period));
        if (next <= m)
            break;
        int t = static_cast<int>(std::lround(next * period));
        while (t < computed_ && At(t + 1) > At(t))
            ++t;
        while (t > 1 && At(t - 1) > At(t))
            --t;
        if (t >= computed_ || std::abs(t - next * period) > 0.25 * period)
            break;
        const Peak multiple = PeakAt(t);
        if (multiple.value < kKeyThreshold * peak.value)
            break;
        period = multiple.lag / next;
        m = next;
    }
    return period;
}

} // namespace tonalux
