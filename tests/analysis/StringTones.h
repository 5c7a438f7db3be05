#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace tonalux::tones {

// A struck stiff string as a tuner hears it: partial n at n·f0·√(1 + B·n²),
// amplitude falling as 1/n, each partial decaying faster than the one below,
// random phases, and white noise `noise` below the fundamental's amplitude.
// Partials stop short of the rate's half. Samples -1..1, from `start`
// seconds after the strike; partials below `from` are left out, and
// `decay` scales how fast they fade (0: not at all).
inline std::vector<float> StringTone(double f0, double B, int rate, int count, unsigned seed = 1,
                                     double noise = 3e-3, double start = 0.05, int from = 1,
                                     double decay = 1.0)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> phase(0.0, 2.0 * std::numbers::pi);
    std::normal_distribution<double> gauss(0.0, 1.0);
    struct Partial {
        double w, a, phase, decay;
    };
    std::vector<Partial> partials;
    for (int n = from; n <= 60; ++n) {
        const double f = n * f0 * std::sqrt(1.0 + B * n * n);
        if (f > 0.47 * rate)
            break;
        partials.push_back({2.0 * std::numbers::pi * f / rate, 0.5 / n, phase(random), decay * (0.8 + 0.3 * n) / rate});
    }
    std::vector<float> out(static_cast<std::size_t>(count));
    const double offset = start * rate;
    for (int j = 0; j < count; ++j) {
        double s = 0.0;
        for (const Partial& p : partials)
            s += p.a * std::exp(-p.decay * (j + offset)) * std::cos(p.w * (j + offset) + p.phase);
        out[j] = static_cast<float>(s + noise * 0.5 * gauss(random));
    }
    return out;
}

// A sung vowel: a harmonic source whose pitch wavers (vibrato and jitter),
// shaped by three formants, with breath noise.
inline std::vector<float> VoiceTone(double f0, int rate, int count, unsigned seed = 2)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, 1.0);
    const double formants[3][2] = {{700.0, 110.0}, {1220.0, 120.0}, {2600.0, 160.0}};
    std::vector<float> out(static_cast<std::size_t>(count));
    double phase = 0.0, jitter = 0.0;
    for (int j = 0; j < count; ++j) {
        const double t = static_cast<double>(j) / rate;
        jitter = 0.999 * jitter + 0.002 * gauss(random);
        const double f = f0 * std::exp2((35.0 * std::sin(2.0 * std::numbers::pi * 5.5 * t) + 8.0 * jitter) / 1200.0);
        phase += 2.0 * std::numbers::pi * f / rate;
        double s = 0.0;
        for (int n = 1; n * f < 0.45 * rate && n < 40; ++n) {
            double gain = 0.0;
            for (const auto& formant : formants) {
                const double d = (n * f - formant[0]) / formant[1];
                gain += 1.0 / (1.0 + d * d);
            }
            s += gain / n * std::cos(n * phase);
        }
        out[j] = static_cast<float>(0.3 * s + 0.01 * gauss(random));
    }
    return out;
}

// A harmonic tone (a bowed or blown one): partials at exact multiples.
inline std::vector<float> HarmonicTone(double f0, int rate, int count) { return StringTone(f0, 0.0, rate, count, 3); }

} // namespace tonalux::tones
