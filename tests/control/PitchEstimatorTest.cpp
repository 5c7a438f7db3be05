#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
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
    const Complex* Silence(int n) { return ToneSpectrum(0.0, 32768, n, 0.0); }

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

TEST_F(PitchEstimatorTest, OnlyTheBandsBinsAreComputed)
{
    // Default band at 32768 Hz and 4096 points: bins 4 to 1024.
    estimator_.EstimatePitch(ToneSpectrum(442.0, 32768, 4096), 32768, 4096, panel_);
    const auto& m = estimator_.Magnitude();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(m[k], 0.0) << "bin " << k;
    EXPECT_GT(m[4], 0.0);
    EXPECT_GT(m[1024], 0.0);
    EXPECT_EQ(m[1025], 0.0);
}

TEST_F(PitchEstimatorTest, BandStartingAtHalfABinIncludesTheConstantPart)
{
    SetBand(2, 13); // 4 Hz is half a bin: rounds to bin 0
    const double f = estimator_.EstimatePitch(ToneSpectrum(442.0, 32768, 4096), 32768, 4096, panel_);
    // Bin 0 (128·4096) is the peak, clamped to 1: the estimate lies between bins 0 and 2.
    EXPECT_GT(estimator_.Magnitude()[0], 500000.0);
    EXPECT_GE(f, 0.0);
    EXPECT_LT(f, 16.0);
}

TEST_F(PitchEstimatorTest, LowestBandStartsAtBinOne)
{
    panel_.SampleRateExp = 12;
    SetBand(0, 11); // 1 Hz at 4096 Hz and 4096 points: bin 1
    const double f = estimator_.EstimatePitch(ToneSpectrum(440.3, 4096, 4096), 4096, 4096, panel_);
    EXPECT_EQ(estimator_.Magnitude()[0], 0.0);
    EXPECT_GT(estimator_.Magnitude()[1], 0.0);
    EXPECT_NEAR(f, 440.3, 0.5);
}

TEST_F(PitchEstimatorTest, SilenceKeepsTheLastEstimateEvenWithACorrection)
{
    panel_.CorrectionText = "1.01";
    const double first = estimator_.EstimatePitch(ToneSpectrum(442.0, 32768, 4096), 32768, 4096, panel_);
    EXPECT_NEAR(first, 442.0 * 1.01, 0.02);
    for (int frame = 0; frame < 10; ++frame)
        EXPECT_EQ(estimator_.EstimatePitch(Silence(4096), 32768, 4096, panel_), first) << "frame " << frame;
}

TEST_F(PitchEstimatorTest, SilenceFromProgramStartStaysZero)
{
    EXPECT_EQ(estimator_.EstimatePitch(Silence(4096), 32768, 4096, panel_), 0.0);
}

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

struct CorrectionCase {
    const char* text;
    double factor;
};

class CorrectionTest : public PitchEstimatorTest, public ::testing::WithParamInterface<CorrectionCase> {};

TEST_P(CorrectionTest, ScalesTheEstimate)
{
    panel_.CorrectionText = GetParam().text;
    const double f = estimator_.EstimatePitch(ToneSpectrum(442.0, 32768, 4096), 32768, 4096, panel_);
    EXPECT_NEAR(f, 442.0 * GetParam().factor, 0.01 * (1.0 + GetParam().factor)) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, CorrectionTest,
    ::testing::Values(CorrectionCase{"1.00000", 1.0}, CorrectionCase{"0.5", 0.5}, CorrectionCase{"abc", 0.0},
        CorrectionCase{"-1", 0.0}, CorrectionCase{" 2", 2.0}, CorrectionCase{"1,5", 1.0},
        CorrectionCase{"1E999", 0.0}));

TEST_F(PitchEstimatorTest, KeepsFractionalHertz)
{
    // 441.3 Hz falls between bins: the weighted estimate has a fraction, which
    // no locale may drop.
    const double f = estimator_.EstimatePitch(ToneSpectrum(441.3, 32768, 4096), 32768, 4096, panel_);
    EXPECT_GT(std::abs(f - std::round(f)), 0.001);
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

TEST_F(PitchEstimatorTest, BandsBeyondTheWindowStayInsideTheStores)
{
    // 4096 Hz, 4096 points, band 8192..16384 Hz: both ends lie past bin n.
    panel_.SampleRateExp = 12;
    SetBand(13, 14);
    const double before = estimator_.EstimatePitch(ToneSpectrum(440.3, 4096, 4096), 4096, 4096, panel_);
    EXPECT_EQ(estimator_.EstimatePitch(ToneSpectrum(440.3, 4096, 4096), 4096, 4096, panel_), before);
    // Band 1..16384 Hz: searched up to n/2, tone found.
    SetBand(0, 14);
    EXPECT_NEAR(estimator_.EstimatePitch(ToneSpectrum(440.3, 4096, 4096), 4096, 4096, panel_), 440.3, 0.5);
}

TEST_F(PitchEstimatorTest, MinimumAboveMaximumKeepsTheEstimate)
{
    SetBand(12, 3); // 4096..8 Hz
    EXPECT_EQ(estimator_.EstimatePitch(ToneSpectrum(442.0, 32768, 4096), 32768, 4096, panel_), 0.0);
}

} // namespace
} // namespace tonalux
