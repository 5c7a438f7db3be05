#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/Fourier.h"

namespace tonalux {
namespace {

// The transform exactly as the algorithm states it: a group-by-group walk
// with the rotation factor restarted at 1 and advanced after every butterfly.
void LiteralTransform(const Complex* signal, Complex* spectrum, int n)
{
    const int bits = Log2Floor(static_cast<std::int16_t>(n));
    for (int i = 0; i < n; ++i)
        spectrum[BitReverse(static_cast<std::int16_t>(i), static_cast<std::uint8_t>(bits))] = signal[i];
    int half = 1;
    for (int step = 2; step <= n; step *= 2) {
        const double theta = 8.0 * std::atan(1.0) / step;
        const double s = std::sin(theta * 0.5);
        const double alpha = 2.0 * (s * s);
        const double beta = std::sin(theta);
        for (int k = 0; k < n; k += step) {
            double wr = 1.0, wi = 0.0;
            int i = k;
            for (int j = 0; j < half; ++j) {
                const int ip = i + half;
                const double tr = wr * spectrum[ip].re - wi * spectrum[ip].im;
                const double ti = wr * spectrum[ip].im + wi * spectrum[ip].re;
                spectrum[ip] = {spectrum[i].re - tr, spectrum[i].im - ti};
                spectrum[i] = {spectrum[i].re + tr, spectrum[i].im + ti};
                const double t = wr * alpha + wi * beta;
                wi = wi - (wi * alpha - wr * beta);
                wr = wr - t;
                ++i;
            }
        }
        half = step;
    }
}

std::vector<Complex> RandomSamples(int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<Complex> signal(n);
    for (auto& c : signal)
        c = {static_cast<double>(byte(random)), 0.0};
    return signal;
}

// Values with both parts set, of both signs and many magnitudes.
std::vector<Complex> RandomComplex(int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> part(-1000.0, 1000.0);
    std::vector<Complex> signal(n);
    for (auto& c : signal)
        c = {part(random), part(random) * 1e-3};
    return signal;
}

TEST(BitsTest, Log2FloorAndBitReverse)
{
    EXPECT_EQ(Log2Floor(256), 8);
    EXPECT_EQ(Log2Floor(4096), 12);
    EXPECT_EQ(Log2Floor(1000), 9);
    for (int p = 1; p <= 14; ++p)
        EXPECT_EQ(Log2Floor(static_cast<std::int16_t>(1 << p)), p);
    EXPECT_EQ(BitReverse(1, 12), 2048);
    EXPECT_EQ(BitReverse(6, 3), 3);
    EXPECT_EQ(BitReverse(1, 8), 128);
    EXPECT_EQ(BitReverse(0x0F0, 12), 0x0F0);
    EXPECT_EQ(BitReverse(4095, 12), 4095);
}

// Every bin of every build against the literal algorithm, with equality of
// doubles; the failure names the build and the bin.
void ExpectBuildsMatchLiteral(const std::vector<Complex>& signal, int n, const detail::TransformFactors& factors,
                              const char* when)
{
    std::vector<Complex> expected(n), got(n);
    LiteralTransform(signal.data(), expected.data(), n);
    for (const detail::TransformBuild& build : detail::AvailableBuilds()) {
        build.run(signal.data(), got.data(), n, factors);
        for (int k = 0; k < n; ++k) {
            ASSERT_EQ(got[k].re, expected[k].re) << build.name << ", n " << n << ", " << when << ", bin " << k;
            ASSERT_EQ(got[k].im, expected[k].im) << build.name << ", n " << n << ", " << when << ", bin " << k;
        }
    }
    Transform(signal.data(), got.data(), n);
    for (int k = 0; k < n; ++k) {
        ASSERT_EQ(got[k].re, expected[k].re) << "Transform, n " << n << ", " << when << ", bin " << k;
        ASSERT_EQ(got[k].im, expected[k].im) << "Transform, n " << n << ", " << when << ", bin " << k;
    }
}

TEST(TransformBuildsTest, ThePortableBuildIsThereAndTransformUsesTheWidest)
{
    const auto builds = detail::AvailableBuilds();
    ASSERT_FALSE(builds.empty());
    EXPECT_STREQ(builds.front().name, "portable");
#if defined(__x86_64__)
    // Every x86-64 processor this runs on has at least SSE2; one that has
    // AVX must get a vector build, else the speed silently falls back.
    if (__builtin_cpu_supports("avx")) {
        EXPECT_GE(builds.size(), 2u);
    }
    if (__builtin_cpu_supports("avx512f")) {
        EXPECT_STREQ(builds.back().name, "avx512");
    }
#endif
}

class TransformSizes : public ::testing::TestWithParam<int> {};

// All builds of the passes give the recurrence's very bits, not merely close values.
TEST_P(TransformSizes, EveryBuildMatchesTheLiteralAlgorithmBitForBit)
{
    const int n = GetParam();
    detail::ProgramFactors().Prepare(n);
    ExpectBuildsMatchLiteral(RandomSamples(n, static_cast<unsigned>(n)), n, detail::ProgramFactors(), "alone");
}

// Against a direct DFT with the positive exponent sign.
TEST_P(TransformSizes, AgreesWithADirectTransform)
{
    const int n = GetParam();
    const auto signal = RandomSamples(n, 7u);
    std::vector<Complex> spectrum(n);
    Transform(signal.data(), spectrum.data(), n);
    for (int k = 0; k < n; k += (n > 64 ? 37 : 1)) {
        std::complex<double> sum = 0.0;
        for (int i = 0; i < n; ++i)
            sum += signal[i].re * std::polar(1.0, 2.0 * std::numbers::pi * k * i / n);
        EXPECT_NEAR(spectrum[k].re, sum.real(), 1e-7 * n * 255) << "bin " << k;
        EXPECT_NEAR(spectrum[k].im, sum.imag(), 1e-7 * n * 255) << "bin " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(PowersOfTwo, TransformSizes,
                         ::testing::Values(1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096),
                         [](const auto& info) { return std::to_string(info.param) + "_points"; });

// Runs whose window sizes alternate, on a table that starts empty: a larger
// size adds its passes after a smaller one made its own, a smaller size
// reads the larger one's table, and nothing made earlier is disturbed.
TEST(TransformFactorsTest, SizesAlternatingBetweenRunsKeepTheLiteralBits)
{
    const auto factors = std::make_unique<detail::TransformFactors>();
    EXPECT_EQ(factors->Prepared(), 1);
    const int sizes[] = {256, 4096, 8, 1024, 4096, 2, 512, 256, 2048, 16, 4096};
    unsigned seed = 11;
    int largest = 1;
    for (const int n : sizes) {
        factors->Prepare(n);
        largest = std::max(largest, n);
        EXPECT_EQ(factors->Prepared(), largest);
        ExpectBuildsMatchLiteral(RandomSamples(n, seed++), n, *factors, "alternating, samples");
        ExpectBuildsMatchLiteral(RandomComplex(n, seed++), n, *factors, "alternating, complex values");
    }
}

// Factor j of the pass of half-length h is e^(iπj/h), kept twice over for the
// vector builds (real parts at 2(h+j) and 2(h+j)+1, imaginary parts negated at
// 2(h+j)). The recurrence that makes them drifts from the exact values by at
// most a few thousand roundings over a pass of 2048 steps; a table made in
// steps (64 points, then 4096) holds the same bits as one made at once.
TEST(TransformFactorsTest, EachPassHoldsItsRotationsWhateverSizeMadeIt)
{
    const auto small = std::make_unique<detail::TransformFactors>();
    const auto large = std::make_unique<detail::TransformFactors>();
    small->Prepare(64);
    small->Prepare(4096);
    large->Prepare(4096);
    double worst = 0.0;
    for (int h = 1; h <= 2048; h *= 2)
        for (int j = 0; j < h; ++j) {
            const int at = 2 * (h + j);
            SCOPED_TRACE("pass " + std::to_string(h) + ", factor " + std::to_string(j));
            const double c = std::cos(std::numbers::pi * j / h), sn = std::sin(std::numbers::pi * j / h);
            worst = std::max({worst, std::abs(large->Real()[at] - c), std::abs(large->Imag()[at + 1] - sn)});
            ASSERT_NEAR(large->Real()[at], c, 1e-12);
            ASSERT_NEAR(large->Imag()[at + 1], sn, 1e-12);
            ASSERT_EQ(large->Real()[at + 1], large->Real()[at]);
            ASSERT_EQ(large->Imag()[at], -large->Imag()[at + 1]);
            for (const int k : {at, at + 1}) {
                ASSERT_EQ(small->Real()[k], large->Real()[k]);
                ASSERT_EQ(small->Imag()[k], large->Imag()[k]);
            }
        }
    // The first factor of every pass is exactly 1; the recurrence does drift.
    EXPECT_EQ(large->Real()[2], 1.0);
    EXPECT_EQ(large->Imag()[2], 0.0);
    EXPECT_GT(worst, 0.0);
}

TEST(TransformTest, ConstantInputGoesToBinZeroUnscaled)
{
    const int n = 1024;
    std::vector<Complex> signal(n, Complex{128.0, 0.0}), spectrum(n);
    Transform(signal.data(), spectrum.data(), n);
    EXPECT_EQ(spectrum[0].re, 131072.0);
    EXPECT_EQ(spectrum[0].im, 0.0);
    for (int k = 1; k < n; ++k)
        EXPECT_LT(std::hypot(spectrum[k].re, spectrum[k].im), 1e-9) << "bin " << k;
}

TEST(TransformTest, WholePeriodCosineLandsOnItsBinAndMirror)
{
    const int n = 256, k = 10;
    std::vector<Complex> signal(n), spectrum(n);
    for (int i = 0; i < n; ++i)
        signal[i] = {std::cos(2.0 * std::numbers::pi * k * i / n), 0.0};
    Transform(signal.data(), spectrum.data(), n);
    const auto mag = [&](int b) { return std::hypot(spectrum[b].re, spectrum[b].im); };
    EXPECT_NEAR(mag(k), n / 2.0, 1e-9);
    EXPECT_NEAR(mag(n - k), mag(k), 1e-9);
    for (int b = 0; b < n; ++b) {
        if (b != k && b != n - k) {
            EXPECT_LT(mag(b), 1e-9) << "bin " << b;
        }
    }
}

TEST(TransformTest, LeavesEntriesFromNUpAlone)
{
    std::vector<Complex> signal = RandomSamples(kMaxWindow, 3u);
    std::vector<Complex> spectrum(kMaxWindow, Complex{-7.0, 9.0});
    Transform(signal.data(), spectrum.data(), 256);
    for (int k = 256; k < kMaxWindow; ++k) {
        ASSERT_EQ(spectrum[k].re, -7.0);
        ASSERT_EQ(spectrum[k].im, 9.0);
    }
}

TEST(FindPeakTest, WritesOnlyTheBandAndPrefersTheLowestOfEqualBins)
{
    std::vector<Complex> spectrum(16);
    spectrum[3] = {3.0, 4.0}; // 5
    spectrum[5] = {0.0, -5.0}; // 5 as well
    spectrum[9] = {6.0, 8.0}; // 10, outside the band
    std::vector<double> magnitude(16, -1.0);
    EXPECT_EQ(FindPeak(spectrum.data(), magnitude.data(), 2, 6), 3);
    EXPECT_EQ(magnitude[3], 5.0);
    EXPECT_EQ(magnitude[5], 5.0);
    EXPECT_EQ(magnitude[2], 0.0);
    EXPECT_EQ(magnitude[1], -1.0);
    EXPECT_EQ(magnitude[7], -1.0);
    EXPECT_EQ(magnitude[9], -1.0);
}

TEST(FindPeakTest, EmptyBandReturnsLoAndWritesNothing)
{
    std::vector<Complex> spectrum(16, Complex{1.0, 1.0});
    std::vector<double> magnitude(16, -1.0);
    EXPECT_EQ(FindPeak(spectrum.data(), magnitude.data(), 9, 4), 9);
    for (double m : magnitude)
        EXPECT_EQ(m, -1.0);
}

} // namespace
} // namespace tonalux
