#pragma once

#include <array>
#include <atomic>
#include <cstddef>

#include "playback/TonePlayer.h"

namespace tonalux {

// Makes the samples of a reference tone: the frequency exact to the sample
// clock (phase kept in double precision), faded in and out over kFadeSeconds
// with a raised cosine so neither end clicks. A plucked tone sums harmonics
// that decay, the higher faster, and is plucked again every kPluckSeconds:
// each pluck rises from the level it has reached over kAttackSeconds, so a
// pluck never jumps either. It owns its state for life and allocates nothing
// while it plays; Fill runs on the output's thread, Release from any.
class ToneSynth {
public:
    static constexpr double kFadeSeconds = 0.03;
    static constexpr double kLongestSeconds = 10.0;
    static constexpr double kPluckSeconds = 2.5;
    static constexpr double kAttackSeconds = 0.004;
    static constexpr int kHarmonics = 8;
    // Peak level, well under full scale.
    static constexpr double kLevel = 0.3;

    // Begins a tone of `hertz` at `rate` samples a second.
    void Start(double hertz, ToneKind kind, int rate);

    // The next samples, mono, -1 to 1, into out[0 .. n-1]: how many were
    // written, fewer than n (down to 0) once the tone has ended.
    std::size_t Fill(float* out, std::size_t n);

    // Begins the fade out now (within one Fill), if not already ended.
    void Release() { released_.store(true); }

    bool Ended() const { return ended_; }
    double Hertz() const { return hertz_; }
    int Rate() const { return rate_; }

private:
    double Envelope();
    double Plucked();

    double hertz_ = 440.0;
    ToneKind kind_ = ToneKind::Plain;
    int rate_ = 48000;
    long sample_ = 0;           // samples since the start
    bool releasing_ = false;
    long releaseAt_ = 0;        // where the fade out counts from, once releasing
    long fadeLength_ = 1;
    long endAt_ = 0;            // the last sample of the longest tone
    double phase_ = 0.0;        // of the fundamental, in turns, 0 .. 1
    double step_ = 0.0;         // turns a sample
    long pluckAt_ = 0;          // the latest pluck's first sample
    std::array<double, kHarmonics> peak_{};    // each harmonic's level at a pluck
    double norm_ = 1.0;                        // their sum
    std::array<double, kHarmonics> level_{};   // each harmonic's level now
    std::array<double, kHarmonics> from_{};    // its level at the latest pluck
    std::array<double, kHarmonics> decay_{};   // its level's factor a sample
    bool ended_ = true;
    std::atomic<bool> released_{false};
};

} // namespace tonalux
