#pragma once

// Generated sung or bowed notes for the pitch track's tests: a pitch that
// follows a path in cents, with a vibrato, harmonics and a little noise.

#include <cmath>
#include <cstddef>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace tonalux::generated {

struct Voice {
    int harmonics = 6;    // partials of amplitude 0.5 / k
    double noise = 0.003; // RMS of white noise added, in full scale
    double amplitude = 0.5;
    unsigned seed = 1;
};

// `seconds` of sound at `rate` whose pitch at time t is `hz(t)`, phase
// following the pitch without a break.
inline std::vector<float> Sing(int rate, double seconds, const std::function<double(double)>& hz,
                               const Voice& voice = {})
{
    const auto count = static_cast<std::size_t>(seconds * rate);
    std::vector<float> out(count);
    std::mt19937 random(voice.seed);
    std::normal_distribution<double> noise(0.0, voice.noise);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f = hz(t);
        double v = 0.0;
        if (f > 0.0)
            for (int k = 1; k <= voice.harmonics && k * f < rate / 2.0; ++k)
                v += voice.amplitude / k * std::sin(k * phase);
        phase += 2.0 * std::numbers::pi * f / rate;
        if (phase > 2.0 * std::numbers::pi * 1e6)
            phase = std::fmod(phase, 2.0 * std::numbers::pi);
        out[i] = static_cast<float>(v / 1.6 + (voice.noise > 0.0 ? noise(random) : 0.0));
    }
    return out;
}

// The pitch of the equal-tempered note `note` (LA 440 is 45) moved by `cents`.
inline double NoteHz(int note, double cents = 0.0)
{
    return 440.0 * std::exp2((note - 45) / 12.0 + cents / 1200.0);
}

// A held note with a vibrato of `rate` Hz and `extent` cents around `cents`.
inline std::function<double(double)> Held(int note, double cents, double rate, double extent)
{
    return [=](double t) {
        return NoteHz(note, cents + extent * std::sin(2.0 * std::numbers::pi * rate * t));
    };
}

} // namespace tonalux::generated
