// Transform (the build the processor runs, and the portable one) against
// FFTW's double-precision complex transform of the same sizes; one whole
// frame's analysis (transform and estimate) at 4096 in both readings:
// FrameAnalysis/4096/0 the strongest peak, /1 the fundamental; the same for
// the highest notes the fundamental reads at a rate, whose short periods give
// it the most peaks to weigh: FrameAnalysisHighNote/<rate>/<reading>; and the
// one-off making of the rotation factors for 4096 points, the recurrence
// that no frame runs.
//
//   build/bench/tonalux_bench --benchmark_repetitions=9 --benchmark_min_time=0.2
//     --benchmark_report_aggregates_only=true   (one line)
//
// Compare the ratios of medians within one run: the machines are shared.
// Where other work loads the machine, the fastest repetition is the steadier
// figure: every benchmark also reports its minimum, and
//   --benchmark_repetitions=30 --benchmark_min_time=0.05
//   --benchmark_enable_random_interleaving=true
// spreads each one's repetitions over the whole run.

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <numbers>
#include <random>
#include <vector>

#include "analysis/Fourier.h"
#include "control/PitchEstimator.h"
#include "tests/data/PitchCases.h"

namespace {

using tonalux::Complex;

std::vector<Complex> Samples(int n)
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<Complex> signal(n);
    for (auto& c : signal)
        c = {static_cast<double>(byte(random)), 0.0};
    return signal;
}

double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

template <void (*transform)(const Complex*, Complex*, int)>
void BM_Transform(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto signal = Samples(n);
    std::vector<Complex> spectrum(n);
    for (auto _ : state) {
        transform(signal.data(), spectrum.data(), n);
        benchmark::DoNotOptimize(spectrum.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Transform<tonalux::Transform>)->Name("Transform")->Arg(256)->Arg(1024)->Arg(4096)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Transform<tonalux::detail::TransformPortable>)->Name("TransformPortable")->Arg(256)->Arg(1024)->Arg(4096)->ComputeStatistics("min", Fastest);

void BM_MakeFactors(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto factors = std::make_unique<tonalux::detail::TransformFactors>();
    for (auto _ : state) {
        state.PauseTiming();
        factors->~TransformFactors();
        new (factors.get()) tonalux::detail::TransformFactors;
        state.ResumeTiming();
        factors->Prepare(n);
        benchmark::DoNotOptimize(factors->Real());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MakeFactors)->Name("MakeFactors")->Arg(4096)->ComputeStatistics("min", Fastest);

void BM_Fftw(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto* in = fftw_alloc_complex(n);
    auto* out = fftw_alloc_complex(n);
    fftw_plan plan = fftw_plan_dft_1d(n, in, out, FFTW_BACKWARD, FFTW_MEASURE);
    const auto signal = Samples(n);
    for (int i = 0; i < n; ++i) {
        in[i][0] = signal[i].re;
        in[i][1] = 0.0;
    }
    for (auto _ : state) {
        fftw_execute(plan);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
}
BENCHMARK(BM_Fftw)->Name("FftwComplexDouble")->Arg(256)->Arg(1024)->Arg(4096)->ComputeStatistics("min", Fastest);

// One frame's transform and estimate of `samples`, in the panel's reading.
void TimeFrames(benchmark::State& state, const std::vector<std::uint8_t>& samples, const tonalux::PanelSettings& panel)
{
    const int n = static_cast<int>(samples.size()), rate = panel.SampleRate();
    std::vector<Complex> signal(n), spectrum(n);
    auto estimator = std::make_unique<tonalux::PitchEstimator>();
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            signal[i] = {static_cast<double>(samples[i]), 0.0};
        tonalux::Transform(signal.data(), spectrum.data(), n);
        benchmark::DoNotOptimize(estimator->EstimatePitch(spectrum.data(), rate, n, panel, samples.data()));
    }
}

void BM_FrameAnalysis(benchmark::State& state)
{
    constexpr int n = 4096, rate = 32768;
    std::vector<std::uint8_t> samples(n);
    for (int i = 0; i < n; ++i)
        samples[i] = static_cast<std::uint8_t>(
            std::round(128.0 + 100.0 * std::cos(2.0 * std::numbers::pi * 442.0 * i / rate)));
    tonalux::PanelSettings panel;
    panel.Fundamental = state.range(1) != 0;
    TimeFrames(state, samples, panel);
}
BENCHMARK(BM_FrameAnalysis)->Name("FrameAnalysis")->Args({4096, 0})->Args({4096, 1})->ComputeStatistics("min", Fastest);

// 8 harmonics of 1/k (those below half the rate) a little under a quarter of
// the rate, or under the keyboard's top note: 993 Hz at 4096 Hz, 3832 Hz at
// 32768 Hz. The window is 4096 points, the band the default.
void BM_FrameAnalysisHighNote(benchmark::State& state)
{
    const int rate = static_cast<int>(state.range(0));
    const double f = 0.97 * std::min(rate / 4.0, 3951.0);
    tonalux::PanelSettings panel = tonalux::cases::FundamentalPanel(rate, 4096);
    panel.Fundamental = state.range(1) != 0;
    TimeFrames(state, tonalux::cases::HarmonicTone(f, rate, 4096, 1.0, 8, 1), panel);
}
BENCHMARK(BM_FrameAnalysisHighNote)
    ->Name("FrameAnalysisHighNote")
    ->ArgsProduct({{4096, 32768}, {0, 1}})
    ->ComputeStatistics("min", Fastest);

} // namespace

BENCHMARK_MAIN();
