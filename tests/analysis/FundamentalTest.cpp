#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/FundamentalEstimator.h"
#include "control/PitchEstimator.h"
#include "notes/NoteTables.h"
#include "tests/data/PitchCases.h"

namespace tonalux {
namespace {

using namespace cases;

double Cents(double got, double expected) { return 1200.0 * std::log2(got / expected); }

// The frame's spectrum of a window, as the frame routine makes it.
struct Framed {
    explicit Framed(const std::vector<std::uint8_t>& samples, int offset, int n) : n(n)
    {
        std::copy_n(samples.begin() + offset, n, window.begin());
        for (int i = 0; i < n; ++i)
            signal[i] = {static_cast<double>(window[i]), 0.0};
        Transform(signal.data(), spectrum.data(), n);
    }
    int n;
    std::array<std::uint8_t, kMaxWindow> window{};
    std::array<Complex, kMaxWindow> signal{};
    std::array<Complex, kMaxWindow> spectrum{};
};

// The function by its definition, one lag at a time.
std::vector<double> DirectNsdf(const std::uint8_t* s, int n, int stretch, int last)
{
    double mean = 0.0;
    for (int i = 0; i < n; ++i)
        mean += s[i];
    mean /= n;
    std::vector<double> out;
    for (int t = 0; t <= last; ++t) {
        double r = 0.0, m = 0.0;
        for (int j = 0; j < stretch; ++j) {
            const double a = s[j] - mean, b = s[j + t] - mean;
            r += a * b;
            m += a * a + b * b;
        }
        out.push_back(m > 0.0 ? 2.0 * r / m : 0.0);
    }
    return out;
}

// The function over the lags a window computes: from the band's low end (or
// the longest period the window holds twice, n/2 - 1 samples) a little
// further for the parabolas, at least up to twice the refinement's 256 lags
// and at most to n/2; the stretch W is what the window leaves beside them.
TEST(FundamentalEstimator, FunctionIsTheNormalisedDifferenceOfItsDefinition)
{
    struct Case {
        const char* sound;
        int n;
        int rate;
        double low;
        int lastLag;
        int stretch;
    };
    // Every window size, stretches odd and even, a tone and noise.
    const std::vector<Case> cases{
        {"tone", 256, 32768, 32.0, 128, 128},
        {"tone", 512, 8192, 1.0, 256, 256},
        {"tone", 1024, 16384, 32.0, 512, 512},
        {"tone", 2048, 4096, 16.0, 512, 1536},
        {"tone", 4096, 32768, 32.0, 1025, 3071},
        {"tone", 4096, 32768, 32768.0 / 1001, 1002, 3094},
        {"noise", 4096, 32768, 32.0, 1025, 3071},
        {"noise", 4096, 32768, 32768.0 / 1002, 1004, 3092},
        {"noise", 256, 4096, 1.0, 128, 128},
    };
    FundamentalEstimator estimator;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sound) + " " + std::to_string(c.n) + " at " + std::to_string(c.rate) + ", from " +
                     std::to_string(c.low) + " Hz");
        const auto sound = std::string(c.sound) == "tone" ? HarmonicTone(311.0, c.rate, c.n, 1.0, 6, 3)
                                                          : Noise(c.n, 30.0, 0, 9);
        const Framed frame(sound, 0, c.n);
        estimator.EstimateFundamental(frame.window.data(), frame.spectrum.data(), c.n, c.rate, c.low, c.rate / 2.0);
        ASSERT_EQ(estimator.LastLag(), c.lastLag);
        ASSERT_EQ(estimator.Stretch(), c.stretch);
        const auto direct = DirectNsdf(frame.window.data(), c.n, c.stretch, c.lastLag);
        double worst = 0.0;
        for (int t = 0; t <= c.lastLag; ++t)
            worst = std::max(worst, std::abs(estimator.Nsdf()[t] - direct[t]));
        EXPECT_LT(worst, 1e-12);
    }
}

// Harmonic tones from 65 Hz to 2 kHz, a semitone apart and each detuned by a
// known amount, at the default settings: full, with a weak fundamental and
// with none.
TEST(FundamentalEstimator, TunesHarmonicTonesToWithinACent)
{
    const double detunes[] = {-45.0, -29.0, -11.0, 0.0, 13.0, 37.0};
    const struct {
        const char* name;
        double fundamental;
    } families[] = {{"full", 1.0}, {"weak fundamental", 0.1}, {"missing fundamental", 0.0}};
    FundamentalEstimator estimator;
    std::vector<double> errors;
    unsigned seed = 1;
    for (const auto& family : families)
        for (int note = 0; note < 84; ++note) {
            const double base = 440.0 * std::pow(2.0, (note - 45) / 12.0);
            if (base < 65.0 || base > 2000.0)
                continue;
            const double f = base * std::pow(2.0, detunes[note % 6] / 1200.0);
            const Framed frame(HarmonicTone(f, kNoteRate, 4096, family.fundamental, 8, seed++), 0, 4096);
            const double got =
                estimator.EstimateFundamental(frame.window.data(), frame.spectrum.data(), 4096, kNoteRate, 32, 8192);
            ASSERT_GT(got, 0.0) << family.name << " " << f;
            const double error = std::abs(Cents(got, f));
            EXPECT_LT(error, 3.0) << family.name << " " << f;
            errors.push_back(error);
        }
    std::sort(errors.begin(), errors.end());
    EXPECT_LE(errors[errors.size() / 2], 1.0) << "median";
    EXPECT_LE(errors[errors.size() * 95 / 100], 3.0) << "95th percentile";
}

// Every rate and window the panel offers, a tone whose period fits twice in
// the window: read to a few cents. A tone too low for the window is not read
// at all rather than read wrong. The lowest frequency a window can hold,
// rate / (n/2 - 1), as docs/reference.md tables it.
TEST(FundamentalEstimator, ReadsWhatEveryWindowCanHold)
{
    struct Case {
        int n;
        int rate;
        double lowest;
    };
    const std::vector<Case> cases{
        {256, 4096, 32.3},  {256, 8192, 64.5},   {256, 16384, 129.0},  {256, 32768, 258.0},
        {512, 4096, 16.1},  {512, 8192, 32.1},   {512, 16384, 64.3},   {512, 32768, 128.5},
        {1024, 4096, 8.0},  {1024, 8192, 16.0},  {1024, 16384, 32.1},  {1024, 32768, 64.1},
        {2048, 4096, 4.0},  {2048, 8192, 8.0},   {2048, 16384, 16.0},  {2048, 32768, 32.0},
        {4096, 4096, 2.0},  {4096, 8192, 4.0},   {4096, 16384, 8.0},   {4096, 32768, 16.0},
    };
    FundamentalEstimator estimator;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " points at " + std::to_string(c.rate) + " Hz");
        const double f = std::max(1.3 * c.lowest, 110.0);
        const Framed held(HarmonicTone(f, c.rate, c.n, 1.0, 5, 2), 0, c.n);
        const double got = estimator.EstimateFundamental(held.window.data(), held.spectrum.data(), c.n, c.rate, 1,
                                                         c.rate / 2.0);
        EXPECT_LT(std::abs(Cents(got, f)), 3.0) << f << " Hz read as " << got;

        const Framed tooLow(HarmonicTone(0.7 * c.lowest, c.rate, c.n, 1.0, 1, 2), 0, c.n);
        EXPECT_EQ(estimator.EstimateFundamental(tooLow.window.data(), tooLow.spectrum.data(), c.n, c.rate, 1,
                                                c.rate / 2.0),
                  0.0)
            << "a pure tone at " << 0.7 * c.lowest << " Hz";
    }
}

TEST(FundamentalEstimator, StaysInsideTheBand)
{
    struct Case {
        double f;
        double low;
        double high;
        double read; // 0: no reading
    };
    // A pure 1000 Hz tone repeats every 2, 3, ... periods too: under a band
    // that ends at 600 Hz it reads as the largest of those in the band; a
    // band that starts above a tone gives no reading.
    const std::vector<Case> cases{
        {1000.0, 32, 600, 500.0}, {1000.0, 32, 400, 1000.0 / 3}, {100.0, 128, 8192, 0.0}, {3000.0, 32, 2048, 1500.0}};
    FundamentalEstimator estimator;
    for (const Case& c : cases) {
        const Framed frame(HarmonicTone(c.f, kNoteRate, 4096, 1.0, 1, 4), 0, 4096);
        const double got =
            estimator.EstimateFundamental(frame.window.data(), frame.spectrum.data(), 4096, kNoteRate, c.low, c.high);
        SCOPED_TRACE(std::to_string(c.f) + " Hz in " + std::to_string(c.low) + " .. " + std::to_string(c.high));
        if (c.read == 0.0)
            EXPECT_EQ(got, 0.0);
        else
            EXPECT_NEAR(got, c.read, 0.05);
    }
}

TEST(FundamentalEstimator, QuietNoisyAndSilentWindowsGiveNoReading)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> sound;
        bool read;
    };
    const std::vector<Case> cases{
        {"silence", std::vector<std::uint8_t>(4096, 128), false},
        {"a tone under one step", HarmonicTone(440.0, kNoteRate, 4096, 1.0, 1, 1, 0.9), false},
        {"a tone of three steps", HarmonicTone(440.0, kNoteRate, 4096, 1.0, 1, 1, 3.0), true},
        {"white noise", Noise(4096, 30.0, 0, 1), false},
        {"faint white noise", Noise(4096, 2.0, 0, 2), false},
        {"low noise", Noise(4096, 30.0, 8, 3), false},
        {"lower noise", Noise(4096, 30.0, 32, 4), false},
    };
    FundamentalEstimator estimator;
    for (const Case& c : cases) {
        const Framed frame(c.sound, 0, 4096);
        const double got =
            estimator.EstimateFundamental(frame.window.data(), frame.spectrum.data(), 4096, kNoteRate, 32, 8192);
        if (c.read)
            EXPECT_NEAR(got, 440.0, 0.5) << c.name;
        else
            EXPECT_EQ(got, 0.0) << c.name << " clarity " << estimator.Clarity();
    }
}

TEST(FundamentalEstimator, ArgumentsOutsideItsRangeGiveNoReading)
{
    struct Case {
        const char* name;
        int n;
        int rate;
        double low;
        double high;
    };
    const std::vector<Case> cases{
        {"window of four", 4, 32768, 32, 8192},          {"window not a power of two", 3000, 32768, 32, 8192},
        {"window too long", 8192, 32768, 32, 8192},      {"no rate", 4096, 0, 32, 8192},
        {"band upside down", 4096, 32768, 8192, 32},     {"band not a number", 4096, 32768, 32, std::nan("")},
        {"band below every lag", 4096, 32768, 1e-300, 1e-300}, {"band above every lag", 4096, 32768, 20000, 1e300},
    };
    const auto tone = HarmonicTone(440.0, kNoteRate, 2 * kMaxWindow, 1.0, 4, 1);
    std::vector<Complex> spectrum(2 * kMaxWindow, Complex{1.0, 1.0});
    FundamentalEstimator estimator;
    for (const Case& c : cases)
        EXPECT_EQ(estimator.EstimateFundamental(tone.data(), spectrum.data(), c.n, c.rate, c.low, c.high), 0.0)
            << c.name;
}

// A rounded 8-bit cosine of `amplitude` steps around 128.
std::vector<std::uint8_t> Cosine(double f, int rate, int count, double amplitude)
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(std::lround(128.0 + amplitude * std::cos(2.0 * std::numbers::pi * f * i / rate)));
    return out;
}

struct HeldCase {
    std::string name;
    bool fundamental; // the reading
    int rate;
    // Made by the case when it runs, not when the cases are listed: every
    // start of the test program lists them all.
    std::vector<std::uint8_t> (*note)(); // one window of 4096 samples
    double read;                         // what the note reads, before the correction
    double within;
    std::vector<std::uint8_t> (*after)(); // 40 windows with no note in them
};

void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.name; }

constexpr int kHeldWindows = 40;
constexpr double kHeldCorrection = 1.01;

constexpr int kHeldSamples = kHeldWindows * 4096;

std::vector<HeldCase> HeldCases()
{
    // 442 Hz at 32768 Hz: bins 54 and 56 of the strongest peak.
    const auto peakNote = [] { return Cosine(442.0, 32768, 4096, 100.0); };
    const auto harmonicNote = [] { return HarmonicTone(440.0, kNoteRate, 4096, 0.3, 6, 7); };
    const auto silence = [] { return std::vector<std::uint8_t>(static_cast<std::size_t>(kHeldSamples), 128); };
    return {
        {"PeakThenSilence", false, 32768, peakNote, 442.0, 0.02, silence},
        {"FundamentalThenSilence", true, kNoteRate, harmonicNote, 440.0, 0.05, silence},
        {"FundamentalThenWhiteNoise", true, kNoteRate, harmonicNote, 440.0, 0.05,
         [] { return Noise(kHeldSamples, 30.0, 0, 21); }},
        {"FundamentalThenLowNoise", true, kNoteRate, harmonicNote, 440.0, 0.05,
         [] { return Noise(kHeldSamples, 30.0, 16, 22); }},
    };
}

class HeldReading : public testing::TestWithParam<HeldCase> {};

// Where a window holds no note (silence in either reading; noise too in the
// fundamental one), the frame keeps the last estimate, correction included,
// so the display never wanders between notes; before any note it shows none.
TEST_P(HeldReading, NoNoteKeepsTheLastEstimateAndShowsNoneBeforeOne)
{
    const HeldCase& c = GetParam();
    const auto after = c.after();
    const auto tone = c.note();
    PanelSettings panel;
    panel.Fundamental = c.fundamental;
    panel.CorrectionText = "1.01";
    FrameReader fresh;
    for (int w = 0; w < kHeldWindows; ++w)
        ASSERT_EQ(fresh.Read(after.data() + w * 4096, 4096, c.rate, panel), 0.0) << "window " << w;

    FrameReader held;
    const double note = held.Read(tone.data(), 4096, c.rate, panel);
    ASSERT_NEAR(note, c.read * kHeldCorrection, c.within);
    for (int w = 0; w < kHeldWindows; ++w)
        ASSERT_EQ(held.Read(after.data() + w * 4096, 4096, c.rate, panel), note) << "window " << w;
}

INSTANTIATE_TEST_SUITE_P(Sounds, HeldReading, testing::ValuesIn(HeldCases()),
                         [](const auto& info) { return info.param.name; });

// The held estimate goes through the correction and the smoothing as the
// strongest peak's does.
TEST(FundamentalReading, GoesThroughCorrectionAndSmoothing)
{
    PanelSettings panel;
    panel.Fundamental = true;
    panel.DampingTens = 1; // ten frames
    panel.CorrectionText = "0.5";
    const auto tone = HarmonicTone(220.0, kNoteRate, 4096, 0.0, 8, 3);
    FrameReader reader;
    for (int k = 1; k <= 10; ++k)
        EXPECT_NEAR(reader.Read(tone.data(), 4096, kNoteRate, panel), 110.0 * k / 10, 0.01) << "frame " << k;
}

// The strongest-peak reading is the same computation whether or not the
// frame hands over its samples: bit for bit, frame after frame.
TEST(StrongestPeakReading, IsUnchangedByTheSamplesBesideIt)
{
    const auto notes = LoadNotes(TONALUX_NOTES_DIR);
    ASSERT_GE(notes.size(), 100u);
    PanelSettings panel;
    PitchEstimator withSamples, without;
    for (std::size_t k = 0; k < notes.size(); k += 7)
        for (int w = 0; w < 8; ++w) {
            const Framed frame(notes[k].samples, w * 4096, 4096);
            const double a =
                withSamples.EstimatePitch(frame.spectrum.data(), kNoteRate, 4096, panel, frame.window.data());
            const double b = without.EstimatePitch(frame.spectrum.data(), kNoteRate, 4096, panel);
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << notes[k].instrument << " " << notes[k].midi;
        }
}

// The rendered instrument notes at the default settings, analysed window by
// window as a live run would: the note shown for the window at 0.25 s. Every
// note is named right or, where the sound font's sample is itself out of
// tune, the semitone beside it; never an octave or another harmonic.
TEST(InstrumentNotes, FundamentalReadingNamesThePlayedNote)
{
    const auto notes = LoadNotes(TONALUX_NOTES_DIR);
    ASSERT_GE(notes.size(), 100u);
    PanelSettings panel;
    panel.Fundamental = true;
    std::map<std::string, std::pair<int, int>> tally; // right, all
    int right = 0;
    for (const NoteFile& note : notes) {
        SCOPED_TRACE(note.instrument + " " + std::to_string(note.midi));
        ASSERT_EQ(note.samples.size(), static_cast<std::size_t>(kNoteRate));
        FrameReader reader;
        double f = 0.0;
        for (int w = 0; w <= 2; ++w)
            f = reader.Read(note.samples.data() + w * 4096, 4096, kNoteRate, panel);
        const int shown = NoteNumberOf(f);
        EXPECT_LE(std::abs(shown - note.Note()), 1) << f << " Hz";
        tally[note.instrument].first += shown == note.Note();
        tally[note.instrument].second += 1;
        right += shown == note.Note();
    }
    EXPECT_GE(right, 0.97 * static_cast<double>(notes.size()));
    EXPECT_EQ(tally.size(), 8u);
    for (const auto& [instrument, counts] : tally)
        EXPECT_GE(counts.first, 0.9 * counts.second) << instrument;
}

} // namespace
} // namespace tonalux
