#include "pitchtrack/DenseTrack.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace tonalux {
namespace {

// The loudest sample of a window is scaled to this many 8-bit steps from the
// middle: room for the rounding, and the estimator's full resolution.
constexpr double kScaledPeak = 120.0;
// Spectrum brightness: this many dB below full scale is black, kTopDb white.
constexpr double kBottomDb = -80.0;
constexpr double kTopDb = -10.0;

} // namespace

bool FarApart(const PitchPoint& a, const PitchPoint& b)
{
    if (a.Voiced() != b.Voiced())
        return true;
    return a.Voiced() && std::fabs(12.0 * std::log2(a.frequency / b.frequency)) >= 0.5;
}

DenseTrack::DenseTrack()
{
    // A windowed sinc cut at a quarter of the given rate (Blackman window):
    // half-band, so the taps at even distances but the middle are zero.
    constexpr int middle = (kTaps - 1) / 2;
    double sum = 0.5;
    for (std::size_t k = 0; k < oddTaps_.size(); ++k) {
        const int d = 2 * static_cast<int>(k) + 1;
        const double x = 2.0 * std::numbers::pi * (middle + d) / (kTaps - 1);
        const double window = 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2.0 * x);
        oddTaps_[k] = static_cast<float>(std::sin(std::numbers::pi * d / 2.0) / (std::numbers::pi * d) * window);
        sum += 2.0 * oddTaps_[k];
    }
    // Unit gain at 0 Hz, the middle tap's included (Halved()).
    for (float& tap : oddTaps_)
        tap = static_cast<float>(tap / sum);
    middleTap_ = static_cast<float>(0.5 / sum);
}

void DenseTrack::Start(int rate, double lowestHz, double minHz, double maxHz, double correction)
{
    rate_ = std::max(rate, 1);
    step_ = rate_ >= kHalvedFrom ? 2 : 1;
    trackRate_ = rate_ / step_;
    given_.fill(0.0f);
    givenAt_ = 0;
    phase_ = 0;
    // The shortest window whose longest period reaches the lowest note.
    const double period = lowestHz > 0.0 ? trackRate_ / lowestHz : kMaxWindow;
    window_ = 256;
    while (window_ < kMaxWindow && FundamentalEstimator::LongestPeriod(window_) < period)
        window_ *= 2;
    const int hop = static_cast<int>(std::floor(trackRate_ * kLongestHop));
    hop_ = std::clamp(hop, 1, window_);
    low_ = std::max(minHz, static_cast<double>(trackRate_) / FundamentalEstimator::LongestPeriod(window_));
    high_ = std::min(maxHz, trackRate_ / 2.0);
    correction_ = correction;
    ringAt_ = 0;
    filled_ = 0;
    sinceHop_ = 0;
    samplesSeen_ = 0;
    PrepareTransform(window_);
    for (int r = 0; r <= kSpectrumRows; ++r) {
        const double f = kSpectrumBottom * std::exp2((r - 0.5) / (12.0 * kRowsPerNote));
        rowBins_[r] = static_cast<std::uint16_t>(std::clamp(std::lround(f * window_ / trackRate_), 1L,
                                                            static_cast<long>(window_ / 2)));
    }
    column_.fill(0);
}

void DenseTrack::Feed(const float* samples, std::size_t count, bool gap, PointSink& sink)
{
    if (rate_ <= 0 || window_ == 0)
        return;
    if (gap) {
        filled_ = 0;
        given_.fill(0.0f);
    }
    for (std::size_t i = 0; i < count; ++i) {
        float s = samples[i];
        if (!std::isfinite(s))
            s = 0.0f;
        if (step_ == 1) {
            Take(s, sink);
            continue;
        }
        given_[givenAt_] = s;
        given_[givenAt_ + kTaps] = s;
        if (++givenAt_ == kTaps)
            givenAt_ = 0;
        if (++phase_ == step_) {
            phase_ = 0;
            Take(Halved(), sink);
        }
    }
}

// The filter's output at the middle of the last kTaps samples given.
float DenseTrack::Halved() const
{
    const float* x = given_.data() + givenAt_; // oldest first
    constexpr int middle = (kTaps - 1) / 2;
    float sum = middleTap_ * x[middle];
    for (std::size_t k = 0; k < oddTaps_.size(); ++k) {
        const int d = 2 * static_cast<int>(k) + 1;
        sum += oddTaps_[k] * (x[middle - d] + x[middle + d]);
    }
    return sum;
}

void DenseTrack::Take(float s, PointSink& sink)
{
    ring_[ringAt_] = s;
    ring_[ringAt_ + window_] = s;
    if (++ringAt_ == window_)
        ringAt_ = 0;
    filled_ = std::min(filled_ + 1, window_);
    ++samplesSeen_;
    if (++sinceHop_ < hop_)
        return;
    sinceHop_ = 0;
    PitchPoint point;
    // The window's middle in the samples given; a sample read at half
    // the rate is the filter's middle, (kTaps - 1) / 2 samples back.
    const int delay = step_ == 1 ? 0 : (kTaps - 1) / 2;
    point.time = static_cast<double>(step_ * (samplesSeen_ - window_ / 2) - delay) / rate_;
    if (filled_ == window_)
        Estimate(point);
    sink.Point(point);
}

void DenseTrack::Estimate(PitchPoint& point)
{
    const float* x = ring_.data() + ringAt_;
    const int n = window_;
    // One pass: the sums, and the extremes the peak is measured from.
    double sum = 0.0, power = 0.0;
    float lowest = x[0], highest = x[0];
    for (int i = 0; i < n; ++i) {
        sum += x[i];
        power += static_cast<double>(x[i]) * x[i];
        lowest = std::min(lowest, x[i]);
        highest = std::max(highest, x[i]);
    }
    const double mean = sum / n;
    const double squares = std::max(0.0, power - sum * mean);
    const double peak = std::max(highest - mean, mean - lowest);
    const double rms = std::sqrt(squares / n);
    point.level = static_cast<float>(rms > 1e-6 ? 20.0 * std::log10(rms) : -120.0);
    if (point.level < kMinLevelDb || peak <= 0.0) {
        if (spectrumOn_)
            column_.fill(0);
        return;
    }
    const double gain = kScaledPeak / peak;
    // Within kScaledPeak of the middle, so never below 0: truncation rounds.
    const double offset = 128.5 - mean * gain;
    // Newest first (see the class).
    for (int i = 0; i < n; ++i) {
        const auto v = static_cast<std::uint8_t>(static_cast<int>(x[n - 1 - i] * gain + offset));
        bytes_[i] = v;
        signal_[i] = {static_cast<double>(v), 0.0};
    }
    Transform(signal_.data(), spectrum_.data(), n);
    const double f = estimator_.EstimateFundamental(bytes_.data(), spectrum_.data(), n, trackRate_, low_, high_);
    if (spectrumOn_)
        MakeColumn(gain);
    point.confidence = static_cast<float>(estimator_.Clarity());
    if (f > 0.0 && estimator_.Clarity() >= kMinConfidence)
        point.frequency = static_cast<float>(f * correction_);
}

void DenseTrack::MakeColumn(double gain)
{
    // Read through a Hann window, made from the plain transform's bins as
    // X[k]/2 - (X[k-1] + X[k+1])/4, so a partial does not spread over the
    // whole column; a cosine of amplitude A then gives A·n/4, and the
    // samples were scaled by `gain` steps.
    const double toAmplitude = 4.0 / (window_ * gain);
    const auto power = [&](int k) {
        const Complex& a = spectrum_[k - 1];
        const Complex& b = spectrum_[k];
        const Complex& c = spectrum_[k + 1];
        const double re = 0.5 * b.re - 0.25 * (a.re + c.re), im = 0.5 * b.im - 0.25 * (a.im + c.im);
        return re * re + im * im;
    };
    for (int r = 0; r < kSpectrumRows; ++r) {
        const int first = rowBins_[r];
        const int last = std::max<int>(rowBins_[r + 1], first + 1);
        double strongest = 0.0;
        for (int k = first; k < last && k < window_ / 2; ++k)
            strongest = std::max(strongest, power(k));
        const double amplitude = std::sqrt(strongest) * toAmplitude;
        const double db = amplitude > 0.0 ? 20.0 * std::log10(amplitude) : kBottomDb;
        column_[r] = static_cast<std::uint8_t>(std::clamp((db - kBottomDb) / (kTopDb - kBottomDb), 0.0, 1.0) * 255.0);
    }
}

} // namespace tonalux
