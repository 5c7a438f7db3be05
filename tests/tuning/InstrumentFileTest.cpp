// Instrument files: what is read from good ones, and the one message each
// bad one gets.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "files/AddedSettings.h"
#include "tests/files/TempDirectory.h"
#include "tuning/InstrumentFile.h"
#include "tuning/InstrumentSettings.h"

namespace tonalux {
namespace {

struct GoodFile {
    const char* name;
    // A std::string rather than a char pointer, so a case's text can hold any byte, zero included.
    std::string text;
    const char* instrument;
    // From string 1 on: a note, or a frequency when the note is 0 and hertz set.
    std::vector<StringNote> strings;
};
// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const GoodFile& c, std::ostream* out) { *out << c.name; }

// The files list strings from the last to string 1, so the expected strings run in the reverse
// order of the lines. Notes count semitones from DO 0 = 0, twelve to the octave: SI 2 is 2 * 12 +
// 11 = 35, and MI -1 is -12 + 4 = -8. The order is that of the lines, not of pitch: the ukulele's
// SOL 3, first in its file, comes out as string 4 although it is higher than DO 3.
const GoodFile kGood[] = {
    {"NotesFromTheLowest", "Guitare baryton\nSI 0\nMI 1\nLA 1\nRE 2\nFA# 2\nSI 2\n", "Guitare baryton",
     {{35, 0}, {30, 0}, {26, 0}, {21, 0}, {16, 0}, {11, 0}}},
    {"ReadoutSpellings", "Essai\nRE 1\nFA# 2\nSIb2\n", "Essai", {{34, 0}, {30, 0}, {14, 0}}},
    {"Frequencies", "Violon baroque\n196.00\n293.66 Hz\n440\n659.3\n", "Violon baroque",
     {{52, 659.3}, {45, 440.0}, {38, 293.66}, {31, 196.0}}},
    {"CrLfAndBlankLines", "Basse\r\n\r\nMI 0\r\n  LA 0  \r\n\r\n", "Basse", {{9, 0}, {4, 0}}},
    {"ByteOrderMark", "\xEF\xBB\xBF" "Ukulélé\nSOL 3\nDO 3\nMI 3\nLA 3", "Ukulélé",
     {{45, 0}, {40, 0}, {36, 0}, {43, 0}}},
    {"TwelveStrings", "Douze\nMI 1\nMI 2\nLA 1\nLA 2\nRE 2\nRE 3\nSOL 2\nSOL 3\nSI 2\nSI 2\nMI 3\nMI 3\n", "Douze",
     {{40, 0}, {40, 0}, {35, 0}, {35, 0}, {43, 0}, {31, 0}, {38, 0}, {26, 0}, {33, 0}, {21, 0}, {28, 0}, {16, 0}}},
    {"RangeEnds", "Bornes\n20\n5000\nMI -1\n", "Bornes", {{-8, 0}, {87, 5000.0}, {-15, 20.0}}},
};

class GoodFileTest : public testing::TestWithParam<GoodFile> {};

TEST_P(GoodFileTest, ReadsNameAndStrings)
{
    const GoodFile& c = GetParam();
    Instrument instrument;
    // Filled beforehand, so the empty text expected below shows that a successful parse clears an
    // old problem.
    UserText problem{"x", "left over", {}};
    ASSERT_TRUE(ParseInstrument(c.text, "f.txt", instrument, problem)) << French(problem);
    EXPECT_EQ(French(problem), "");
    EXPECT_EQ(instrument.Name, c.instrument);
    // Must stop the test on a mismatch, since the loop indexes c.strings by the parsed count.
    ASSERT_EQ(instrument.Count, static_cast<int>(c.strings.size()));
    for (int k = 0; k < instrument.Count; ++k) {
        // Exact equality is meant: a frequency must read as the same double as its literal, and a
        // note must leave Hertz at 0.
        EXPECT_EQ(instrument.Strings[k].Hertz, c.strings[k].Hertz) << "string " << k + 1;
        // For a string given in hertz the Note in the table is not compared, so 52 beside 659.3 is
        // there for the reader.
        if (c.strings[k].Hertz == 0.0) {
            EXPECT_EQ(instrument.Strings[k].Note, c.strings[k].Note) << "string " << k + 1;
        }
    }
}

// The case names become test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Files, GoodFileTest, testing::ValuesIn(kGood),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadFile {
    const char* name;
    std::string text;
    // The whole French message, compared character for character, with the line number and the
    // quoted text.
    const char* message;
};
void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

const BadFile kBad[] = {
    {"Empty", "", "Le fichier d'instrument « f.txt » est vide : sa première ligne donne le nom de l'instrument, "
                  "les suivantes ses cordes."},
    {"OnlyBlankLines", "\r\n  \n\t\n", "Le fichier d'instrument « f.txt » est vide : sa première ligne donne le nom "
                                        "de l'instrument, les suivantes ses cordes."},
    {"NameOnly", "Guitare\n", "Le fichier d'instrument « f.txt » ne donne aucune corde : après le nom, une note ou "
                              "une fréquence par ligne."},
    {"Binary", std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10),
     "Le fichier d'instrument « f.txt » n'est pas un fichier texte."},
    {"BadLine", "Guitare\nMI 1\nLA 1\nH 2\n",
     "Ligne 4 du fichier d'instrument « f.txt » : « H 2 » n'est ni une note (comme RE 1, FA# 2 ou SIb2) ni une "
     "fréquence en Hz (comme 73.42)."},
    {"CommaDecimals", "Guitare\r\n82,41\r\n",
     "Ligne 2 du fichier d'instrument « f.txt » : « 82,41 » n'est ni une note (comme RE 1, FA# 2 ou SIb2) ni une "
     "fréquence en Hz (comme 73.42)."},
    {"ThirteenthString", "Treize\n\nMI 1\nMI 1\nMI 1\nMI 1\nMI 1\nMI 1\nMI 1\nMI 1\nMI 1\nMI 1\nMI 1\nMI 1\nMI 1\n",
     "Ligne 15 du fichier d'instrument « f.txt » : une treizième corde ; un instrument en a 12 au plus."},
    {"FrequencyTooLow", "Basse\n19.99\n",
     "Ligne 2 du fichier d'instrument « f.txt » : la fréquence « 19.99 » est hors de la plage des cordes, de 20 Hz "
     "à 5 kHz."},
    {"FrequencyTooHigh", "Aigu\nLA 3\n5000.5 Hz\n",
     "Ligne 3 du fichier d'instrument « f.txt » : la fréquence « 5000.5 Hz » est hors de la plage des cordes, de "
     "20 Hz à 5 kHz."},
    {"NoteTooLow", "Basse\nRE -1\n",
     "Ligne 2 du fichier d'instrument « f.txt » : la note « RE -1 » est hors de la plage des cordes, de 20 Hz à 5 "
     "kHz."},
    {"LongLineCut", "X\n" + std::string(60, 'z') + "\n",
     "Ligne 2 du fichier d'instrument « f.txt » : « zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz... » n'est ni une note "
     "(comme RE 1, FA# 2 ou SIb2) ni une fréquence en Hz (comme 73.42)."},
};

class BadFileTest : public testing::TestWithParam<BadFile> {};

TEST_P(BadFileTest, RefusedWithOneMessageSayingWhereAndWhy)
{
    const BadFile& c = GetParam();
    Instrument instrument;
    // A marker value: a parser that filled in the name before finding the bad line would overwrite
    // it.
    instrument.Name = "before";
    UserText problem;
    EXPECT_FALSE(ParseInstrument(c.text, "f.txt", instrument, problem));
    // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(problem.context, "InstrumentFile");
    EXPECT_EQ(French(problem), c.message);
    EXPECT_EQ(instrument.Name, "before") << "the instrument is left as it was";
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest, testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

class InstrumentFileOnDiskTest : public test::TempDirectoryTest {
protected:
    // Returns the path so that a call can stand directly as the argument of the reader under test.
    std::filesystem::path Write(const std::string& name, const std::string& text)
    {
        const auto path = dir_ / name;
        // Binary mode keeps the line ends as given on every platform. The temporary stream is
        // closed at the end of the statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(InstrumentFileOnDiskTest, ReadsAFileAndRefusesWhatCannotBeRead)
{
    Instrument instrument;
    UserText problem;
    ASSERT_TRUE(ReadInstrumentFile(Write("oud.txt", "Oud\nDO 1\nFA 1\nLA 1\nRE 2\nSOL 2\nDO 3\n"), instrument, problem));
    EXPECT_EQ(instrument.Name, "Oud");
    EXPECT_EQ(instrument.Count, 6);
    // String 1 is the last line of the file, DO 3, which is 3 * 12 = 36.
    EXPECT_EQ(instrument.Strings[0].Note, 36);

    const auto missing = dir_ / "absent.txt";
    EXPECT_FALSE(ReadInstrumentFile(missing, instrument, problem));
    EXPECT_EQ(French(problem), "Le fichier d'instrument « " + missing.string() + " » ne peut pas être lu.");
    // A path that exists but is not a file gets the same message as a missing one.
    EXPECT_FALSE(ReadInstrumentFile(dir_, instrument, problem)) << "a directory";
    EXPECT_EQ(French(problem), "Le fichier d'instrument « " + dir_.string() + " » ne peut pas être lu.");
    // Six characters over kMaxInstrumentFile, for the name and its line end. The rest is blank
    // lines, so without the size check the refusal would be the one for a file with no strings.
    const auto big = Write("big.txt", "Grand\n" + std::string(kMaxInstrumentFile, '\n'));
    EXPECT_FALSE(ReadInstrumentFile(big, instrument, problem));
    EXPECT_EQ(French(problem), "Le fichier d'instrument « " + big.string() + " » est trop grand pour un instrument.");
    // Still the instrument from the first read: the three refusals in between left it alone.
    EXPECT_EQ(instrument.Name, "Oud");
}

// The settings lines: a preset by its key, a file by its path; anything
// unknown or unusable is the chromatic reading, a file with its reason.
TEST_F(InstrumentFileOnDiskTest, SettingsGiveThePresetTheFileOrChromatic)
{
    AddedSettings added;
    UserText problem;
    // With nothing set the result has no strings, and a Count of 0 is how the chromatic reading
    // shows in these checks.
    EXPECT_EQ(InstrumentFromSettings(added, problem).Count, 0);
    added.Set(kInstrumentName, "basse5");
    EXPECT_EQ(InstrumentFromSettings(added, problem).Count, 5);
    EXPECT_EQ(French(problem), "");
    // Keys must match exactly: a capital or a trailing space is enough to make "guitare" unknown.
    // Such a key falls back without a message, unlike a file that fails to read.
    for (const char* unknown : {"", "Guitare", "guitare ", "piano_droit"}) {
        added.Set(kInstrumentName, unknown);
        EXPECT_EQ(InstrumentFromSettings(added, problem).Count, 0) << unknown;
        EXPECT_EQ(French(problem), "");
    }
    // This key makes the second setting, the path, count; both are needed to read a file.
    added.Set(kInstrumentName, kInstrumentFileKey);
    added.Set(kInstrumentFileName, Write("lyre.txt", "Lyre\nDO 3\nRE 3\nMI 3\n").string());
    Instrument instrument = InstrumentFromSettings(added, problem);
    EXPECT_EQ(instrument.Name, "Lyre");
    EXPECT_EQ(instrument.Count, 3);
    const auto gone = dir_ / "gone.txt";
    // The key still asks for a file, so changing the path alone is enough to lose the lyre and get
    // the reason instead.
    added.Set(kInstrumentFileName, gone.string());
    instrument = InstrumentFromSettings(added, problem);
    EXPECT_EQ(instrument.Count, 0);
    EXPECT_EQ(French(problem), "Le fichier d'instrument « " + gone.string() + " » ne peut pas être lu.");
    // The file is still chosen but has no path, which is reported as an unreadable file with
    // nothing between the quotes.
    added.Erase(kInstrumentFileName);
    EXPECT_EQ(InstrumentFromSettings(added, problem).Count, 0);
    EXPECT_EQ(French(problem), "Le fichier d'instrument «  » ne peut pas être lu.");
}

} // namespace
} // namespace tonalux
