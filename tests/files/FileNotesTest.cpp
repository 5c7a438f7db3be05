// The rendered instrument notes, converted by sox to the common formats at
// 44.1 kHz, read through the file analysis: each note reads as the pitch table
// (bench/PitchTable.cpp) reads it from the notes as recorded.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "files/FileAnalysis.h"
#include "notes/NoteTables.h"
#include "tests/data/PitchCases.h"
#include "tests/files/SoundFiles.h"
#include "tests/files/TempDirectory.h"

namespace tonalux::test {
namespace {

using cases::NoteFile;

// The window the pitch table counts: the one starting at 0.25 s.
constexpr double kCountedStart = 0.25;

struct Conversion {
    const char* name;
    const char* extension;
    const char* options; // sox's output options
};

void PrintTo(const Conversion& conversion, std::ostream* out) { *out << conversion.name; }

class FileNotesTest : public testing::TestWithParam<std::tuple<Conversion, bool>> {
protected:
    static void SetUpTestSuite()
    {
        notes_ = cases::LoadNotes(TONALUX_NOTES_DIR);
        std::string pattern = (std::filesystem::temp_directory_path() / "tonalux-notes-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Every note one after the other, each exactly one second: the note
        // of second k is notes_[k]. One sox run a format.
        std::ofstream all(dir_ / "all.raw", std::ios::binary);
        for (const NoteFile& note : notes_) {
            ASSERT_EQ(note.samples.size(), static_cast<std::size_t>(cases::kNoteRate));
            all.write(reinterpret_cast<const char*>(note.samples.data()),
                      static_cast<std::streamsize>(note.samples.size()));
        }
    }
    static void TearDownTestSuite()
    {
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }

    static std::vector<NoteFile> notes_;
    static std::filesystem::path dir_;
};

std::vector<NoteFile> FileNotesTest::notes_;
std::filesystem::path FileNotesTest::dir_;

TEST_P(FileNotesTest, EveryNoteReadsAsThePitchTableReadsIt)
{
    const auto& [conversion, fundamental] = GetParam();
    ASSERT_EQ(notes_.size(), 112u);
    const auto file = dir_ / (std::string("notes.") + conversion.extension);
    if (!std::filesystem::exists(file))
        RunCommand("sox -D -t raw -r 32768 -e unsigned-integer -b 8 -c 1 '" + (dir_ / "all.raw").string() + "' "
            + conversion.options + " '" + file.string() + "' 2>/dev/null");

    PanelSettings panel;
    panel.Fundamental = fundamental;
    FileAnalyser analyser(panel);
    Rows rows;
    ASSERT_EQ(analyser.Analyse(file, rows), "");
    const int perNote = cases::kNoteRate / panel.WindowSize();
    ASSERT_GE(rows.rows.size(), notes_.size() * perNote - 1);

    // The table's tally of kinds per instrument, from the recorded notes and
    // from the file.
    std::map<std::string, std::array<int, 4>> expected, got;
    for (std::size_t k = 0; k < notes_.size(); ++k) {
        const NoteFile& note = notes_[k];
        cases::FrameReader reader;
        int tableNote = kNoNote;
        for (int w = 0; w * panel.WindowSize() <= cases::kNoteRate / 4; ++w)
            tableNote = NoteNumberOf(
                reader.Read(note.samples.data() + w * panel.WindowSize(), panel.WindowSize(), cases::kNoteRate, panel));
        const TrackRow& row = rows.rows[k * perNote + static_cast<std::size_t>(kCountedStart * perNote)];
        ASSERT_DOUBLE_EQ(row.start, static_cast<double>(k) + kCountedStart);
        const int fileNote = row.reading.Shown() ? row.reading.note : kNoNote;
        EXPECT_EQ(fileNote, tableNote) << note.instrument << "-" << note.midi << " at " << row.start << " s";
        ++expected[note.instrument][static_cast<int>(cases::Classify(note.Note(), tableNote))];
        ++got[note.instrument][static_cast<int>(cases::Classify(note.Note(), fileNote))];
    }
    EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FileNotesTest,
    testing::Combine(testing::Values(Conversion{"Wav", "wav", "-r 44100 -b 16 -c 2"},
                                     Conversion{"Flac", "flac", "-r 44100 -b 16 -c 2"},
                                     Conversion{"OggVorbis", "ogg", "-r 44100 -c 2 -C 6"}),
                     testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Fundamental" : "StrongestPeak");
    });

// Every row's frequency, to the bit, and note of the strongest-peak reading,
// folded into one number (FNV-1a), with the row count.
struct Fingerprint {
    std::uint64_t hash = 14695981039346656037ull;
    std::size_t rows = 0;
    void Add(const void* data, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i) {
            hash ^= static_cast<const unsigned char*>(data)[i];
            hash *= 1099511628211ull;
        }
    }
};

struct ReadingCase {
    const char* name;
    int format;       // libsndfile's
    int rateExp;      // the panel's rate, 2^rateExp Hz; the file's is 32768 Hz
    int windowExp;
    std::uint64_t hash;
    std::size_t rows;
};

void PrintTo(const ReadingCase& c, std::ostream* out) { *out << c.name; }

class FileNotesReading : public TempDirectoryTest, public testing::WithParamInterface<ReadingCase> {
protected:
    static void SetUpTestSuite() { notes_ = cases::LoadNotes(TONALUX_NOTES_DIR); }
    static std::vector<NoteFile> notes_;
};

std::vector<NoteFile> FileNotesReading::notes_;

// The rendered notes, all 112 one after the other, analysed with the
// strongest-peak reading, at the file's own rate and resampled: every row's
// frequency and note are those the analysis gave when files were read as
// 8-bit samples (the literals were computed then). The notes' bytes go into
// the file at the capture's steps, 127 a side, so that at the file's own
// rate they come back as those bytes; the resampled cases' literals were
// computed again when files came to round as the capture records.
TEST_P(FileNotesReading, TheStrongestPeakReadingIsBitForBitWhatItWas)
{
    const ReadingCase& c = GetParam();
    ASSERT_EQ(notes_.size(), 112u);
    std::vector<float> samples;
    for (const NoteFile& note : notes_)
        for (const std::uint8_t b : note.samples)
            samples.push_back((static_cast<float>(b) - 128.0f) / 127.0f);
    const auto file = dir_ / (std::string(c.name) + ".wav");
    WriteSound(file, c.format, cases::kNoteRate, 1, samples);

    PanelSettings panel;
    panel.SampleRateExp = static_cast<std::int16_t>(c.rateExp);
    panel.WindowExp = static_cast<std::int16_t>(c.windowExp);
    panel.Fundamental = false;
    FileAnalyser analyser(panel);
    Rows rows;
    ASSERT_EQ(analyser.Analyse(file, rows), "");
    Fingerprint print;
    for (const TrackRow& row : rows.rows) {
        print.Add(&row.frequency, sizeof row.frequency);
        print.Add(row.reading.text.data(), row.reading.text.size());
        ++print.rows;
    }
    EXPECT_EQ(print.rows, c.rows);
    EXPECT_EQ(print.hash, c.hash) << std::hex << print.hash;
}

INSTANTIATE_TEST_SUITE_P(
    Notes, FileNotesReading,
    testing::Values(ReadingCase{"Float32768", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 15, 12, 5486049300846222520ull, 896},
                    ReadingCase{"Unsigned8At32768", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 15, 10, 9954081731013811394ull, 3584},
                    ReadingCase{"Float16384Resampled", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 14, 11, 2641092941370359895ull, 896},
                    ReadingCase{"Pcm16At8192Resampled", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 13, 10, 13123440546253692397ull, 896}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tonalux::test
