// The piano measurement: B's error over a generated set of string tones, the
// time per note, and the stretch a generated piano's profile gives its end
// keys:
//
//   build/bench/tonalux_piano_bench [--benchmark_filter=...]
//
// The set: keys -3 to 84, every third, each with a piano's B for that key
// (rising from 1e-4 in the tenor to 2e-2 at the top DO and 4e-4 at the lowest
// LA) and a third and three times that, kept within 1e-5 .. 2e-2, at the
// highest rate whose bins still part the key's partials; a 4096-point window
// 50 ms after the strike, the estimator's hint 1 % off, with two levels of
// white noise.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "analysis/Inharmonicity.h"
#include "tests/analysis/StringTones.h"
#include "tuning/PianoMode.h"
#include "tuning/PianoProfile.h"

namespace {

using namespace tonalux;

double PianoB(int key)
{
    return key >= 24 ? 1e-4 * std::pow(2e-2 / 1e-4, (key - 24) / 60.0) : 1e-4 * std::pow(4.0, (24 - key) / 27.0);
}

double KeyF0(int key) { return 440.0 * std::exp2((key - 45) / 12.0); }

int RateFor(double f0)
{
    for (const int rate : {32768, 16384, 8192})
        if (f0 >= 6.0 * rate / 4096.0)
            return rate;
    return 4096;
}

void ErrorTable(double noise)
{
    InharmonicityMeter meter;
    std::vector<double> errors;
    int none = 0;
    double worstB = 0.0, worstF0 = 0.0;
    for (int key = -3; key <= 84; key += 3)
        for (const double scale : {1.0 / 3.0, 1.0, 3.0}) {
            const double B = std::clamp(PianoB(key) * scale, 1e-5, 2e-2);
            const double f0 = KeyF0(key) / std::sqrt(1.0 + B);
            const int rate = RateFor(f0);
            const auto tone = tones::StringTone(f0, B, rate, 4096, static_cast<unsigned>(key + 10), noise);
            const StringFit fit = meter.Measure(tone.data(), 4096, rate, KeyF0(key) * 1.01);
            if (!fit.Measured) {
                ++none;
                std::printf("  no measurement: key %d, B %.2g, %d Hz\n", key, B, rate);
                continue;
            }
            const double error = std::fabs(fit.B / B - 1.0);
            errors.push_back(error);
            if (error > worstB)
                worstB = error;
            worstF0 = std::max(worstF0, std::fabs(1200.0 * std::log2(fit.F0 / f0)));
        }
    std::sort(errors.begin(), errors.end());
    std::printf("noise %g: B error over %zu generated notes (%d without a measurement): median %.2f %%, "
                "worst %.2f %%; f0 worst %.3f c\n",
                noise, errors.size() + none, none, 100.0 * errors[errors.size() / 2], 100.0 * worstB, worstF0);
}

void StretchTable()
{
    // A generated piano measured on each LA and the top DO, as a tuner would.
    InharmonicityMeter meter;
    PianoProfile profile;
    for (int key = -3; key <= 84; key += key == 81 ? 3 : 12) {
        const double B = PianoB(key);
        const double f0 = KeyF0(key) / std::sqrt(1.0 + B);
        const int rate = RateFor(f0);
        const auto tone = tones::StringTone(f0, B, rate, 4096, static_cast<unsigned>(key + 50));
        const StringFit fit = meter.Measure(tone.data(), 4096, rate, KeyF0(key));
        if (fit.Measured)
            profile.Set(key, fit.B);
    }
    std::printf("generated profile, %d keys measured; stretch from equal temperament:\n", profile.MeasuredCount());
    for (const int octaves : {2, 4, 6}) {
        const KeyStretch stretch = StretchOf(profile, octaves);
        std::printf("  %d:%d octaves: lowest LA (key -3) %+.1f c, top DO (key 84) %+.1f c\n", octaves, octaves / 2,
                    stretch.front(), stretch.back());
    }
}

void MeasureNote(benchmark::State& state)
{
    const int rate = static_cast<int>(state.range(0));
    const double f0 = rate >= 16384 ? 440.0 : 110.0;
    const auto tone = tones::StringTone(f0, 5e-4, rate, 4096);
    InharmonicityMeter meter;
    for (auto _ : state)
        benchmark::DoNotOptimize(meter.Measure(tone.data(), 4096, rate, f0 * 1.01));
}
BENCHMARK(MeasureNote)->Arg(4096)->Arg(8192)->Arg(16384)->Arg(32768)->Unit(benchmark::kMillisecond);

// A whole frame of piano mode: the period that leads the search, then the
// measurement, at the default settings.
void PianoFrame(benchmark::State& state)
{
    struct Nothing : NoteDisplay {
        void ShowNote(double) override {}
    } notes;
    struct Quiet : Messages {
        void ShowMessage(const std::string&) override {}
    } messages;
    Tuning tuning;
    PianoMode mode(notes, tuning, messages);
    TuningChoices choices;
    choices.Piano = true;
    choices.PianoPath = "/nonexistent/piano.txt";
    mode.Configure(choices, {});
    auto tone = tones::StringTone(440.0, 5e-4, 32768, 4096);
    std::vector<std::uint8_t> bytes(4096);
    for (int i = 0; i < 4096; ++i) {
        tone[i] *= 0.4f;
        bytes[i] = static_cast<std::uint8_t>(std::lround(128.0 + 127.0 * tone[i]));
    }
    for (auto _ : state) {
        mode.ShowFrame(440.0, tone.data(), bytes.data(), 4096, 32768);
        mode.EndHeldNote();
    }
}
BENCHMARK(PianoFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // White noise 50 and 30 dB under the fundamental (sigma 1.5e-3 and
    // 1.5e-2 against its amplitude of 0.5).
    ErrorTable(3e-3);
    ErrorTable(3e-2);
    StretchTable();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
