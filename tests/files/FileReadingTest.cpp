// The steady deviation and the hold in the file analysis, which reads a file
// as the window reads what it hears, a window's time a frame.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "control/ReadingSettings.h"
#include "files/FileAnalysis.h"
#include "tests/files/SoundFiles.h"
#include "tests/files/TempDirectory.h"

namespace tonalux::test {
namespace {

class FileReadingTest : public TempDirectoryTest {};

// 442 Hz is 7.85 cents above LA 3: every row after the first reads that
// within a cent, where the strongest peak's own weighting wanders.
TEST_F(FileReadingTest, EveryRowReadsTheSteadyDeviation)
{
    const auto file = dir_ / "442.wav";
    WriteSound(file, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 32768, 1, Tone(442.0, 32768, 1, 2.0, 0.5));
    PanelSettings panel;
    FileAnalyser analyser(panel);
    Rows rows;
    ASSERT_EQ(analyser.Analyse(file, rows), "");
    ASSERT_EQ(rows.rows.size(), 16u);
    const double expected = 1200.0 * std::log2(442.0 / 440.0);
    for (std::size_t k = 1; k < rows.rows.size(); ++k) {
        EXPECT_EQ(rows.rows[k].reading.text, "LA  3");
        EXPECT_NEAR(rows.rows[k].reading.cents, expected, 1.0) << "row " << k;
        EXPECT_EQ(rows.rows[k].reading.deviation, "+8 c") << "row " << k;
    }
}

// A second of LA 3, then a second of silence, under a hold of half a second:
// the last note stays for the hold, counted in the sound's own time, then
// the rows show none.
TEST_F(FileReadingTest, TheHoldRunsOnTheSoundsTime)
{
    const auto file = dir_ / "la.wav";
    std::vector<float> sound = Tone(440.0, 32768, 1, 1.0, 0.5);
    sound.resize(2 * 32768, 0.0f);
    WriteSound(file, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 32768, 1, sound);
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "hold" : "no hold");
        PanelSettings panel;
        if (held)
            panel.Added.Set(kHoldName, "0.5");
        FileAnalyser analyser(panel);
        Rows rows;
        ASSERT_EQ(analyser.Analyse(file, rows), "");
        ASSERT_EQ(rows.rows.size(), 16u);
        // Window 7 is the last with sound; window 11 starts 500 ms after it.
        for (std::size_t k = 0; k < rows.rows.size(); ++k) {
            const bool shown = !held || k < 11;
            EXPECT_EQ(rows.rows[k].reading.text, shown ? "LA  3" : "---") << "row " << k;
            EXPECT_EQ(rows.rows[k].frequency > 0.0, shown) << "row " << k;
        }
    }
}

} // namespace
} // namespace tonalux::test
