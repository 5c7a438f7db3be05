#pragma once

// The sounds the two readings are measured on, shared by the tests and the
// table tool in bench/: the rendered instrument notes of tests/data/notes and
// synthetic tones made here.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/Fourier.h"
#include "control/PanelSettings.h"
#include "control/PitchEstimator.h"

namespace tonalux::cases {

inline constexpr int kNoteRate = 32768;

// One rendered note: 8-bit unsigned mono at 32768 Hz. The program's note
// number is the MIDI note less 24 (MIDI 69, 440 Hz, is note 45).
struct NoteFile {
    std::string instrument;
    int midi = 0;
    std::vector<std::uint8_t> samples;
    int Note() const { return midi - 24; }
};

// Every <instrument>-<midi>.raw in `dir`, by instrument then pitch.
inline std::vector<NoteFile> LoadNotes(const std::filesystem::path& dir)
{
    std::vector<NoteFile> notes;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string stem = entry.path().stem().string();
        const auto dash = stem.rfind('-');
        if (entry.path().extension() != ".raw" || dash == std::string::npos)
            continue;
        NoteFile note;
        note.instrument = stem.substr(0, dash);
        note.midi = std::stoi(stem.substr(dash + 1));
        std::ifstream in(entry.path(), std::ios::binary);
        note.samples.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        notes.push_back(std::move(note));
    }
    std::sort(notes.begin(), notes.end(), [](const NoteFile& a, const NoteFile& b) {
        return a.instrument != b.instrument ? a.instrument < b.instrument : a.midi < b.midi;
    });
    return notes;
}

// A harmonic tone: `harmonics` partials of amplitude 1/k, the first scaled
// by `fundamental` (0 leaves it out), random phases from `seed`, the whole
// scaled to a peak of `peak` around 128 and rounded to 8 bits.
inline std::vector<std::uint8_t> HarmonicTone(double f, int rate, int count, double fundamental, int harmonics,
                                              unsigned seed, double peak = 100.0)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> phase(0.0, 2.0 * std::numbers::pi);
    std::vector<double> wave(count, 0.0);
    for (int k = 1; k <= harmonics; ++k) {
        if (k * f >= rate / 2.0)
            break;
        const double amplitude = (k == 1 ? fundamental : 1.0) / k;
        const double p = phase(random);
        for (int i = 0; i < count; ++i)
            wave[i] += amplitude * std::cos(2.0 * std::numbers::pi * k * f * i / rate + p);
    }
    double top = 1e-12;
    for (double v : wave)
        top = std::max(top, std::abs(v));
    std::vector<std::uint8_t> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = static_cast<std::uint8_t>(std::clamp(std::round(128.0 + peak * wave[i] / top), 0.0, 255.0));
    return samples;
}

// The panel at `rate` and `n` points in the fundamental reading, the band
// at its default.
inline PanelSettings FundamentalPanel(int rate, int n)
{
    PanelSettings panel;
    panel.Fundamental = true;
    panel.SampleRateExp = static_cast<std::int16_t>(std::countr_zero(static_cast<unsigned>(rate)));
    panel.WindowExp = static_cast<std::int16_t>(std::countr_zero(static_cast<unsigned>(n)));
    return panel;
}

// The tones the fundamental is held to at every rate and window: a semitone
// apart, each detuned by a known amount, from the lowest frequency the
// window holds twice under the default band (and no lower than 65 Hz) to a
// quarter of the rate or 4200 Hz, whichever is lower. At the lower rates the
// highest last only a few samples a period.
struct RateTone {
    int note = 0; // the program's note number, 45 for 440 Hz
    double f = 0.0;
};
inline std::vector<RateTone> RateTones(int rate, int n)
{
    const PanelSettings panel = FundamentalPanel(rate, n);
    const double lowest = std::max({65.0, static_cast<double>(panel.MinFrequency()),
                                    static_cast<double>(rate) / FundamentalEstimator::LongestPeriod(n)});
    const double highest = std::min(rate / 4.0, 4200.0);
    const double detunes[] = {-45.0, -29.0, -11.0, 0.0, 13.0, 37.0, -3.0, 23.0};
    std::vector<RateTone> tones;
    for (int note = 0; note <= 96; ++note) {
        const double f = 440.0 * std::pow(2.0, (note - 45) / 12.0 + detunes[note % 8] / 1200.0);
        if (f >= lowest && f <= highest)
            tones.push_back({note, f});
    }
    return tones;
}

// The value below which a share p of v lies (p from 0 exclusive to 1).
inline double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())) - 1)];
}

// White noise of standard deviation `level` steps around 128; `smooth`
// passes of a two-point average make it lower-pitched.
inline std::vector<std::uint8_t> Noise(int count, double level, int smooth, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<double> wave(count);
    for (double& v : wave)
        v = normal(random);
    for (int pass = 0; pass < smooth; ++pass)
        for (int i = count - 1; i > 0; --i)
            wave[i] = 0.5 * (wave[i] + wave[i - 1]);
    double power = 0.0;
    for (double v : wave)
        power += v * v;
    const double gain = level / std::sqrt(power / count);
    std::vector<std::uint8_t> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = static_cast<std::uint8_t>(std::clamp(std::round(128.0 + gain * wave[i]), 0.0, 255.0));
    return samples;
}

// One frame's analysis of samples[0..n-1] as the frame routine runs it: the
// transform of the samples, then the estimate in the panel's reading.
class FrameReader {
public:
    double Read(const std::uint8_t* samples, int n, int rate, const PanelSettings& panel)
    {
        for (int i = 0; i < n; ++i)
            signal_[i] = {static_cast<double>(samples[i]), 0.0};
        Transform(signal_.data(), spectrum_.data(), n);
        return estimator_.EstimatePitch(spectrum_.data(), rate, n, panel, samples);
    }

private:
    std::array<Complex, kMaxWindow> signal_{};
    std::array<Complex, kMaxWindow> spectrum_{};
    PitchEstimator estimator_;
};

enum class Reading { Right, Octave, Harmonic, Other };

// How a shown note relates to the note played: the same; whole octaves
// away; the note of another harmonic (3rd to 8th) or subharmonic; anything
// else, or no note.
inline Reading Classify(int expected, int shown)
{
    const int d = shown - expected;
    if (d == 0)
        return Reading::Right;
    if (d % 12 == 0)
        return Reading::Octave;
    for (int k = 3; k <= 8; ++k) {
        const int step = static_cast<int>(std::lround(12.0 * std::log2(k)));
        if (step % 12 != 0 && (d == step || d == -step))
            return Reading::Harmonic;
    }
    return Reading::Other;
}

} // namespace tonalux::cases
