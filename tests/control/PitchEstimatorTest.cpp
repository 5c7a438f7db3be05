#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/Fourier.h"
#include "control/PitchEstimator.h"

namespace tonalux {
namespace {

// Spectra of 8-bit tones, as the frame cycle makes them.
class PitchEstimatorTest : public ::testing::Test {
protected:
    const Complex* ToneSpectrum(double frequency, int rate, int n, double amplitude = 100.0)
    {
        for (int i = 0; i < n; ++i) {
            const double v = std::round(128.0 + amplitude * std::cos(2.0 * std::numbers::pi * frequency * i / rate));
            signal_[i] = {v, 0.0};
        }
        Transform(signal_.data(), spectrum_.data(), n);
        return spectrum_.data();
    }

    void SetBand(int minExp, int maxExp)
    {
        panel_.MinFreqExp = static_cast<std::int16_t>(minExp);
        panel_.MaxFreqExp = static_cast<std::int16_t>(maxExp);
    }

    PanelSettings panel_;
    PitchEstimator estimator_;
    std::array<Complex, kMaxWindow> signal_{};
    std::array<Complex, kMaxWindow> spectrum_{};
};

TEST_F(PitchEstimatorTest, DesignExampleGives442FromBins54And56)
{
    const double f = estimator_.EstimatePitch(ToneSpectrum(442.0, 32768, 4096), 32768, 4096, panel_);
    EXPECT_NEAR(f, 442.0, 0.01);
    const auto& m = estimator_.Magnitude();
    EXPECT_GT(m[55], m[54]);
    EXPECT_GT(m[55], m[56]);
    for (int k = 4; k <= 1024; ++k) {
        if (k != 55) {
            ASSERT_LE(m[k], m[55]) << "bin " << k;
        }
    }
}

// The band's ends in bins, from the panel's frequencies: which bins a frame
// computes, and what it reads from them. `kept` marks a band holding no bin
// of this frame, where the estimate before it stays.
struct BandCase {
    const char* name;
    int rateExp;
    int minExp;
    int maxExp;
    int firstBin; // first and last bin the frame computes; first > last: none
    int lastBin;
    double tone;
    double low; // the estimate lies in [low, high], or equals the one before
    double high;
    bool kept = false;
};

void PrintTo(const BandCase& c, std::ostream* out) { *out << c.name; }

class BandEdges : public PitchEstimatorTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BandEdges, ComputeOnlyTheBandsBinsAndReadFromThem)
{
    const BandCase c = GetParam();
    const int rate = 1 << c.rateExp;
    panel_.SampleRateExp = static_cast<std::int16_t>(c.rateExp);
    // An earlier frame, with a band of bins 1 to 3 only, leaves an estimate of
    // its own behind.
    SetBand(c.rateExp - 12, c.rateExp - 12 + 1);
    const double before = estimator_.EstimatePitch(ToneSpectrum(1.5 * rate / 4096, rate, 4096), rate, 4096, panel_);
    ASSERT_GT(before, 0.0);
    const auto earlier = estimator_.Magnitude();

    SetBand(c.minExp, c.maxExp);
    const double f = estimator_.EstimatePitch(ToneSpectrum(c.tone, rate, 4096), rate, 4096, panel_);
    const auto& m = estimator_.Magnitude();
    for (int k = 0; k < kMaxWindow; ++k) {
        if (k >= c.firstBin && k <= c.lastBin)
            ASSERT_GT(m[k], 0.0) << "bin " << k << " lies in the band";
        else
            ASSERT_EQ(m[k], earlier[k]) << "bin " << k << " lies outside the band";
    }
    if (c.kept) {
        EXPECT_EQ(f, before);
    } else {
        EXPECT_GE(f, c.low);
        EXPECT_LE(f, c.high);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BandEdges,
    ::testing::Values(
        // 32768 Hz and 4096 points, 32 to 8192 Hz: bins 4 to 1024.
        BandCase{"Default", 15, 5, 13, 4, 1024, 442.0, 441.99, 442.01},
        // 4 Hz is half a bin, which rounds to bin 0: the constant part of the
        // samples is the peak, clamped to bin 1, between bins 0 and 2.
        BandCase{"HalfABinIncludesTheConstantPart", 15, 2, 13, 0, 1024, 442.0, 0.0, 16.0},
        // 1 Hz at 4096 Hz and 4096 points is bin 1, 1024 Hz bin 1024.
        BandCase{"LowestBandStartsAtBinOne", 12, 0, 10, 1, 1024, 440.3, 439.8, 440.8},
        // 8192 to 16384 Hz at 4096 Hz: both ends past the last bin. Nothing is
        // computed and nothing read past the stores.
        BandCase{"BeyondTheWindow", 12, 13, 14, 1, 0, 440.3, 0.0, 0.0, true},
        // 1 to 16384 Hz at 4096 Hz: searched up to half the window.
        BandCase{"ReachingPastTheWindowEndsAtHalfIt", 12, 0, 14, 1, 2048, 440.3, 439.8, 440.8},
        // 4096 down to 8 Hz: no bin.
        BandCase{"MinimumAboveMaximum", 15, 12, 3, 1, 0, 442.0, 0.0, 0.0, true}),
    [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

TEST_F(PitchEstimatorTest, DampingRampsUpOverDFrames)
{
    panel_.DampingTens = 1; // D = 10
    const Complex* tone = ToneSpectrum(442.0, 32768, 4096);
    double e = 0.0;
    for (int k = 1; k <= 12; ++k) {
        const double f = estimator_.EstimatePitch(tone, 32768, 4096, panel_);
        if (k == 1)
            e = f * 10.0;
        EXPECT_NEAR(f, e * std::min(k, 10) / 10.0, 1e-9) << "frame " << k;
    }
    EXPECT_NEAR(e, 442.0, 0.01);
    EXPECT_EQ(estimator_.FreqHistory()[11], 0.0); // entries above D untouched
}

// The correction field's text as a factor: only a point separates decimals,
// so a comma ends the number.
struct CorrectionCase {
    const char* name;
    const char* text;
    double factor; // the text read as a number
    double scale;  // what it does to the estimate: a negative product is 0
};
void PrintTo(const CorrectionCase& c, std::ostream* out) { *out << c.name; }

class CorrectionTest : public PitchEstimatorTest, public ::testing::WithParamInterface<CorrectionCase> {};

TEST_P(CorrectionTest, ScalesTheEstimate)
{
    panel_.CorrectionText = GetParam().text;
    EXPECT_EQ(panel_.Correction(), GetParam().factor);
    const double f = estimator_.EstimatePitch(ToneSpectrum(442.0, 32768, 4096), 32768, 4096, panel_);
    EXPECT_NEAR(f, 442.0 * GetParam().scale, 0.01 * (1.0 + GetParam().scale)) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, CorrectionTest,
    ::testing::Values(CorrectionCase{"One", "1.00000", 1.0, 1.0}, CorrectionCase{"Half", "0.5", 0.5, 0.5},
        CorrectionCase{"NoNumber", "abc", 0.0, 0.0}, CorrectionCase{"Negative", "-1", -1.0, 0.0},
        CorrectionCase{"LeadingBlank", " 2", 2.0, 2.0}, CorrectionCase{"CommaKeepsTheWholePart", "1,5", 1.0, 1.0},
        CorrectionCase{"CommaUnderOneGivesZero", "0,99", 0.0, 0.0},
        CorrectionCase{"BeyondADouble", "1E999", 0.0, 0.0}),
    [](const ::testing::TestParamInfo<CorrectionCase>& info) { return std::string(info.param.name); });

TEST_F(PitchEstimatorTest, KeepsFractionalHertz)
{
    // 441.3 Hz falls between bins 55 and 56: the weighted estimate has a
    // fraction, which no locale may drop.
    const double f = estimator_.EstimatePitch(ToneSpectrum(441.3, 32768, 4096), 32768, 4096, panel_);
    EXPECT_NEAR(f, 441.2574, 0.0001);
}

// With the band reaching the sampling rate, the upper half of the bins is the
// mirror of the lower: no tone may read as its mirror image.
TEST_F(PitchEstimatorTest, BandAtTheSamplingRateNeverReadsTheMirror)
{
    panel_.SampleRateExp = 13; // 8192 Hz; default band 32..8192 Hz
    for (int note = 0; note < 72; ++note) {
        const double tone = 65.4 * std::pow(2.0, note / 12.0);
        const double f = estimator_.EstimatePitch(ToneSpectrum(tone, 8192, 4096), 8192, 4096, panel_);
        EXPECT_NEAR(f, tone, 3.0) << "tone " << tone;
    }
}

} // namespace
} // namespace tonalux
