#include <gtest/gtest.h>

#include "control/FrameStages.h"
#include "control/PanelSettings.h"

namespace tonalux {
namespace {

struct ShownCase {
    Bar bar;
    int position;
    int value;
};

class ShownValueTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownValueTest, PositionGivesItsValue)
{
    const ShownCase c = GetParam();
    EXPECT_EQ(ShownValue(c.bar, c.position), c.value);
}

INSTANTIATE_TEST_SUITE_P(Table, ShownValueTest,
    ::testing::Values(ShownCase{Bar::SampleRate, 12, 4096}, ShownCase{Bar::SampleRate, 15, 32768},
        ShownCase{Bar::Window, 8, 256}, ShownCase{Bar::Window, 12, 4096}, ShownCase{Bar::MinFrequency, 0, 1},
        ShownCase{Bar::MinFrequency, 13, 8192}, ShownCase{Bar::MaxFrequency, 1, 2},
        ShownCase{Bar::MaxFrequency, 14, 16384}, ShownCase{Bar::Refresh, 0, 1}, ShownCase{Bar::Refresh, 3, 50},
        ShownCase{Bar::Refresh, 7, 1000}, ShownCase{Bar::Damping, 0, 1}, ShownCase{Bar::Damping, 1, 10},
        ShownCase{Bar::Damping, 10, 100},
        // positions beyond a bar's ends read as its end
        ShownCase{Bar::Refresh, 9, 1000}, ShownCase{Bar::Window, -3, 256}));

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
    panel.Position(Bar::Window) = 8;
    panel.Position(Bar::Damping) = 3;
    EXPECT_EQ(panel.WindowExp, 8);
    EXPECT_EQ(panel.DampingTens, 3);
    EXPECT_EQ(panel.WindowSize(), 256);
    EXPECT_EQ(panel.DampingCount(), 30);
}

TEST(PanelSettingsTest, CorrectionWithACommaReadsItsWholePart)
{
    PanelSettings panel;
    panel.CorrectionText = "0,99";
    EXPECT_EQ(panel.Correction(), 0.0);
    panel.CorrectionText = "1,5";
    EXPECT_EQ(panel.Correction(), 1.0);
}

TEST(PanelSettingsTest, DurationReadout)
{
    EXPECT_EQ(DurationText(4096, 32768), "125 ms ");
    EXPECT_EQ(DurationText(256, 32768), "8 ms ");
    EXPECT_EQ(DurationText(4096, 4096), "1000 ms ");
    EXPECT_EQ(DurationText(256, 4096), "63 ms "); // 62.5 rounds away from zero
}

TEST(PanelEnablingTest, IdleAndRunningTable)
{
    const PanelEnabling idle = EnablingFor(AnalysisState::Idle);
    const PanelEnabling running = EnablingFor(AnalysisState::Running);
    EXPECT_TRUE(idle.analyse && !idle.stop && !idle.save && idle.scrollBars && idle.correctionEditable);
    EXPECT_TRUE(!running.analyse && running.stop && running.save && !running.scrollBars &&
                !running.correctionEditable);
}

} // namespace
} // namespace tonalux
