#include <gtest/gtest.h>

#include <limits>

#include "common/SampleFormat.h"

namespace tonalux {
namespace {

// The bytes the sound server records for these floats, worked out by hand
// from its rule: 127 steps a side, the nearest step, a half step to the even
// one once the product is rounded to float.
TEST(EightBitSampleTest, GivesTheSoundServersBytes)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        int sample;
    } cases[] = {
        // Steps, the ends and beyond them.
        {0.0f, 128}, {1.0f / 127, 129}, {-1.0f / 127, 127}, {0.4f / 127, 128}, {0.6f / 127, 129},
        {1.0f, 255}, {-1.0f, 1}, {-128.0f / 127, 0}, {7.5f, 255}, {-3.0f, 0}, {kInf, 255}, {-kInf, 0},
        {std::numeric_limits<float>::quiet_NaN(), 128},
        // Half steps go to the even step: 128.5 to 128, 129.5 to 130.
        {0.5f / 127, 128}, {-0.5f / 127, 128}, {2.5f / 127, 130}, {100.5f / 127, 228}, {-100.5f / 127, 28},
        // Half steps that the product in double misses by a few billionths
        // and the float it is rounded to hits: 129.5, 126.5 and 254.5.
        {1.5f / 127, 130}, {-1.5f / 127, 126}, {126.5f / 127, 254},
        // Past full scale by half a step, and a hair inside the last one.
        {127.5f / 127, 255}, {-127.5f / 127, 1}, {-128.5f / 127, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EightBitSample(c.value), c.sample) << c.value;
}

} // namespace
} // namespace tonalux
