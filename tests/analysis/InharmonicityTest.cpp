#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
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
    // Sung vowels at a singer's pitches, rates and moments of the vibrato.
    InharmonicityMeter meter;
    int windows = 0;
    for (const double f0 : {147.0, 196.0, 220.0, 262.0, 330.0, 440.0})
        for (const int rate : {8192, 16384, 32768})
            for (const unsigned seed : {2u, 5u, 9u}) {
                const auto tone = tones::VoiceTone(f0, rate, 4096 * 3, seed);
                for (int k = 0; k < 3; ++k, ++windows) {
                    const StringFit fit = meter.Measure(tone.data() + 4096 * k, 4096, rate, f0);
                    EXPECT_FALSE(fit.Measured) << f0 << " Hz at " << rate << " Hz, seed " << seed << ", window " << k
                                               << ": B " << fit.B << ", " << fit.Partials << " partials";
                }
            }
    EXPECT_EQ(windows, 162);
}

// The rendered piano notes are recordings of a real piano: its strings' B
// rises from the tenor to the treble, within what pianos have.
TEST(Inharmonicity, ARecordedPianosBRisesUpTheKeyboard)
{
    InharmonicityMeter meter;
    double last = 0.0;
    for (int midi = 44; midi <= 84; midi += 4) {
        const std::string name = std::string(TONALUX_NOTES_DIR) + "/piano-" + std::to_string(midi) + ".raw";
        std::ifstream in(name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_GE(bytes.size(), 8192u + 4096u);
        std::vector<float> sound(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i)
            sound[i] = (bytes[i] - 128) / 128.0f;
        const double f = 440.0 * std::exp2((midi - 69) / 12.0);
        const StringFit fit = meter.Measure(sound.data() + 8192, 4096, 32768, f);
        ASSERT_TRUE(fit.Measured) << "MIDI " << midi;
        EXPECT_GT(fit.B, 2e-5) << "MIDI " << midi;
        EXPECT_LT(fit.B, 1e-2) << "MIDI " << midi;
        EXPECT_GT(fit.B, 0.9 * last) << "MIDI " << midi;
        last = fit.B;
    }
    EXPECT_GT(last, 1e-3) << "the treble's strings are the stiffest";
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
