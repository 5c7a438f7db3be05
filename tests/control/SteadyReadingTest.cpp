// The strongest-peak reading beside its steady estimate, the level gate and
// the fundamental reading of quiet sound in full precision.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/Fourier.h"
#include "common/SampleFormat.h"
#include "common/NumberText.h"
#include "control/PitchEstimator.h"
#include "notes/NoteTables.h"
#include "tests/data/PitchCases.h"
#include "tuning/NoteReading.h"

namespace tonalux {
namespace {

using namespace cases;

// The strongest-peak estimate as the program first read it, at D = 1 and
// the default correction, written apart from the program's: the band in bins,
// the strict search, the clamp, the two neighbours weighted, the previous
// estimate kept when their sum is not above 0, and the trip through the
// estimate's text form.
class OriginalReading {
public:
    double Read(const Complex* spectrum, int rate, int n, const PanelSettings& panel)
    {
        int lo = static_cast<int>(RoundEven(static_cast<double>(panel.MinFrequency()) / rate * n));
        int hi = static_cast<int>(RoundEven(static_cast<double>(panel.MaxFrequency()) / rate * n));
        const int top = hi >= n ? n / 2 : n - 1;
        hi = std::min(hi, top);
        std::vector<double> m(n, 0.0);
        int best = lo;
        for (int i = lo; i <= hi; ++i) {
            m[i] = std::sqrt(spectrum[i].re * spectrum[i].re + spectrum[i].im * spectrum[i].im);
            if (m[best] < m[i])
                best = i;
        }
        const int p = std::clamp(best, 1, n - 1);
        const double a = p - 1 <= top ? m[p - 1] : 0.0;
        const double b = p + 1 <= top ? m[p + 1] : 0.0;
        onBin = !(a + b > 0.0) && p >= lo && p <= hi && m[p] > 0.0;
        if (a + b > 0.0)
            kept_ = (static_cast<double>((p - 1) * rate) / n * a + static_cast<double>((p + 1) * rate) / n * b) /
                (a + b);
        return ReadNumber(NumberText(kept_)) * ReadNumber(panel.CorrectionText);
    }
    bool onBin = false; // the last window's peak stood alone on its bin

private:
    double kept_ = 0.0;
};

// One window through the frame's transform and both readings.
struct Frame {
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

// The 8-bit samples of full-precision ones, by the program's one rounding.
std::vector<std::uint8_t> EightBits(const std::vector<float>& full)
{
    std::vector<std::uint8_t> out(full.size());
    for (std::size_t i = 0; i < full.size(); ++i)
        out[i] = EightBitSample(full[i]);
    return out;
}

std::vector<float> Sine(double f, int rate, long start, int count, double amplitude, double phase = 0.3)
{
    std::vector<float> out(count);
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<float>(amplitude * std::cos(2.0 * std::numbers::pi * f * (start + i) / rate + phase));
    return out;
}

PanelSettings PanelAt(int rate, int n)
{
    PanelSettings panel;
    panel.SampleRateExp = static_cast<std::int16_t>(std::countr_zero(static_cast<unsigned>(rate)));
    panel.WindowExp = static_cast<std::int16_t>(std::countr_zero(static_cast<unsigned>(n)));
    return panel;
}

TEST(BinsOwnFrequency, AToneOnABinReadsThatBin)
{
    // 440 Hz at 32768 Hz and 4096 points is bin 55 exactly: both neighbours
    // of the 8-bit tone are zero.
    const auto full = Sine(440.0, 32768, 0, 4096, 100.0 / 128.0, 0.0);
    const auto bytes = EightBits(full);
    Frame frame;
    const Complex* spectrum = frame.Of(bytes.data(), 4096);
    PitchEstimator estimator;
    const double f = estimator.EstimatePitch(spectrum, 32768, 4096, PanelSettings{}, bytes.data(), full.data());
    EXPECT_EQ(estimator.Magnitude()[54], 0.0);
    EXPECT_EQ(estimator.Magnitude()[56], 0.0);
    EXPECT_EQ(f, 440.0);
    EXPECT_TRUE(estimator.Sounded());
    EXPECT_NEAR(estimator.Steady(), 440.0, 1e-6);

    // Silence has no peak of its own: the estimate before it stays.
    const std::vector<std::uint8_t> silence(4096, 128);
    EXPECT_EQ(estimator.EstimatePitch(frame.Of(silence.data(), 4096), 32768, 4096, PanelSettings{}, silence.data()),
              440.0);
    EXPECT_FALSE(estimator.Sounded());
}

// Every sound the readings are measured on, at every rate and window, frame
// after frame: the estimate is the original one, bit for bit, except where
// that kept the estimate before a peak that stands alone on its bin.
TEST(OriginalEstimate, EveryOtherCaseUnchangedBitForBit)
{
    struct Sound {
        std::string name;
        std::vector<std::uint8_t> samples;
    };
    std::vector<Sound> sounds;
    {
        std::vector<std::uint8_t> example(4096 * 3);
        for (std::size_t i = 0; i < example.size(); ++i)
            example[i] = static_cast<std::uint8_t>(std::round(128.0 + 100.0 * std::cos(2.0 * std::numbers::pi * 442.0 * i / 32768)));
        sounds.push_back({"442 Hz", example});
    }
    const auto notes = LoadNotes(TONALUX_NOTES_DIR);
    ASSERT_GE(notes.size(), 100u);
    for (std::size_t k = 0; k < notes.size(); k += 3)
        sounds.push_back({notes[k].instrument + "-" + std::to_string(notes[k].midi), notes[k].samples});
    unsigned seed = 1;
    for (const double f : {65.4, 110.0, 233.1, 440.0, 442.0, 987.8, 1760.0, 3520.0})
        for (const double fundamental : {1.0, 0.3, 0.0})
            sounds.push_back({"harmonic " + std::to_string(f), HarmonicTone(f, kNoteRate, 4096 * 3, fundamental, 8, seed++)});
    sounds.push_back({"noise", Noise(4096 * 3, 20.0, 0, 7)});
    sounds.push_back({"low noise", Noise(4096 * 3, 1.0, 3, 8)});
    sounds.push_back({"silence", std::vector<std::uint8_t>(4096 * 3, 128)});

    long compared = 0, onBin = 0;
    Frame frame;
    for (int rate : {4096, 8192, 16384, 32768})
        for (int n : {256, 1024, 4096}) {
            PanelSettings panel = PanelAt(rate, n);
            for (const Sound& sound : sounds) {
                SCOPED_TRACE(sound.name + " at " + std::to_string(rate) + " Hz, " + std::to_string(n) + " points");
                PitchEstimator estimator;
                OriginalReading original;
                for (std::size_t at = 0; at + n <= sound.samples.size() && at < 4096 * 3; at += n + n / 3) {
                    const Complex* spectrum = frame.Of(sound.samples.data() + at, n);
                    const double expected = original.Read(spectrum, rate, n, panel);
                    const double got = estimator.EstimatePitch(spectrum, rate, n, panel, sound.samples.data() + at);
                    if (original.onBin) {
                        ++onBin;
                        break; // from here on the two differ by that frame's estimate
                    }
                    ++compared;
                    ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << got << " against " << expected;
                }
            }
        }
    std::printf("%ld frames the same, bit for bit; %ld on a bin's own frequency\n", compared, onBin);
    EXPECT_GT(compared, 5000);
}

// Pure tones from 110 to 1760 Hz, from four bins up, at every rate and
// window, in consecutive windows of one sound with gaps between them: the
// steady estimate lies within 1 cent of the tone in every frame after the
// first, where the estimate's own weighting wanders by tens of cents; the
// estimate itself stays the original one.
struct SteadyCase {
    const char* name;
    bool eightBit; // the full-precision window is made from the 8-bit one
};
void PrintTo(const SteadyCase& c, std::ostream* out) { *out << c.name; }
class SteadyEstimate : public testing::TestWithParam<SteadyCase> {};

TEST_P(SteadyEstimate, PureTonesWithinOneCentInEveryFrame)
{
    double worst = 0.0, worstOwn = 0.0;
    Frame frame;
    for (int rate : {4096, 8192, 16384, 32768})
        for (int n : {256, 512, 1024, 2048, 4096}) {
            PanelSettings panel = PanelAt(rate, n);
            // The band starts two bins up, so the constant part is no peak.
            panel.MinFreqExp = static_cast<std::int16_t>(std::max(5, static_cast<int>(std::ceil(std::log2(2.0 * rate / n)))));
            const double lowest = std::max({110.0, 4.0 * rate / n, static_cast<double>(panel.MinFrequency())});
            // Off the bins: a tone on one is read apart (above).
            for (double f = lowest * 1.0007; f <= std::min(1760.0, rate / 4.0); f *= std::pow(2.0, 1.0 / 12.0) * 1.0013) {
                PitchEstimator estimator;
                OriginalReading original;
                for (int k = 0; k < 10; ++k) {
                    std::vector<float> full = Sine(f, rate, k * (n + n / 3) + 17, n, 0.5);
                    const auto bytes = EightBits(full);
                    if (GetParam().eightBit)
                        for (int i = 0; i < n; ++i)
                            full[i] = (bytes[i] - 128.0f) / 128.0f;
                    const Complex* spectrum = frame.Of(bytes.data(), n);
                    const double expected = original.Read(spectrum, rate, n, panel);
                    const double got = estimator.EstimatePitch(spectrum, rate, n, panel, bytes.data(), full.data());
                    ASSERT_EQ(got, expected) << f << " Hz at " << rate << " Hz, " << n << " points";
                    if (k == 0)
                        continue;
                    const double cents = 1200.0 * std::log2(estimator.Steady() / f);
                    worst = std::max(worst, std::abs(cents));
                    worstOwn = std::max(worstOwn, std::abs(1200.0 * std::log2(got / f)));
                    EXPECT_LE(std::abs(cents), 1.0) << f << " Hz at " << rate << " Hz, " << n << " points, frame " << k;
                }
            }
        }
    std::printf("worst steady deviation %.3f c; the estimate's own %.1f c\n", worst, worstOwn);
    EXPECT_GT(worstOwn, 8.0) << "the estimate itself is not steady";
}

INSTANTIATE_TEST_SUITE_P(Samples, SteadyEstimate,
                         testing::Values(SteadyCase{"FullPrecision", false}, SteadyCase{"EightBit", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The steady estimate is read against the note of the estimate, never past
// the halves of the intervals to its neighbours, whatever the tuning.
TEST(SteadyDeviation, NeverPointsAtAnotherNote)
{
    struct Case {
        double f, steady;
        double cents;
        int note;
    };
    const Case cases[] = {
        {440.0, 440.0 * std::pow(2.0, 3.0 / 1200), 3.0, 45},
        {440.0 * std::pow(2.0, 45.0 / 1200), 440.0 * std::pow(2.0, 62.0 / 1200), 50.0, 45},
        {440.0 * std::pow(2.0, -49.0 / 1200), 440.0 * std::pow(2.0, -55.0 / 1200), -50.0, 45},
        {440.0 * std::pow(2.0, 55.0 / 1200), 440.0 * std::pow(2.0, 49.0 / 1200), -50.0, 46},
    };
    for (const Case& c : cases) {
        const NoteReading r = ReadNote(c.f, Tuning{}, c.steady);
        EXPECT_EQ(r.note, c.note) << c.f;
        EXPECT_NEAR(r.cents, c.cents, 1e-9) << c.f;
        EXPECT_EQ(r.deviation, DeviationText(c.cents));
    }
    // In a temperament, LA's neighbours SIb and SOL# lie 96.09 and 96.09
    // cents away in the mean-tone's... the bound is half of each interval.
    Tuning meantone;
    meantone.Offsets = LaidOn(kTemperaments[2].FromTonic, 0);
    const double sib = 100.0 + meantone.Offsets[10] - meantone.Offsets[9];
    const NoteReading r = ReadNote(440.0, meantone, 440.0 * std::pow(2.0, 70.0 / 1200));
    EXPECT_EQ(r.note, 45);
    EXPECT_NEAR(r.cents, sib / 2, 1e-9);
    // No steady estimate: the estimate's own deviation.
    EXPECT_NEAR(ReadNote(446.0, Tuning{}, 0.0).cents, 1200.0 * std::log2(446.0 / 440.0), 1e-9);
}

// A sine of 55 whole periods at -40 dBFS: its level, and the gate below, at
// and above it.
TEST(LevelGate, WindowsBelowTheGateCountAsNoSound)
{
    const PanelSettings panel;
    Frame frame;
    const auto earlier = Sine(330.0, 32768, 0, 4096, 0.5);
    const auto earlierBytes = EightBits(earlier);
    const auto quiet = Sine(440.0, 32768, 0, 4096, 0.01);
    const auto quietBytes = EightBits(quiet);

    PitchEstimator probe;
    probe.EstimatePitch(frame.Of(quietBytes.data(), 4096), 32768, 4096, panel, quietBytes.data(), quiet.data());
    const double level = probe.Level();
    EXPECT_NEAR(level, -40.0, 0.001);

    const struct {
        const char* name;
        bool on;
        double gate;
        bool sounded;
    } cases[] = {
        {"off", false, 0.0, true},
        {"below the level", true, level - 0.01, true},
        {"at the level", true, level, true},
        {"above the level", true, level + 0.01, false},
        {"well above the level", true, -20.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PitchEstimator estimator;
        estimator.SetGate(c.on, c.gate);
        const double before = estimator.EstimatePitch(frame.Of(earlierBytes.data(), 4096), 32768, 4096, panel,
                                                      earlierBytes.data(), earlier.data());
        ASSERT_TRUE(estimator.Sounded());
        ASSERT_NEAR(before, 330.0, 4.0);
        const double steadyBefore = estimator.Steady();
        const double f = estimator.EstimatePitch(frame.Of(quietBytes.data(), 4096), 32768, 4096, panel,
                                                 quietBytes.data(), quiet.data());
        EXPECT_EQ(estimator.Sounded(), c.sounded);
        if (c.sounded) {
            EXPECT_NEAR(f, 440.0, 1.0);
        } else {
            EXPECT_EQ(f, before);
            EXPECT_EQ(estimator.Steady(), steadyBefore);
        }
    }
    // Silence has no level.
    const std::vector<float> zero(4096, 0.0f);
    const std::vector<std::uint8_t> mid(4096, 128);
    probe.EstimatePitch(frame.Of(mid.data(), 4096), 32768, 4096, panel, mid.data(), zero.data());
    EXPECT_TRUE(std::isinf(probe.Level()) && probe.Level() < 0);
}

// Quiet sound in the fundamental reading: harmonic tones and the rendered
// instrument notes at -40, -50 and -60 dBFS (peak), in float and as 16-bit
// sound with triangular dither, named right from the full-precision window,
// where the 8-bit window is all but silent.
struct QuietCase {
    const char* name;
    double dbfs;
    bool sixteenBit;
};
void PrintTo(const QuietCase& c, std::ostream* out) { *out << c.name; }
class QuietSound : public testing::TestWithParam<QuietCase> {
protected:
    // `wave` scaled to a peak of the case's level, then made 16-bit if asked.
    std::vector<float> AtLevel(const std::vector<double>& wave)
    {
        double peak = 1e-12;
        for (double v : wave)
            peak = std::max(peak, std::abs(v));
        const double gain = std::pow(10.0, GetParam().dbfs / 20.0) / peak;
        std::uniform_real_distribution<double> step(-0.5, 0.5);
        std::vector<float> out(wave.size());
        for (std::size_t i = 0; i < wave.size(); ++i) {
            double v = gain * wave[i];
            if (GetParam().sixteenBit)
                v = std::nearbyint(v * 32768.0 + step(random_) + step(random_)) / 32768.0;
            out[i] = static_cast<float>(v);
        }
        return out;
    }

    // The note shown for the third window of `full` in the fundamental
    // reading, the 8-bit window made from it.
    static int Shown(const std::vector<float>& full)
    {
        PanelSettings panel;
        panel.Fundamental = true;
        PitchEstimator estimator;
        Frame frame;
        double f = 0.0;
        for (int w = 0; w <= 2; ++w) {
            const std::vector<float> window(full.begin() + w * 4096, full.begin() + (w + 1) * 4096);
            const auto bytes = EightBits(window);
            f = estimator.EstimatePitch(frame.Of(bytes.data(), 4096), kNoteRate, 4096, panel, bytes.data(),
                                        window.data());
        }
        return NoteNumberOf(f);
    }

    std::mt19937 random_{5};
};

TEST_P(QuietSound, HarmonicTonesAndInstrumentNotesAreNamed)
{
    int tones = 0, tonesRight = 0;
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
        ++tones;
        const int shown = Shown(AtLevel(wave));
        tonesRight += shown == note;
        EXPECT_EQ(shown, note) << f << " Hz";
    }
    const auto notes = LoadNotes(TONALUX_NOTES_DIR);
    ASSERT_GE(notes.size(), 100u);
    int right = 0, near = 0;
    for (const NoteFile& n : notes) {
        std::vector<double> wave(3 * 4096);
        for (std::size_t i = 0; i < wave.size(); ++i)
            wave[i] = n.samples[i] - 128.0;
        const int shown = Shown(AtLevel(wave));
        right += shown == n.Note();
        near += std::abs(shown - n.Note()) <= 1;
    }
    std::printf("%s: %d of %d tones, %d of %zu notes named right (%d within a semitone)\n", GetParam().name,
                tonesRight, tones, right, notes.size(), near);
    EXPECT_EQ(near, static_cast<int>(notes.size()));
    EXPECT_GE(right, 0.97 * static_cast<double>(notes.size()));
}

INSTANTIATE_TEST_SUITE_P(Levels, QuietSound,
                         testing::Values(QuietCase{"Float40", -40.0, false}, QuietCase{"Float50", -50.0, false},
                                         QuietCase{"Float60", -60.0, false}, QuietCase{"Dithered16Bit40", -40.0, true},
                                         QuietCase{"Dithered16Bit50", -50.0, true},
                                         QuietCase{"Dithered16Bit60", -60.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tonalux
