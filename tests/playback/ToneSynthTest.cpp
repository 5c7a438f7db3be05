// The reference tone's samples: the frequency exact to the sample clock,
// fades without a step, the longest time, and a plucked tone that never
// jumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "playback/ToneSynth.h"

namespace tonalux {
namespace {

constexpr int kRate = 48000;

std::vector<float> Play(ToneSynth& synth, std::size_t most, std::size_t block = 480)
{
    std::vector<float> out(most);
    std::size_t filled = 0;
    while (filled < most) {
        const std::size_t got = synth.Fill(out.data() + filled, std::min(block, most - filled));
        filled += got;
        if (got < block)
            break;
    }
    out.resize(filled);
    return out;
}

// The largest change from one sample to the next.
double LargestStep(const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    double largest = 0.0;
    for (std::size_t k = from + 1; k < std::min(to, x.size()); ++k)
        largest = std::max(largest, std::fabs(static_cast<double>(x[k]) - x[k - 1]));
    return largest;
}

// Between the fades a plain tone is the level times sin(2π f n / rate), the
// phase counted from the first sample, however long it runs.
TEST(ToneSynthTest, PlainToneIsTheExactSine)
{
    for (const double hertz : {82.4069, 440.0, 442.0, 1318.51}) {
        ToneSynth synth;
        synth.Start(hertz, ToneKind::Plain, kRate);
        const std::vector<float> x = Play(synth, 9 * kRate);
        ASSERT_EQ(x.size(), 9u * kRate);
        double worst = 0.0;
        const std::size_t fade = static_cast<std::size_t>(ToneSynth::kFadeSeconds * kRate);
        for (std::size_t n = fade; n < x.size(); n += 7) {
            const double turns = hertz * static_cast<double>(n) / kRate;
            const double expected = ToneSynth::kLevel * std::sin(2.0 * std::numbers::pi * (turns - std::floor(turns)));
            worst = std::max(worst, std::fabs(x[n] - expected));
        }
        EXPECT_LT(worst, 1e-6) << hertz; // float's rounding, no drift
    }
}

// The fade in starts from silence and rises with no step larger than the
// sine's own; the tone ends by itself after its longest time, fading out.
TEST(ToneSynthTest, FadesInAndEndsAfterTheLongestTime)
{
    ToneSynth synth;
    synth.Start(440.0, ToneKind::Plain, kRate);
    const std::vector<float> x = Play(synth, 12 * kRate);
    EXPECT_EQ(x.size(), static_cast<std::size_t>(ToneSynth::kLongestSeconds * kRate));
    EXPECT_TRUE(synth.Ended());
    EXPECT_EQ(x.front(), 0.0f);
    const double sineStep = ToneSynth::kLevel * 2.0 * std::numbers::pi * 440.0 / kRate;
    EXPECT_LE(LargestStep(x), sineStep * 1.01);
    EXPECT_LT(std::fabs(x.back()), 1e-4) << "faded to silence";
    float dummy[16];
    EXPECT_EQ(synth.Fill(dummy, 16), 0u);
}

// A release fades out within the fade's length, from the level reached,
// also during the fade in; no step larger than the sine's own.
TEST(ToneSynthTest, ReleaseFadesOutWithoutAStep)
{
    const std::size_t fade = static_cast<std::size_t>(ToneSynth::kFadeSeconds * kRate);
    for (const std::size_t releaseAt : {std::size_t{5000}, fade / 3, std::size_t{0}}) {
        ToneSynth synth;
        synth.Start(440.0, ToneKind::Plain, kRate);
        std::vector<float> x = Play(synth, releaseAt);
        synth.Release();
        const std::vector<float> rest = Play(synth, kRate);
        EXPECT_LE(rest.size(), fade + 1) << releaseAt;
        EXPECT_TRUE(synth.Ended());
        x.insert(x.end(), rest.begin(), rest.end());
        EXPECT_LE(LargestStep(x), ToneSynth::kLevel * 2.0 * std::numbers::pi * 440.0 / kRate * 1.01) << releaseAt;
        if (!x.empty()) {
            EXPECT_LT(std::fabs(x.back()), 2e-3) << releaseAt;
        }
    }
}

// A plucked tone: its strongest component is the frequency asked, it dies
// away between plucks, and the next pluck rises without a jump.
TEST(ToneSynthTest, PluckedToneDecaysAndIsPluckedAgainSmoothly)
{
    const double hertz = 196.0;
    ToneSynth synth;
    synth.Start(hertz, ToneKind::Plucked, kRate);
    const std::vector<float> x = Play(synth, 6 * kRate);
    const auto level = [&](std::size_t from, std::size_t length) {
        double sum = 0.0;
        for (std::size_t k = from; k < from + length; ++k)
            sum += static_cast<double>(x[k]) * x[k];
        return std::sqrt(sum / static_cast<double>(length));
    };
    const std::size_t pluck = static_cast<std::size_t>(ToneSynth::kPluckSeconds * kRate);
    EXPECT_GT(level(kRate / 10, kRate / 10), 4.0 * level(pluck - kRate / 10, kRate / 10)) << "it dies away";
    EXPECT_GT(level(pluck + kRate / 100, kRate / 10), 4.0 * level(pluck - kRate / 10, kRate / 10)) << "plucked again";
    // No step near the pluck larger than the tone's own steps just after it.
    EXPECT_LE(LargestStep(x, pluck - 100, pluck + 200), LargestStep(x, pluck + 200, pluck + 2000) * 1.5);
    // Goertzel: the fundamental outweighs a tone a quarter-tone away.
    const auto power = [&](double f) {
        double re = 0.0, im = 0.0;
        for (std::size_t n = 0; n < static_cast<std::size_t>(kRate); ++n) {
            re += x[n] * std::cos(2.0 * std::numbers::pi * f * n / kRate);
            im += x[n] * std::sin(2.0 * std::numbers::pi * f * n / kRate);
        }
        return re * re + im * im;
    };
    EXPECT_GT(power(hertz), 100.0 * power(hertz * std::exp2(50.0 / 1200.0)));
    EXPECT_GT(power(hertz), power(2.0 * hertz));
}

} // namespace
} // namespace tonalux
