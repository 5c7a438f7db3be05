/*
 * Computes a tone one sample at a time: Fill takes the fade from Envelope and the wave from a sine
 * or Plucked, and writes their scaled product. The fades, the plucks and the length limit all
 * count on sample_. Start resets plain fields that Fill uses, so the two must not overlap; only
 * released_ is atomic.
 */
#include "playback/ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tonalux {

void ToneSynth::Start(double hertz, ToneKind kind, int rate)
{
    hertz_ = hertz;
    kind_ = kind;
    rate_ = rate;
    sample_ = 0;
    releaseAt_ = 0;
    releasing_ = false;
    // At least one sample, since Envelope divides by it.
    fadeLength_ = std::max(1L, std::lround(kFadeSeconds * rate));
    endAt_ = std::lround(kLongestSeconds * rate);
    phase_ = 0.0;
    step_ = hertz / rate;
    pluckAt_ = 0;
    norm_ = 0.0;
    for (int h = 0; h < kHarmonics; ++h) {
        peak_[h] = 1.0 / std::pow(h + 1.0, 1.3);
        norm_ += peak_[h];
        level_[h] = 0.0;
        from_[h] = 0.0;
        // The fundamental loses half its level in about 0.6 s, the eighth
        // harmonic in about 0.1 s.
        decay_[h] = std::exp(-(1.2 + 0.9 * h) / rate);
    }
    released_.store(false);
    ended_ = false;
}

// Fade in, hold, fade out, on the sample now.
double ToneSynth::Envelope()
{
    if (!releasing_ && (released_.load(std::memory_order_relaxed) || sample_ + fadeLength_ >= endAt_)) {
        // A release during the fade in starts down from the level reached.
        releasing_ = true;
        releaseAt_ = sample_;
        // At 48000 the fade is 1440 samples. Released at sample 480, releaseAt_ becomes -480, so k
        // is 960 and the level is rise(480) = 0.25, just what the fade in had reached.
        if (sample_ < fadeLength_)
            releaseAt_ = sample_ - (fadeLength_ - sample_);
    }
    const auto rise = [this](long k) {
        return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(k) / static_cast<double>(fadeLength_));
    };
    if (releasing_) {
        const long k = sample_ - releaseAt_;
        return k >= fadeLength_ ? 0.0 : rise(fadeLength_ - k);
    }
    return sample_ < fadeLength_ ? rise(sample_) : 1.0;
}

double ToneSynth::Plucked()
{
    // At 48000 a new pluck comes every 120000 samples, and its attack lasts 192.
    if (sample_ - pluckAt_ >= std::lround(kPluckSeconds * rate_)) {
        pluckAt_ = sample_;
        from_ = level_;
    }
    const long since = sample_ - pluckAt_;
    const long attack = std::max(1L, std::lround(kAttackSeconds * rate_));
    double sum = 0.0;
    for (int h = 0; h < kHarmonics; ++h) {
        const double peak = peak_[h];
        // Harmonics near or past half the rate would fold back as others.
        if ((h + 1) * hertz_ >= 0.45 * rate_)
            continue;
        if (since < attack) {
            const double x = static_cast<double>(since) / static_cast<double>(attack);
            const double smooth = 0.5 - 0.5 * std::cos(std::numbers::pi * x);
            level_[h] = from_[h] + (peak - from_[h]) * smooth;
        } else {
            level_[h] *= decay_[h];
        }
        // Wrapping phase_ at a whole turn doesn't disturb a harmonic: h + 1 is an integer, so its
        // own jump is whole turns too.
        const double turns = phase_ * (h + 1);
        sum += level_[h] * std::sin(2.0 * std::numbers::pi * (turns - std::floor(turns)));
    }
    return sum / norm_;
}

std::size_t ToneSynth::Fill(float* out, std::size_t n)
{
    std::size_t written = 0;
    while (written < n && !ended_) {
        const double envelope = Envelope();
        // Tested after Envelope, which may have just begun the release. The sample where the fade
        // reaches zero isn't written, so the count falls short of n.
        if (releasing_ && sample_ - releaseAt_ >= fadeLength_) {
            ended_ = true;
            break;
        }
        const double wave = kind_ == ToneKind::Plain ? std::sin(2.0 * std::numbers::pi * phase_) : Plucked();
        out[written++] = static_cast<float>(kLevel * envelope * wave);
        phase_ += step_;
        phase_ -= std::floor(phase_);
        ++sample_;
    }
    return written;
}

} // namespace tonalux
