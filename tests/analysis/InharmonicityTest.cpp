#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "analysis/Inharmonicity.h"
#include "tests/analysis/StringTones.h"

namespace tonalux {
namespace {

using tones::StringTone;

struct StringCase {
    double f0;
    double B;
    int rate;
};

std::ostream& operator<<(std::ostream& out, const StringCase& c)
{
    return out << c.f0 << " Hz, B " << c.B << ", " << c.rate << " Hz";
}

// From the bass to the top of the keyboard: each string's B where a piano
// has it or beyond, at rates whose bins still part its partials.
const StringCase kStrings[] = {
    {55.0, 1e-5, 4096},    {65.41, 1e-4, 8192},  {110.0, 1e-5, 32768}, {110.0, 3e-5, 16384},
    {146.8, 2e-4, 8192},   {261.6, 3e-4, 16384}, {261.6, 1e-5, 8192},  {440.0, 5e-4, 32768},
    {523.3, 1e-3, 32768},  {880.0, 2e-3, 16384}, {1047.0, 5e-3, 32768}, {1568.0, 1e-2, 32768},
    {2093.0, 2e-2, 32768}, {1047.0, 2e-2, 16384}, {82.41, 5e-5, 4096},  {329.6, 4e-4, 8192},
};

class StringTones : public testing::TestWithParam<StringCase> {};

TEST_P(StringTones, GiveTheirBAndFundamental)
{
    const StringCase c = GetParam();
    const auto tone = StringTone(c.f0, c.B, c.rate, 4096);
    InharmonicityMeter meter;
    // The estimator's period may lie a little off a stiff string's.
    for (const double hintError : {1.0, 1.02, 0.98}) {
        const StringFit fit = meter.Measure(tone.data(), 4096, c.rate, c.f0 * std::sqrt(1.0 + c.B) * hintError);
        ASSERT_TRUE(fit.Measured) << "partials " << fit.Partials << ", residual " << fit.ResidualCents;
        EXPECT_NEAR(fit.B / c.B, 1.0, 0.10);
        EXPECT_NEAR(1200.0 * std::log2(fit.F0 / c.f0), 0.0, 0.5);
        EXPECT_NEAR(1200.0 * std::log2(fit.FirstPartial() / (c.f0 * std::sqrt(1.0 + c.B))), 0.0, 0.5);
        EXPECT_GT(fit.Confidence, 0.5);
        // Four partials at least where the rate holds them, two at the top.
        const int room = static_cast<int>(0.45 * c.rate / (c.f0 * std::sqrt(1.0 + c.B * 16.0)));
        EXPECT_GE(fit.Partials, room >= 4 ? 4 : 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Inharmonicity, StringTones, testing::ValuesIn(kStrings));

TEST(Inharmonicity, MissingFundamentalIsPassedOver)
{
    // A bass string's fundamental is weak: the fit stands on the partials above.
    const auto tone = StringTone(73.42, 2e-4, 8192, 4096, 1, 3e-3, 0.05, 2);
    InharmonicityMeter meter;
    const StringFit fit = meter.Measure(tone.data(), 4096, 8192, 73.5);
    ASSERT_TRUE(fit.Measured);
    EXPECT_NEAR(fit.B / 2e-4, 1.0, 0.1);
    EXPECT_NEAR(1200.0 * std::log2(fit.F0 / 73.42), 0.0, 0.5);
    EXPECT_NE(meter.PartialNumber(0), 1);
}

TEST(Inharmonicity, HarmonicTonesHaveNoStretch)
{
    InharmonicityMeter meter;
    for (const auto& [f0, rate] : {std::pair{110.0, 32768}, {440.0, 16384}, {261.6, 8192}, {1047.0, 32768}}) {
        const auto tone = tones::HarmonicTone(f0, rate, 4096);
        const StringFit fit = meter.Measure(tone.data(), 4096, rate, f0);
        EXPECT_TRUE(!fit.Measured || fit.B < 1e-6) << f0 << " Hz: B " << fit.B;
        EXPECT_FALSE(fit.Measured) << f0 << " Hz: B " << fit.B;
    }
}

TEST(Inharmonicity, VoiceGivesNone)
{
    InharmonicityMeter meter;
    for (const auto& [f0, rate] : {std::pair{220.0, 32768}, {330.0, 16384}, {147.0, 8192}}) {
        const auto tone = tones::VoiceTone(f0, rate, 4096);
        const StringFit fit = meter.Measure(tone.data(), 4096, rate, f0);
        EXPECT_FALSE(fit.Measured) << f0 << " Hz: B " << fit.B << ", " << fit.Partials << " partials, residual "
                                   << fit.ResidualCents;
    }
}

TEST(Inharmonicity, SilenceNoiseAndBadArgumentsGiveNone)
{
    InharmonicityMeter meter;
    const std::vector<float> silence(4096, 0.0f);
    EXPECT_FALSE(meter.Measure(silence.data(), 4096, 32768, 440.0).Measured);
    // Noise at twenty times the partials' level buries them.
    const auto buried = StringTone(440.0, 1e-3, 32768, 4096, 5, 20.0);
    EXPECT_FALSE(meter.Measure(buried.data(), 4096, 32768, 440.0).Measured);
    const auto tone = StringTone(440.0, 1e-3, 32768, 4096);
    EXPECT_FALSE(meter.Measure(tone.data(), 4096, 32768, 0.0).Measured);
    EXPECT_FALSE(meter.Measure(tone.data(), 4096, 32768, -5.0).Measured);
    EXPECT_FALSE(meter.Measure(tone.data(), 4096, 32768, NAN).Measured);
    // A fundamental of fewer than four bins: the lobes run together.
    EXPECT_FALSE(meter.Measure(tone.data(), 4096, 32768, 20.0).Measured);
}

} // namespace
} // namespace tonalux
