/*
 * Checks how a tuning is rebuilt from the settings file and how the text of a Scala file becomes
 * twelve offsets in cents from equal temperament. Settings go through LoadSettings to
 * TuningFromSettings, which falls back to a default for a value it can't use; a temperament of
 * "scala" leads it to the file named beside it. Expected offsets come from the built-in tables,
 * found with Named and laid on a tonic with LaidOn. ParseScala is tested on text in memory,
 * ReadScalaFile on paths in a temporary directory, and both report through a bool and a French
 * message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "../files/TempDirectory.h"
#include "files/SettingsFile.h"
#include "notes/NoteTables.h"
#include "tuning/ScalaFile.h"
#include "tuning/TuningSettings.h"

namespace tonalux {
namespace {

using test::TempDirectoryTest;

// The result refers to the entry in kTemperaments itself, not to a copy. Keys are compared
// exactly, case included.
const Temperament& Named(std::string_view key)
{
    for (const Temperament& t : kTemperaments)
        if (t.Key == key)
            return t;
    // Throwing makes a mistyped key in a case fail its test instead of comparing against some
    // other table.
    throw std::runtime_error("no temperament " + std::string(key));
}

// ---- The tuning lines of the settings file --------------------------------

struct SettingsCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::string lines; // after the nine of the panel
    // The fields from here on are the expected tuning, not input.
    double reference;
    // Must be a key of kTemperaments, since the expected offsets are looked up through Named.
    const char* temperament;
    // A pitch class from 0 (DO) to 11 (SI).
    int tonic;
    int transposition;
};
// GoogleTest finds this by argument lookup and prints the case's name in a failure; without it the
// struct would be dumped as raw bytes.
void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

// Settings fail one by one: an unknown temperament beside tonique=2 loses only the temperament. A
// reference out of range isn't clamped: 480.1 gives 440.0, not 480.0. A transposition must be one
// of those offered, so 4 gives 0 though 3 and 5 exist. Rows about a refused tonic name an unequal
// temperament, because equal temperament has the same offsets on any tonic and would hide the
// difference.
const SettingsCase kSettingsCases[] = {
    {"Missing", "", 440.0, "egal", 0, 0},
    {"AllGood", "diapason=442.0\r\ntemperament=werckmeister3\r\ntonique=7\r\ntransposition=2\r\n", 442.0,
     "werckmeister3", 7, 2},
    {"AnyOrder", "transposition=-3\r\ntonique=11\r\ntemperament=juste\r\ndiapason=415\r\n", 415.0, "juste", 11, -3},
    {"ReferenceToATenth", "diapason=430.26\r\n", 430.3, "egal", 0, 0},
    {"ReferenceAtTheEnds", "diapason=380\r\ndiapason=480.0\r\n", 480.0, "egal", 0, 0},
    {"ReferenceBelowRange", "diapason=379.9\r\n", 440.0, "egal", 0, 0},
    {"ReferenceAboveRange", "diapason=480.1\r\n", 440.0, "egal", 0, 0},
    {"ReferenceUnreadable", "diapason=LA\r\n", 440.0, "egal", 0, 0},
    {"ReferenceDecimalComma", "diapason=442,5\r\n", 442.5, "egal", 0, 0},
    {"ReferenceTrailingText", "diapason=442.5 Hz\r\n", 440.0, "egal", 0, 0},
    {"RepeatedLastWins", "temperament=vallotti\r\ntemperament=young\r\n", 440.0, "young", 0, 0},
    {"TemperamentUnknown", "temperament=bach\r\ntonique=2\r\n", 440.0, "egal", 2, 0},
    {"TemperamentWrongCase", "temperament=Vallotti\r\n", 440.0, "egal", 0, 0},
    {"TonicOutOfRange", "temperament=mesotonique\r\ntonique=12\r\n", 440.0, "mesotonique", 0, 0},
    {"TonicNegative", "temperament=mesotonique\r\ntonique=-1\r\n", 440.0, "mesotonique", 0, 0},
    {"TonicUnreadable", "temperament=kirnberger3\r\ntonique=3x\r\n", 440.0, "kirnberger3", 0, 0},
    {"TranspositionNotOffered", "transposition=4\r\n", 440.0, "egal", 0, 0},
    {"TranspositionSigned", "transposition=+21\r\n", 440.0, "egal", 0, 21},
    {"TranspositionUnreadable", "transposition=SIb\r\n", 440.0, "egal", 0, 0},
    {"UnknownNamesIgnored", "futur=1\r\npythagoricien=1\r\ntemperament=pythagoricien\r\n", 440.0, "pythagoricien", 0,
     0},
    {"NotAPair", "diapason 442\r\ntonique\r\n", 440.0, "egal", 0, 0},
    {"LfEndings", "diapason=443\ntemperament=young\n", 443.0, "young", 0, 0},
};

class TuningLines : public TempDirectoryTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(TuningLines, GiveTheTuningOrEachSettingsDefault)
{
    const SettingsCase& c = GetParam();
    const auto file = dir_ / kSettingsFileName;
    // The nine panel lines are read by position and must come first; the tuning lines after them
    // are found by name, in any order.
    WriteBytes(file, "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n1\r\n0\r\n" + c.lines);
    // Starts non-empty so that the check below shows the call clears an old message.
    std::string problem = "stale";
    const Tuning tuning = TuningFromSettings(LoadSettings(file), problem);
    // Empty even for the rows with bad values: a line that can't be used gives its default without
    // a message.
    EXPECT_EQ(problem, "");
    EXPECT_DOUBLE_EQ(tuning.Reference, c.reference);
    // Compared exactly, so the offsets must be the very values LaidOn gives for this table and
    // tonic.
    EXPECT_EQ(tuning.Offsets, LaidOn(Named(c.temperament).FromTonic, c.tonic));
    EXPECT_EQ(tuning.Transposition, c.transposition);
}

INSTANTIATE_TEST_SUITE_P(Tuning, TuningLines, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

class TuningFile : public TempDirectoryTest {};

TEST_F(TuningFile, AFileWithoutTuningLinesStaysNineLinesAndKeepsOtherLines)
{
    const auto file = dir_ / kSettingsFileName;
    // These values differ from the nine used by the parameterised test above, so the byte
    // comparison after saving covers another set of panel values.
    const std::string nine = "14\r\n11\r\n6\r\n12\r\n2\r\n3\r\n1.002\r\n0\r\n1\r\n";
    WriteBytes(file, nine);
    std::string problem;
    // No tuning line at all must equal a default-constructed Tuning in every compared field.
    EXPECT_EQ(TuningFromSettings(LoadSettings(file), problem), Tuning{});
    // Saving what was just loaded must not write the defaults out as new lines, or the file would
    // grow past nine.
    ASSERT_TRUE(SaveSettings(file, LoadSettings(file)));
    EXPECT_EQ(ReadBytes(file), nine);

    // A later version's line survives a rewrite among the tuning's.
    WriteBytes(file, nine + "diapason=443.0\r\nfutur=x=y\r\ntonique=4\r\n");
    PanelSettings settings = LoadSettings(file);
    // Setting a name that is already there replaces its value in place: diapason stays ahead of
    // futur, and the text is written as given, "415" and not "415.0".
    settings.Added.Set(kReferenceName, "415");
    ASSERT_TRUE(SaveSettings(file, settings));
    EXPECT_EQ(ReadBytes(file), nine + "diapason=415\r\nfutur=x=y\r\ntonique=4\r\n");
    EXPECT_EQ(TuningFromSettings(LoadSettings(file), problem).Reference, 415.0);
}

TEST_F(TuningFile, AScalaFileIsReadForItsTemperamentAndAnUnreadableOneGivesEqualAndAMessage)
{
    const auto scl = dir_ / "werck.scl";
    // A Scala file lists degrees 1 to 12 in cents above an unlisted unison. Here 90.225 for the
    // first degree means an offset of 90.225 - 100 = -9.775.
    WriteBytes(scl, "! werck.scl\nWerckmeister III\n12\n90.225\n192.18\n294.135\n390.225\n498.045\n588.27\n"
                    "696.09\n792.18\n888.27\n996.09\n1092.18\n2/1\n");
    PanelSettings settings;
    settings.Added.Set(kTemperamentName, "scala");
    settings.Added.Set(kScalaName, scl.string());
    // The file's unison is laid on RE, just as a built-in table would be.
    settings.Added.Set(kTonicName, "2");
    std::string problem = "stale";
    Tuning tuning = TuningFromSettings(settings, problem);
    EXPECT_EQ(problem, "");
    const PitchOffsets expected = LaidOn(Named("werckmeister3").FromTonic, 2);
    // The file gives cents to three places at most, hence a tolerance instead of equality.
    for (int k = 0; k < 12; ++k)
        EXPECT_NEAR(tuning.Offsets[k], expected[k], 0.001) << k;

    // Only the path changes; the temperament is still "scala" and the tonic still 2, so the zero
    // offsets below come from the fallback.
    settings.Added.Set(kScalaName, (dir_ / "absent.scl").string());
    tuning = TuningFromSettings(settings, problem);
    EXPECT_EQ(tuning.Offsets, PitchOffsets{});
    // ReadScalaFile's own sentence, followed by one saying that equal temperament takes over.
    EXPECT_EQ(problem, "Le fichier Scala « " + (dir_ / "absent.scl").string() +
                           " » ne peut pas être lu. Le tempérament égal le remplace.");
    // "scala" without a file name also falls back to equal and must say so; the wording is left
    // open here.
    settings.Added.Erase(kScalaName);
    tuning = TuningFromSettings(settings, problem);
    EXPECT_EQ(tuning.Offsets, PitchOffsets{});
    EXPECT_NE(problem, "");
}

// ---- Scala files ----------------------------------------------------------

// A Scala file of a built-in temperament laid on DO, written from its table:
// in cents, or as the ratios of its definition.
std::string ScalaInCents(const Temperament& t)
{
    std::string text = "! " + std::string(t.Key) + ".scl\n!\n" + std::string(t.Caption) + "\n 12\n!\n";
    // Starts at 1 because the unison is implied in the format; the octave is added after the loop.
    for (int k = 1; k < 12; ++k) {
        char line[64];
        // An offset of -9.775 at k = 1 is written as 90.22500. The 1e-9 tolerance of the test
        // below holds only while the table's offsets need no more than five decimals. The %s reads
        // up to a terminating zero, so the names must be terminated text.
        std::snprintf(line, sizeof line, " %.5f  ! %s\n", 100.0 * k + t.FromTonic[k], NoteNames[k].data());
        text += line;
    }
    return text + " 1200.0\n";
}

TEST(ScalaFile, FilesOfBuiltInTemperamentsGiveTheSameTemperament)
{
    for (const char* key : {"werckmeister3", "vallotti", "mesotonique"}) {
        PitchOffsets read{};
        std::string problem;
        ASSERT_TRUE(ParseScala(ScalaInCents(Named(key)), read, problem)) << key << ": " << problem;
        for (int k = 0; k < 12; ++k)
            EXPECT_NEAR(read[k], Named(key).FromTonic[k], 1e-9) << key << " " << k;
    }
    // Pythagorean and just intonation as ratios, CR LF endings, no final end.
    const std::pair<const char*, const char*> ratios[] = {
        {"pythagoricien",
         "Pythagorean\r\n12\r\n2187/2048\r\n9/8\r\n32/27\r\n81/64\r\n4/3\r\n729/512\r\n3/2\r\n6561/4096\r\n27/16\r\n"
         "16/9\r\n243/128\r\n2"},
        {"juste", "\r\n12\r\n16/15\r\n9/8\r\n6/5\r\n5/4\r\n4/3\r\n45/32\r\n3/2\r\n8/5\r\n5/3\r\n9/5\r\n15/8\r\n2/1"},
    };
    // The first file ends in a plain "2", a ratio without a denominator. The second opens with an
    // empty line, which still counts as the description, so 12 is read as the count.
    for (const auto& [key, text] : ratios) {
        PitchOffsets read{};
        std::string problem;
        ASSERT_TRUE(ParseScala(text, read, problem)) << key << ": " << problem;
        // Laying both on twelve tonics compares the offsets after LaidOn has shifted them to keep
        // LA at zero. A 3/2 is 701.955 cents, so the seventh offset read is about 1.955 before
        // that shift.
        for (int t = 0; t < 12; ++t) {
            const PitchOffsets built = LaidOn(Named(key).FromTonic, t);
            const PitchOffsets scala = LaidOn(read, t);
            for (int k = 0; k < 12; ++k)
                EXPECT_NEAR(scala[k], built[k], 0.001) << key << " tonic " << t << " class " << k;
        }
    }
}

struct BadScala {
    const char* name;
    std::string text;
    // The complete message, compared character for character.
    std::string message;
};
void PrintTo(const BadScala& c, std::ostream* out) { *out << c.name; }

// Eleven even steps of 100 cents, then the given last pitch, so that only the twelfth line can be
// at fault. With "2/1" it makes a valid file.
std::string Twelve(const std::string& last) { return "x\n12\n" + std::string("100.\n200.\n300.\n400.\n500.\n600.\n700.\n800.\n900.\n1000.\n1100.\n") + last + "\n"; }

// The rows also fix which reason wins. A count of 19 is refused before any pitch is looked for,
// and an unreadable first pitch is reported before the missing eleven. A negative ratio is
// unreadable, while -100. is read and then refused for its order. The binary row gives its length,
// 10, because the text holds zero bytes, and splits the literal after \x7f because the E would
// otherwise join the hex escape.
const BadScala kBadScala[] = {
    {"Empty", "", "Ce fichier Scala est vide ou incomplet : il ne donne pas le nombre de ses notes."},
    {"OnlyComments", "! a\n! b\n", "Ce fichier Scala est vide ou incomplet : il ne donne pas le nombre de ses notes."},
    {"NoCount", "description\n\n", "Ce fichier Scala est vide ou incomplet : il ne donne pas le nombre de ses notes."},
    {"CountUnreadable", "d\ndouze\n", "Le nombre de notes de ce fichier Scala ne se lit pas."},
    {"CountNegative", "d\n-12\n", "Le nombre de notes de ce fichier Scala ne se lit pas."},
    {"SevenNotes", "pentatonic\n7\n200.\n400.\n500.\n700.\n900.\n1100.\n2/1\n",
     "Ce fichier Scala a 7 notes par octave ; seules les gammes de 12 notes sont acceptées."},
    {"NineteenNotes", "d\n19\n", "Ce fichier Scala a 19 notes par octave ; seules les gammes de 12 notes sont acceptées."},
    {"TooFewPitches", "d\n12\n100.\n200.\n",
     "Ce fichier Scala annonce 12 notes mais n'en donne que 2."},
    {"MissingOctave", Twelve("1150."), "La douzième note de ce fichier Scala n'est pas l'octave (1200 cents ou 2/1)."},
    {"OctaveAsThreeHalves", Twelve("3/2"), "La douzième note de ce fichier Scala n'est pas l'octave (1200 cents ou 2/1)."},
    {"UnreadableWord", Twelve("deux"), "La note 12 de ce fichier Scala ne se lit pas."},
    {"UnreadableCents", "d\n12\n100.0.0\n", "La note 1 de ce fichier Scala ne se lit pas."},
    {"InfinityCents", "d\n12\ninf.\n", "La note 1 de ce fichier Scala ne se lit pas."},
    {"ZeroDenominator", "d\n12\n3/0\n", "La note 1 de ce fichier Scala ne se lit pas."},
    {"ZeroRatio", "d\n12\n0/5\n", "La note 1 de ce fichier Scala ne se lit pas."},
    {"NegativeRatio", "d\n12\n-3/2\n", "La note 1 de ce fichier Scala ne se lit pas."},
    {"HugeRatio", "d\n12\n99999999999999999999999/1\n", "La note 1 de ce fichier Scala ne se lit pas."},
    {"Exponent", "d\n12\n1.5e2\n", "La note 1 de ce fichier Scala ne se lit pas."},
    {"Falling", "x\n12\n100.\n300.\n200.\n400.\n500.\n600.\n700.\n800.\n900.\n1000.\n1100.\n2/1\n",
     "Les notes de ce fichier Scala ne montent pas de l'unisson à l'octave."},
    {"BelowUnison", "x\n12\n-100.\n200.\n300.\n400.\n500.\n600.\n700.\n800.\n900.\n1000.\n1100.\n2/1\n",
     "Les notes de ce fichier Scala ne montent pas de l'unisson à l'octave."},
    {"BeyondOctave", "x\n12\n100.\n200.\n300.\n400.\n500.\n600.\n700.\n800.\n900.\n1000.\n1250.\n2/1\n",
     "Les notes de ce fichier Scala ne montent pas de l'unisson à l'octave."},
    {"Binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10),
     "Ce fichier n'est pas un fichier Scala : il ne contient pas que du texte."},
};

class BadScalaFile : public ::testing::TestWithParam<BadScala> {};

TEST_P(BadScalaFile, IsRefusedWithItsReasonAndLeavesTheTableAlone)
{
    const BadScala& c = GetParam();
    PitchOffsets table{};
    // Seven is neither a fresh table's zero nor a result of these files, so a partial write or a
    // reset before the refusal would show.
    table.fill(7.0);
    std::string problem;
    EXPECT_FALSE(ParseScala(c.text, table, problem));
    EXPECT_EQ(problem, c.message);
    for (double offset : table)
        EXPECT_EQ(offset, 7.0);
}

INSTANTIATE_TEST_SUITE_P(Tuning, BadScalaFile, ::testing::ValuesIn(kBadScala),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScalaFile, CommentsAndTextAfterEachNumberAreIgnored)
{
    PitchOffsets table{};
    std::string problem;
    // The description starts with "12" yet isn't the count: the first line that isn't a comment is
    // the description, whatever it holds. Even steps leave offsets of exactly zero, so equality is
    // enough.
    ASSERT_TRUE(ParseScala("! equal.scl\n!\n12-tone equal, with words\n  12   notes\n!\n 100.0 DO#\n\t200.\n"
                           "300.000 !\n400.\n500.\n600.\n700.\n800.\n900.\n1000.\n1100.\n2/1 octave\n! done\n",
                           table, problem))
        << problem;
    EXPECT_EQ(table, PitchOffsets{});
}

// As editors save them: a UTF-8 byte-order mark before the first comment, and
// comments indented with blanks anywhere, between the pitches too.
TEST(ScalaFile, AByteOrderMarkAndIndentedCommentsAreNotContent)
{
    const std::string pitches = "100.\n200.\n300.\n400.\n500.\n600.\n700.\n800.\n900.\n1000.\n1100.\n2/1\n";
    // In the fourth file substr(10) drops "100.\n200.\n", the two pitches already written before
    // the indented comment, which keeps the total at twelve. The second splits its literal so that
    // the E of Equal doesn't join the hex escape.
    const std::string files[] = {
        "\xEF\xBB\xBF! equal.scl\n!\nEqual\n12\n!\n" + pitches,
        "\xEF\xBB\xBF" "Equal\n12\n" + pitches,
        "  ! equal.scl\n\t!\nEqual\n \t! the count\n12\n" + pitches,
        "! equal.scl\nEqual\n12\n100.\n200.\n   ! a third\n" + pitches.substr(10),
        "\xEF\xBB\xBF  ! equal.scl\r\nEqual\r\n12\r\n" + pitches,
    };
    for (const std::string& file : files) {
        PitchOffsets table{};
        // A leftover value shows that success overwrites the table, even where the new offset is
        // zero.
        table[3] = 99.0;
        std::string problem;
        EXPECT_TRUE(ParseScala(file, table, problem)) << file << problem;
        EXPECT_EQ(table, PitchOffsets{}) << file;
    }
}

class ScalaOnDisk : public TempDirectoryTest {};

TEST_F(ScalaOnDisk, ADirectoryATooLargeFileAndAMissingOneAreRefused)
{
    PitchOffsets table{};
    std::string problem;
    // A directory can't be read as a file and gets the same message as a missing path.
    EXPECT_FALSE(ReadScalaFile(dir_, table, problem));
    EXPECT_EQ(problem, "Le fichier Scala « " + dir_.string() + " » ne peut pas être lu.");
    EXPECT_FALSE(ReadScalaFile(dir_ / "none.scl", table, problem));
    EXPECT_EQ(problem, "Le fichier Scala « " + (dir_ / "none.scl").string() + " » ne peut pas être lu.");

    const auto big = dir_ / "big.scl";
    // The run of marks alone fills the limit, so the scale after it takes the file over.
    WriteBytes(big, std::string(kMaxScalaFile, '!') + Twelve("2/1"));
    EXPECT_FALSE(ReadScalaFile(big, table, problem));
    EXPECT_EQ(problem, "Le fichier Scala « " + big.string() + " » est trop grand pour une gamme.");

    const auto good = dir_ / "good.scl";
    std::string comments;
    // Adds two-byte comment lines while the whole still fits, which ends at the limit or one byte
    // under it. Comments aren't content, so the scale stays valid and only the size is tested.
    while (comments.size() + 2 + Twelve("2/1").size() <= kMaxScalaFile)
        comments += "!\n";
    WriteBytes(good, comments + Twelve("2/1"));
    EXPECT_TRUE(ReadScalaFile(good, table, problem)) << problem;
}

} // namespace
} // namespace tonalux
