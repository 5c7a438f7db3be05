/*
 * Checks how a bar's position becomes the number shown for it, how the panel derives its settings
 * from such positions, and how a window's duration is worded. The first part is table driven: one
 * parameterised body runs for each ShownCase, and CaseName labels the case in both the test name
 * and the failure output. The other tests build their own inputs, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "control/FrameStages.h"
#include "control/PanelSettings.h"

namespace tonalux {
namespace {

struct ShownCase {
    Bar bar;
    int position;
    int value;
};

std::string CaseName(const ShownCase& c)
{
    // Indexed by the bar's numeric value, so the order must follow the enumerators.
    static const char* const bars[kBarCount] = {"SampleRate", "Window", "MinFrequency",
                                                "MaxFrequency", "Refresh", "Damping"};
    // Test names can't hold a minus sign, so Window at -3 becomes Window_at_minus3.
    return std::string(bars[static_cast<int>(c.bar)]) + "_at_" + (c.position < 0 ? "minus" : "") +
           std::to_string(std::abs(c.position));
}
void PrintTo(const ShownCase& c, std::ostream* out) { *out << CaseName(c); }

class ShownValueTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownValueTest, PositionGivesItsValue)
{
    const ShownCase c = GetParam();
    EXPECT_EQ(ShownValue(c.bar, c.position), c.value);
}

// Names must be unique, so a bar and position pair may appear only once. Frequencies, rates and
// windows are powers of two (position 12 gives 4096), while damping is ten times the position,
// except that 0 gives 1.
INSTANTIATE_TEST_SUITE_P(Table, ShownValueTest,
    ::testing::Values(ShownCase{Bar::SampleRate, 12, 4096}, ShownCase{Bar::SampleRate, 15, 32768},
        ShownCase{Bar::Window, 8, 256}, ShownCase{Bar::Window, 12, 4096}, ShownCase{Bar::MinFrequency, 0, 1},
        ShownCase{Bar::MinFrequency, 13, 8192}, ShownCase{Bar::MaxFrequency, 1, 2},
        ShownCase{Bar::MaxFrequency, 14, 16384}, ShownCase{Bar::Refresh, 0, 1}, ShownCase{Bar::Refresh, 3, 50},
        ShownCase{Bar::Refresh, 7, 1000}, ShownCase{Bar::Damping, 0, 1}, ShownCase{Bar::Damping, 1, 10},
        ShownCase{Bar::Damping, 10, 100}, ShownCase{Bar::Refresh, 1, 10}, ShownCase{Bar::Refresh, 2, 20},
        ShownCase{Bar::Refresh, 4, 100}, ShownCase{Bar::Refresh, 5, 200}, ShownCase{Bar::Refresh, 6, 500},
        ShownCase{Bar::MinFrequency, 5, 32}, ShownCase{Bar::MaxFrequency, 13, 8192},
        ShownCase{Bar::SampleRate, 13, 8192},
        // positions beyond a bar's ends read as its end
        ShownCase{Bar::Refresh, 9, 1000}, ShownCase{Bar::Window, -3, 256}),
    [](const auto& info) { return CaseName(info.param); });

TEST(PanelSettingsTest, DefaultsAndDerivedValues)
{
    const PanelSettings panel;
    EXPECT_EQ(panel.SampleRate(), 32768);
    EXPECT_EQ(panel.WindowSize(), 4096);
    EXPECT_EQ(panel.MinFrequency(), 32);
    EXPECT_EQ(panel.MaxFrequency(), 8192);
    EXPECT_EQ(panel.RefreshPeriod(), 1);
    EXPECT_EQ(panel.DampingCount(), 1);
    EXPECT_EQ(panel.Correction(), 1.0);
    EXPECT_TRUE(panel.ColourMode);
}

TEST(PanelSettingsTest, PositionsByBarAreTheNamedFields)
{
    PanelSettings panel;
    // Position returns a reference, so assigning through it changes the field that WindowSize
    // reads: 8 gives 2^8 = 256.
    panel.Position(Bar::Window) = 8;
    panel.Position(Bar::Damping) = 3;
    EXPECT_EQ(panel.WindowExp, 8);
    EXPECT_EQ(panel.DampingTens, 3);
    EXPECT_EQ(panel.WindowSize(), 256);
    EXPECT_EQ(panel.DampingCount(), 30);
}

// The window's duration in whole milliseconds, halves away from zero.
TEST(PanelSettingsTest, DurationReadout)
{
    // 256 * 1000 / 4096 is 62.5, where rounding halves to even would give 62. The trailing space
    // is part of the text.
    const struct {
        int n;
        int rate;
        const char* text;
    } cases[] = {
        {4096, 32768, "125 ms "}, {256, 32768, "8 ms "},    {4096, 4096, "1000 ms "},
        {256, 4096, "63 ms "}, // 62.5
        {1024, 8192, "125 ms "},  {512, 16384, "31 ms "}, // 31.25
    };
    for (const auto& c : cases)
        EXPECT_EQ(DurationText(c.n, c.rate), c.text) << c.n << " at " << c.rate;
}

} // namespace
} // namespace tonalux
