// The steady deviation and the hold in the file analysis, which reads a file
// as the window reads what it hears, a window's time a frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "control/ReadingSettings.h"
#include "files/FileAnalysis.h"
#include "tests/data/PitchCases.h"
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


// The rendered instrument notes, each brought to a peak level, one second
// after another, as a float file and converted by sox to 16 bits (which it
// dithers): the fundamental reading names them from the file's full
// precision, at the window at 0.25 s of each note.
struct QuietFileCase {
    const char* name;
    double dbfs;
    bool sixteenBit;
};
void PrintTo(const QuietFileCase& c, std::ostream* out) { *out << c.name; }
class QuietFiles : public testing::TestWithParam<QuietFileCase> {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tonalux-quiet-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }
    std::filesystem::path dir_;
};

TEST_P(QuietFiles, TheFundamentalNamesQuietNotesInAFile)
{
    const QuietFileCase& c = GetParam();
    const auto notes = cases::LoadNotes(TONALUX_NOTES_DIR);
    ASSERT_EQ(notes.size(), 112u);
    std::vector<float> sound;
    for (const cases::NoteFile& note : notes) {
        int peak = 1;
        for (const std::uint8_t s : note.samples)
            peak = std::max(peak, std::abs(s - 128));
        const double gain = std::pow(10.0, c.dbfs / 20.0) / peak;
        for (const std::uint8_t s : note.samples)
            sound.push_back(static_cast<float>(gain * (s - 128)));
    }
    // Then harmonic tones of eight partials of amplitude 1/k, a second each.
    std::vector<int> tones;
    for (int note = 0; note < 72; note += 5) {
        const double f = 440.0 * std::pow(2.0, (note - 45) / 12.0);
        std::vector<double> wave(cases::kNoteRate, 0.0);
        for (int k = 1; k <= 8 && k * f < cases::kNoteRate / 2.0; ++k)
            for (int i = 0; i < cases::kNoteRate; ++i)
                wave[i] += std::cos(2.0 * std::numbers::pi * k * f * i / cases::kNoteRate + k) / k;
        double peak = 1e-12;
        for (const double v : wave)
            peak = std::max(peak, std::abs(v));
        for (const double v : wave)
            sound.push_back(static_cast<float>(std::pow(10.0, c.dbfs / 20.0) * v / peak));
        tones.push_back(note);
    }
    const auto floatFile = dir_ / "notes.wav";
    WriteSound(floatFile, SF_FORMAT_WAV | SF_FORMAT_FLOAT, cases::kNoteRate, 1, sound);
    auto file = floatFile;
    if (c.sixteenBit) {
        file = dir_ / "notes16.wav";
        RunCommand("sox '" + floatFile.string() + "' -b 16 '" + file.string() + "' 2>/dev/null");
    }

    PanelSettings panel;
    panel.Fundamental = true;
    FileAnalyser analyser(panel);
    Rows rows;
    ASSERT_EQ(analyser.Analyse(file, rows), "");
    const int perNote = cases::kNoteRate / panel.WindowSize();
    ASSERT_GE(rows.rows.size(), notes.size() * perNote - 1);
    int right = 0, near = 0;
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const TrackRow& row = rows.rows[k * perNote + perNote / 4];
        const int shown = row.reading.Shown() ? row.reading.note : -100;
        right += shown == notes[k].Note();
        near += std::abs(shown - notes[k].Note()) <= 1;
    }
    int tonesRight = 0;
    for (std::size_t k = 0; k < tones.size(); ++k) {
        const TrackRow& row = rows.rows[(notes.size() + k) * perNote + perNote / 4];
        tonesRight += row.reading.Shown() && row.reading.note == tones[k];
        EXPECT_EQ(row.reading.note, tones[k]) << "tone " << k;
    }
    std::printf("%s: %d of %zu notes named right, %d within a semitone; %d of %zu tones\n", c.name, right,
                notes.size(), near, tonesRight, tones.size());
    EXPECT_EQ(near, static_cast<int>(notes.size()));
    EXPECT_GE(right, 0.97 * static_cast<double>(notes.size()));
}

INSTANTIATE_TEST_SUITE_P(Levels, QuietFiles,
                         testing::Values(QuietFileCase{"Float40", -40.0, false}, QuietFileCase{"Float50", -50.0, false},
                                         QuietFileCase{"Float60", -60.0, false},
                                         QuietFileCase{"Dithered16Bit40", -40.0, true},
                                         QuietFileCase{"Dithered16Bit50", -50.0, true},
                                         QuietFileCase{"Dithered16Bit60", -60.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tonalux::test
