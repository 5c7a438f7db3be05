// How steady the cents readout is on pure tones, and how quiet a sound the
// fundamental reading still names, from the core alone (printed, not
// checked):
//
//   build/bench/tonalux_steady_table
//
// Steadiness: pure tones at -6 dBFS from 110 to 1760 Hz, from four bins up,
// in ten windows of one sound with gaps between them, at every rate and
// window; the worst deviation from the tone over the frames after the first,
// read from the strongest peak's own weighting and from the steady estimate,
// with the full-precision window in float and made from the 8-bit one.
//
// Quiet sound: the rendered instrument notes and harmonic tones at levels
// from -30 to -90 dBFS (peak), in float and as 16-bit sound with triangular
// dither; how many the fundamental reading names right from the
// full-precision window, and from the 8-bit window alone.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "common/SampleFormat.h"
#include "notes/NoteTables.h"
#include "tests/data/PitchCases.h"

namespace {

using namespace tonalux;
using namespace tonalux::cases;

std::vector<std::uint8_t> EightBits(const std::vector<float>& full)
{
    std::vector<std::uint8_t> out(full.size());
    for (std::size_t i = 0; i < full.size(); ++i)
        out[i] = EightBitSample(full[i]);
    return out;
}

struct Framer {
    std::array<Complex, kMaxWindow> signal{};
    std::array<Complex, kMaxWindow> spectrum{};
    const Complex* Of(const std::uint8_t* s, int n)
    {
        for (int i = 0; i < n; ++i)
            signal[i] = {static_cast<double>(s[i]), 0.0};
        Transform(signal.data(), spectrum.data(), n);
        return spectrum.data();
    }
};

void SteadyTable()
{
    std::printf("Pure tones: worst cents over frames 2 to 10\n");
    std::printf("rate   window  tones  peak weighting  steady (float)  steady (from 8 bits)\n");
    double worst[3] = {};
    Framer framer;
    for (int rate : {4096, 8192, 16384, 32768})
        for (int n : {256, 512, 1024, 2048, 4096}) {
            PanelSettings panel;
            panel.SampleRateExp = static_cast<std::int16_t>(std::countr_zero(static_cast<unsigned>(rate)));
            panel.WindowExp = static_cast<std::int16_t>(std::countr_zero(static_cast<unsigned>(n)));
            panel.MinFreqExp =
                static_cast<std::int16_t>(std::max(5, static_cast<int>(std::ceil(std::log2(2.0 * rate / n)))));
            const double lowest = std::max({110.0, 4.0 * rate / n, static_cast<double>(panel.MinFrequency())});
            double w[3] = {};
            int tones = 0;
            for (double f = lowest * 1.0007; f <= std::min(1760.0, rate / 4.0); f *= std::pow(2.0, 1.0 / 24.0) * 1.0013) {
                ++tones;
                PitchEstimator floatReading, eightReading;
                for (int k = 0; k < 10; ++k) {
                    std::vector<float> full(n);
                    for (int i = 0; i < n; ++i)
                        full[i] = static_cast<float>(
                            0.5 * std::cos(2.0 * std::numbers::pi * f * (k * (n + n / 3) + 17 + i) / rate + 0.3));
                    const auto bytes = EightBits(full);
                    std::vector<float> derived(n);
                    for (int i = 0; i < n; ++i)
                        derived[i] = (bytes[i] - 128.0f) / 128.0f;
                    const Complex* spectrum = framer.Of(bytes.data(), n);
                    const double F = floatReading.EstimatePitch(spectrum, rate, n, panel, bytes.data(), full.data());
                    eightReading.EstimatePitch(spectrum, rate, n, panel, bytes.data(), derived.data());
                    if (k == 0)
                        continue;
                    const double c[3] = {1200.0 * std::log2(F / f), 1200.0 * std::log2(floatReading.Steady() / f),
                                         1200.0 * std::log2(eightReading.Steady() / f)};
                    for (int j = 0; j < 3; ++j)
                        w[j] = std::max(w[j], std::abs(c[j]));
                }
            }
            std::printf("%5d  %5d  %5d  %10.2f c  %12.3f c  %14.3f c\n", rate, n, tones, w[0], w[1], w[2]);
            for (int j = 0; j < 3; ++j)
                worst[j] = std::max(worst[j], w[j]);
        }
    std::printf("worst: peak weighting %.2f c, steady %.3f c (float), %.3f c (from 8 bits)\n\n", worst[0], worst[1],
                worst[2]);
}

// The note shown for the third window of `full` in the fundamental reading.
int Shown(const std::vector<float>& full, bool fullPrecision)
{
    PanelSettings panel;
    panel.Fundamental = true;
    PitchEstimator estimator;
    Framer framer;
    double f = 0.0;
    for (int w = 0; w <= 2; ++w) {
        const std::vector<float> window(full.begin() + w * 4096, full.begin() + (w + 1) * 4096);
        const auto bytes = EightBits(window);
        f = estimator.EstimatePitch(framer.Of(bytes.data(), 4096), kNoteRate, 4096, panel, bytes.data(),
                                    fullPrecision ? window.data() : nullptr);
    }
    return NoteNumberOf(f);
}

void QuietTable()
{
    const auto notes = LoadNotes(TONALUX_NOTES_DIR);
    std::vector<std::pair<int, std::vector<double>>> sounds; // note, wave
    for (const NoteFile& n : notes) {
        std::vector<double> wave(3 * 4096);
        for (std::size_t i = 0; i < wave.size(); ++i)
            wave[i] = n.samples[i] - 128.0;
        sounds.emplace_back(n.Note(), wave);
    }
    std::mt19937 phases(3);
    std::uniform_real_distribution<double> phase(0.0, 2.0 * std::numbers::pi);
    for (int note = 0; note < 72; note += 5) {
        const double f = 440.0 * std::pow(2.0, (note - 45) / 12.0);
        std::vector<double> wave(3 * 4096, 0.0);
        for (int k = 1; k <= 8 && k * f < kNoteRate / 2.0; ++k) {
            const double p = phase(phases);
            for (std::size_t i = 0; i < wave.size(); ++i)
                wave[i] += std::cos(2.0 * std::numbers::pi * k * f * i / kNoteRate + p) / k;
        }
        sounds.emplace_back(note, wave);
    }
    std::printf("Quiet sound: %zu notes and tones named right in the fundamental reading\n", sounds.size());
    std::printf("level     float, full   16-bit, full   float, 8 bits only\n");
    std::mt19937 random(5);
    std::uniform_real_distribution<double> step(-0.5, 0.5);
    for (double dbfs = -30.0; dbfs >= -90.0; dbfs -= 10.0) {
        int right[3] = {};
        for (const auto& [note, wave] : sounds) {
            double peak = 1e-12;
            for (double v : wave)
                peak = std::max(peak, std::abs(v));
            const double gain = std::pow(10.0, dbfs / 20.0) / peak;
            std::vector<float> f32(wave.size()), s16(wave.size());
            for (std::size_t i = 0; i < wave.size(); ++i) {
                f32[i] = static_cast<float>(gain * wave[i]);
                s16[i] = static_cast<float>(std::nearbyint(gain * wave[i] * 32768.0 + step(random) + step(random)) / 32768.0);
            }
            right[0] += Shown(f32, true) == note;
            right[1] += Shown(s16, true) == note;
            right[2] += Shown(f32, false) == note;
        }
        std::printf("%4.0f dBFS  %5d         %5d          %5d\n", dbfs, right[0], right[1], right[2]);
    }
}

} // namespace

int main()
{
    SteadyTable();
    QuietTable();
}
