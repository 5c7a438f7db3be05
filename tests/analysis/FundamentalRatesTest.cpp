#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/FundamentalEstimator.h"
#include "control/PanelSettings.h"
#include "notes/NoteTables.h"
#include "tests/data/PitchCases.h"

namespace tonalux {
namespace {

using namespace cases;

double Cents(double got, double expected) { return 1200.0 * std::log2(got / expected); }

constexpr double kClear = 0.9;

struct Family {
    const char* name;
    int harmonics;
    double fundamental = 1.0; // its share of the 1/k amplitude
    int kept = 1;             // harmonics it needs clear of half the rate
    bool Holds(double f, int rate) const { return kept * f < kClear * rate / 2.0; }
};
// From a sixth of the rate up only the first two harmonics stay below half
// the rate, and without the first that is the tone an octave higher: the
// weak and missing fundamentals are held to their note while a third lies
// clear of half the rate, below where a sound card's anti-alias filter
// starts to cut (closer to it, a tone without its fundamental reads
// several cents off).
constexpr Family kFamilies[] = {{"8 harmonics, 1/k", 8},
                                {"pure tone", 1},
                                {"weak fundamental (0.1)", 8, 0.1, 3},
                                {"missing fundamental", 8, 0.0, 3}};

// Every rate and window the panel offers, in the fundamental reading at the
// default band, on the tones of RateTones: 8 harmonics of 1/k (those above
// half the rate left out) and pure, 8-bit as captured; and the same with
// the fundamental weak or missing, as far as kFamilies holds them.
class FundamentalAtEveryRate : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(FundamentalAtEveryRate, NamesEveryNoteAndTunesItWithinACent)
{
    const auto [rate, n] = GetParam();
    const PanelSettings panel = FundamentalPanel(rate, n);
    ASSERT_EQ(panel.SampleRate(), rate);
    ASSERT_EQ(panel.WindowSize(), n);
    const auto tones = RateTones(rate, n);
    ASSERT_GE(tones.size(), 12u);
    // The tones reach both ends of the range to within two semitones.
    const double lowest = std::max(65.0, static_cast<double>(rate) / FundamentalEstimator::LongestPeriod(n));
    EXPECT_LT(tones.front().f / lowest, 1.125) << "the lowest tone";
    EXPECT_LT(std::min(rate / 4.0, 4200.0) / tones.back().f, 1.125) << "the highest tone";

    // One reader throughout, as a live run has: a tone without an estimate
    // would show the last one, a semitone or more away, so it counts wrong.
    FrameReader reader;
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        std::vector<double> errors;
        std::ostringstream wrong;
        int wrongCount = 0;
        unsigned seed = 1;
        for (const RateTone& t : tones) {
            if (!family.Holds(t.f, rate))
                continue;
            const auto tone = HarmonicTone(t.f, rate, n, family.fundamental, family.harmonics, seed++);
            const double got = reader.Read(tone.data(), n, rate, panel);
            if (NoteNumberOf(got) != t.note) {
                if (++wrongCount <= 8)
                    wrong << " " << t.f << " Hz read " << got << ";";
                errors.push_back(1200.0);
            } else {
                errors.push_back(std::abs(Cents(got, t.f)));
            }
        }
        EXPECT_EQ(wrongCount, 0) << "of " << errors.size() << " notes named wrong:" << wrong.str();
        EXPECT_LE(Percentile(errors, 0.5), 1.0) << "median, cents";
        EXPECT_LE(Percentile(errors, 0.95), 3.0) << "95th percentile, cents";
    }
}

INSTANTIATE_TEST_SUITE_P(Panel, FundamentalAtEveryRate,
                         testing::Combine(testing::Values(4096, 8192, 16384, 32768),
                                          testing::Values(256, 512, 1024, 2048, 4096)),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return "Rate" + std::to_string(std::get<0>(info.param)) + "Window" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Periods of four to eight samples, the shortest the target holds, at every
// fraction of a sample: the function's peak at the period is then narrower
// than a few lags and falls anywhere between two of them.
TEST(FundamentalShortPeriods, ReadAtEveryFractionOfASample)
{
    for (const int rate : {4096, 8192})
        for (const int n : {256, 4096})
            for (const Family& family : kFamilies) {
                const PanelSettings panel = FundamentalPanel(rate, n);
                FrameReader reader;
                unsigned seed = 40;
                for (double period = 4.0; period <= 8.0; period += 1.0 / 16) {
                    const double f = rate / period;
                    if (!family.Holds(f, rate))
                        continue;
                    const auto tone = HarmonicTone(f, rate, n, family.fundamental, family.harmonics, seed++);
                    const double got = reader.Read(tone.data(), n, rate, panel);
                    EXPECT_LT(std::abs(Cents(got, f)), 3.0) << family.name << ", " << n << " points at " << rate
                                                            << " Hz: " << f << " Hz read " << got;
                }
            }
}

// Tones that the parabola alone misreads at 4096 points, some of them above
// a quarter of the rate: notes an octave or a twelfth low, pure tones
// included, and 857.1 Hz at 4096 Hz, whose period a single jump to a far
// multiple reads again at the neighbouring multiple of the one intended.
TEST(FundamentalShortPeriods, KnownMisreadingsAreRead)
{
    struct Case {
        int rate;
        double f;
        int harmonics;
    };
    const Case cases[] = {
        {4096, 880.0, 8},  {4096, 1174.66, 8}, {4096, 1479.98, 8}, {4096, 1567.98, 8},
        {4096, 857.1, 8},  {8192, 1760.0, 1},  {8192, 2349.32, 1}, {8192, 3135.96, 8},
    };
    for (const Case& c : cases) {
        const int n = 4096;
        const PanelSettings panel = FundamentalPanel(c.rate, n);
        for (unsigned seed = 1; seed <= 4; ++seed) {
            FrameReader reader;
            const auto tone = HarmonicTone(c.f, c.rate, n, 1.0, c.harmonics, seed);
            const double got = reader.Read(tone.data(), n, c.rate, panel);
            EXPECT_LT(std::abs(Cents(got, c.f)), 1.0)
                << c.f << " Hz, " << c.harmonics << " harmonics at " << c.rate << " Hz, phases " << seed << ": read "
                << got;
        }
    }
}

} // namespace
} // namespace tonalux
