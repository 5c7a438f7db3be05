#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "pitchtrack/FileNotes.h"
#include "tests/data/PitchCases.h"
#include "tests/pitchtrack/GeneratedNotes.h"

namespace tonalux {
namespace {

struct Notes : HeldNoteSink {
    void Note(const HeldNote& note) override { notes.push_back(note); }
    std::vector<HeldNote> notes;
};

void Put32(std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); }

// A mono WAV file: 8-bit unsigned (format 1) or 32-bit float (format 3).
void WriteWav(const std::filesystem::path& file, int rate, const void* data, std::uint32_t bytes, bool floats)
{
    std::ofstream out(file, std::ios::binary);
    const std::uint16_t bits = floats ? 32 : 8;
    out.write("RIFF", 4);
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, floats ? 3 : 1);
    Put16(out, 1);
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate) * bits / 8);
    Put16(out, bits / 8);
    Put16(out, bits);
    out.write("data", 4);
    Put32(out, bytes);
    out.write(static_cast<const char*>(data), bytes);
}

class FileNotesTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("tonalux-notes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    PanelSettings panel;
};

// The project's rendered instrument notes: one held note a file, the right
// one, for at least 95 % of them.
TEST_F(FileNotesTest, RenderedInstrumentNotes)
{
    const auto files = cases::LoadNotes(TONALUX_NOTES_DIR);
    ASSERT_GE(files.size(), 100u);
    FileNotesAnalyser analyser(panel);
    int right = 0;
    for (const auto& file : files) {
        const auto path = dir / (file.instrument + ".wav");
        WriteWav(path, cases::kNoteRate, file.samples.data(), static_cast<std::uint32_t>(file.samples.size()), false);
        Notes notes;
        EXPECT_EQ(analyser.Analyse(path, notes), "");
        right += notes.notes.size() == 1 && notes.notes[0].note == file.Note();
    }
    EXPECT_GE(right, static_cast<int>(std::ceil(0.95 * files.size()))) << right << " of " << files.size();
}

// The table: its header, three decimals for times, one for the figures, and
// the vibrato fields empty without one.
TEST_F(FileNotesTest, RowsOfTheTable)
{
    EXPECT_EQ(HeldNotesHeader(), "fichier\tdebut_s\tduree_s\tnote\tcents\tvibrato_Hz\tvibrato_c\n");
    std::string out;
    HeldNote steady{0.25, 1.5, 45, -3.04, false, 0.0, 0.0};
    HeldNote sung{2.0, 0.8125, 46, 12.36, true, 5.55, 31.26};
    AppendHeldNoteRow(out, "a\tb.wav", steady, Tuning{});
    AppendHeldNoteRow(out, "c.wav", sung, Tuning{});
    EXPECT_EQ(out, "a b.wav\t0.250\t1.500\tLA  3\t-3.0\t\t\n"
                   "c.wav\t2.000\t0.812\tSIb  3\t12.4\t5.5\t31.3\n");
}

// With the piano's column: B with two significant digits and its exponent,
// empty when not measured.
TEST_F(FileNotesTest, RowsWithTheStringsB)
{
    EXPECT_EQ(HeldNotesHeader(true), "fichier\tdebut_s\tduree_s\tnote\tcents\tvibrato_Hz\tvibrato_c\tB\n");
    const HeldNote steady{0.25, 1.5, 45, -3.04, false, 0.0, 0.0};
    const struct {
        bool measured;
        double B;
        const char* written;
    } cases[] = {{true, 4.24e-4, "4.2e-04"}, {true, 1.96e-2, "2.0e-02"}, {true, 1.0e-5, "1.0e-05"}, {false, 3e-4, ""}};
    for (const auto& c : cases) {
        StringFit fit;
        fit.Measured = c.measured;
        fit.B = c.B;
        std::string out;
        AppendHeldNoteRow(out, "a.wav", steady, Tuning{}, &fit);
        EXPECT_EQ(out, std::string("a.wav\t0.250\t1.500\tLA  3\t-3.0\t\t\t") + c.written + "\n") << c.B;
    }
}

// Silent and NaN-filled files give no notes and no fault; an empty file and
// one that is not sound give their reason and no notes.
TEST_F(FileNotesTest, BadInputs)
{
    FileNotesAnalyser analyser(panel);
    const std::vector<std::uint8_t> silent(5 * 32768, 128);
    const std::vector<float> nan(2 * 32768, std::numeric_limits<float>::quiet_NaN());
    WriteWav(dir / "empty.wav", 32768, silent.data(), 0, false);
    WriteWav(dir / "silent.wav", 32768, silent.data(), static_cast<std::uint32_t>(silent.size()), false);
    WriteWav(dir / "nan.wav", 32768, nan.data(), static_cast<std::uint32_t>(nan.size() * 4), true);
    for (const char* name : {"silent.wav", "nan.wav"}) {
        SCOPED_TRACE(name);
        Notes notes;
        EXPECT_EQ(analyser.Analyse(dir / name, notes), "");
        EXPECT_TRUE(notes.notes.empty());
    }
    std::ofstream(dir / "text.wav") << "not sound";
    for (const char* name : {"empty.wav", "text.wav"}) {
        SCOPED_TRACE(name);
        Notes notes;
        EXPECT_NE(analyser.Analyse(dir / name, notes), "");
        EXPECT_TRUE(notes.notes.empty());
    }
}

} // namespace
} // namespace tonalux
