/*
 * Checks that Scala scales and keyboard mappings turn a frequency into the right degree, period
 * and deviation, and that malformed files are refused with an exact message. Text is parsed into a
 * scale, which is placed at a tonic or by a mapping, and the result goes into a Tuning that
 * ReadNote consults. Twelve notes to an octave take another path and become offsets to the
 * ordinary notes. The settings test runs the same chain from files on disk, and the last tests
 * cover parse failures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "../files/TempDirectory.h"
#include "notes/NoteTables.h"
#include "tuning/NoteReading.h"
#include "tuning/ScalaFile.h"
#include "tuning/TuningSettings.h"

namespace tonalux {
namespace {

using test::TempDirectoryTest;

// Builds a scale file of equal steps: a comment line, a description, the count, then the pitches.
// The count includes the period, so only steps - 1 computed lines precede it. For 19 steps the
// first is "63.157895"; its decimal point is what marks a Scala pitch as cents, not a ratio.
std::string EqualDivisions(int steps, const char* period = "2/1", double periodCents = 1200.0)
{
    std::string text = "! " + std::to_string(steps) + "-edo.scl\n" + std::to_string(steps) + " equal\n " +
        std::to_string(steps) + "\n!\n";
    char line[64];
    for (int k = 1; k < steps; ++k) {
        std::snprintf(line, sizeof line, "%.6f\n", periodCents * k / steps);
        text += line;
    }
    return text + period + "\n";
}

struct ScaleCase {
    const char* name;
    std::string text;
    // Degree 0, the unison, is not listed, so degree d is at index d - 1 and the size equals the
    // count in the file.
    std::vector<double> cents; // each degree's, worked out by hand or from its ratio; the period last
};
void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

// The same steps as EqualDivisions without its rounding to six decimals, with the period as the
// last entry.
std::vector<double> Steps(int count, double period)
{
    std::vector<double> cents;
    for (int k = 1; k <= count; ++k)
        cents.push_back(period * k / count);
    return cents;
}

// Turns ratios into cents: 3/2 gives about 701.955, and 3 gives about 1901.955.
std::vector<double> Ratios(std::initializer_list<double> ratios)
{
    std::vector<double> cents;
    for (const double r : ratios)
        cents.push_back(1200.0 * std::log2(r));
    return cents;
}

// The steps are equal or unequal, and the period is an octave or 3/1, written as a ratio or in
// cents. No case has twelve notes to an octave, because those do not become a scale.
const ScaleCase kScales[] = {
    {"Edo19", EqualDivisions(19), Steps(19, 1200.0)},
    {"Edo31", EqualDivisions(31), Steps(31, 1200.0)},
    {"Edo41", EqualDivisions(41), Steps(41, 1200.0)},
    {"BohlenPierce", "! bp.scl\nBohlen-Pierce\n13\n27/25\n25/21\n9/7\n7/5\n75/49\n5/3\n9/5\n49/25\n15/7\n7/3\n63/25\n"
                     "25/9\n3/1\n",
     Ratios({27.0 / 25, 25.0 / 21, 9.0 / 7, 7.0 / 5, 75.0 / 49, 5.0 / 3, 9.0 / 5, 49.0 / 25, 15.0 / 7, 7.0 / 3,
             63.0 / 25, 25.0 / 9, 3.0})},
    {"JustMajor", "just major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n",
     Ratios({9.0 / 8, 5.0 / 4, 4.0 / 3, 3.0 / 2, 5.0 / 3, 15.0 / 8, 2.0})},
    {"TritaveInCents", EqualDivisions(13, "1901.955", 1901.955), Steps(13, 1901.955)},
};

class ScalaScales : public TempDirectoryTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScalaScales, EachDegreeReadsAsItselfAndTenCentsAboveAsPlusTen)
{
    const ScaleCase& c = GetParam();
    ScalaScale scale;
    std::string problem;
    ASSERT_TRUE(ParseScalaScale(c.text, scale, problem)) << problem;
    ASSERT_EQ(scale.Pitches.size(), c.cents.size());
    EXPECT_FALSE(scale.TwelveToOctave());

    // The reference is 442, so a 440 fixed somewhere in the code would shift the readings. The
    // tonics fall on the reference itself and on two notes below it.
    for (const int tonic : {9, 0, 4}) {
        Tuning tuning;
        tuning.Reference = 442.0;
        ASSERT_TRUE(ApplyScala(scale, tonic, {}, tuning, problem)) << problem;
        ASSERT_TRUE(tuning.Scale);
        // Degree 0 of period 3 on the tonic of octave 3.
        const double anchor = 442.0 * std::exp2((36 + tonic - 45) / 12.0);
        // With tonic 9 the anchor is the reference, 442 Hz; with tonic 0 it is nine semitones
        // lower, about 262.8 Hz.
        const double period = c.cents.back();
        const int count = static_cast<int>(c.cents.size());
        // Three periods stay within the keyboard even for the widest scale: with tonic 9, the top
        // degree of a 3/1 period lands near note 81.6, under the limit of 83.
        for (int p = -1; p <= 1; ++p)
            for (int d = 0; d < count; ++d) {
                // Degree 0 adds nothing to its period's start, as the pitches begin with degree 1.
                // The period itself is not visited as a degree: it is degree 0 of the next one.
                const double cents = p * period + (d == 0 ? 0.0 : c.cents[d - 1]);
                const double f = anchor * std::exp2(cents / 1200.0);
                const NoteReading reading = ReadNote(f, tuning);
                const std::string name = std::to_string(d) + "\u00b0  " + std::to_string(3 + p);
                EXPECT_EQ(reading.text, name) << "tonic " << tonic << " period " << p << " degree " << d;
                EXPECT_EQ(reading.deviation, "0 c") << name;
                // The staff and the keyboard: the twelve-tone note nearest.
                const int nearest = static_cast<int>(std::lround(12.0 * std::log2(f / 442.0) + 45.0));
                // A degree still needs a place on the staff. In Edo19 with tonic 9, degree 1 is 63
                // cents above note 45, so it is drawn as 46.
                EXPECT_EQ(reading.note, nearest) << name;
                // Ten cents is less than half the smallest step in these cases, 29.3 cents in
                // Edo41, so the reading must keep its degree and change only its deviation.
                const NoteReading above = ReadNote(f * std::exp2(10.0 / 1200.0), tuning);
                EXPECT_EQ(above.text, name);
                EXPECT_EQ(above.deviation, "+10 c") << name;
                EXPECT_EQ(ReadNote(f * std::exp2(-10.0 / 1200.0), tuning).deviation, "-10 c") << name;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Scala, ScalaScales, ::testing::ValuesIn(kScales),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Scala, TheTonicLaPutsDegreeZeroOnTheReferenceAndHalfwayGoesToTheNearest)
{
    ScalaScale scale;
    std::string problem;
    ASSERT_TRUE(ParseScalaScale(EqualDivisions(19), scale, problem));
    Tuning tuning;
    ASSERT_TRUE(ApplyScala(scale, 9, {}, tuning, problem));
    EXPECT_EQ(ReadNote(440.0, tuning).text, "0\u00b0  3");
    EXPECT_EQ(ReadNote(440.0, tuning).note, 45);
    const double step = 1200.0 / 19;
    // Half a step is about 31.58 cents. The checks stand 0.01 cents on either side of it, above
    // and then below the degree.
    EXPECT_EQ(ReadNote(440.0 * std::exp2((step / 2 - 0.01) / 1200.0), tuning).text, "0\u00b0  3");
    EXPECT_EQ(ReadNote(440.0 * std::exp2((step / 2 + 0.01) / 1200.0), tuning).text, "1\u00b0  3");
    EXPECT_EQ(ReadNote(440.0 * std::exp2(-(step / 2 - 0.01) / 1200.0), tuning).text, "0\u00b0  3");
    // Below degree 0 the count starts again from the top of the previous period, so the neighbour
    // is degree 18 and the period number drops to 2.
    EXPECT_EQ(ReadNote(440.0 * std::exp2(-(step / 2 + 0.01) / 1200.0), tuning).text, "18\u00b0  2");
    // Beyond the keyboard: no note.
    EXPECT_EQ(ReadNote(20.0, tuning).text, "---");
    // About note 87, past the top of 83, as 20 Hz is past the bottom. 0 Hz has no logarithm and
    // must be turned away as well.
    EXPECT_EQ(ReadNote(5000.0, tuning).text, "---");
    EXPECT_EQ(ReadNote(0.0, tuning).text, "---");
}

TEST(Scala, TwelveNotesToTheOctaveStayATemperament)
{
    ScalaScale scale;
    std::string problem;
    ASSERT_TRUE(ParseScalaScale(EqualDivisions(12), scale, problem));
    EXPECT_TRUE(scale.TwelveToOctave());
    Tuning tuning;
    ASSERT_TRUE(ApplyScala(scale, 0, {}, tuning, problem));
    // No scale is attached: the twelve pitches become offsets to the usual notes, which keep their
    // names. The offsets are near 0 rather than exact because the file rounds to six decimals.
    EXPECT_FALSE(tuning.Scale);
    for (const double offset : tuning.Offsets)
        EXPECT_NEAR(offset, 0.0, 1e-4);
    EXPECT_EQ(ReadNote(440.0, tuning).text, "LA  3");
    // Twelve notes to a tritave are a scale of their own.
    ASSERT_TRUE(ParseScalaScale(EqualDivisions(12, "3/1", 1901.955), scale, problem));
    // Twelve notes are not enough; the period must be an octave too.
    EXPECT_FALSE(scale.TwelveToOctave());
}

// ---- Keyboard mappings ---------------------------------------------------

TEST(KeyboardMapping, ItsReferenceKeySoundsAtItsFrequency)
{
    ScalaScale edo31;
    std::string problem;
    ASSERT_TRUE(ParseScalaScale(EqualDivisions(31), edo31, problem));
    // One degree a key from DO 3 (MIDI 60); key 69 at 432 Hz.
    KeyboardMapping linear;
    // The seven numbers are the map size, the first and last keys, the middle key, the reference
    // key, its frequency and the degree of the octave. Size 0 means one degree for each key, so
    // key 69 is degree 69 - 60 = 9.
    ASSERT_TRUE(ParseKeyboardMapping("! linear.kbm\n0\n0\n127\n60\n69\n432.0\n31\n", linear, problem)) << problem;
    Tuning tuning;
    ScaleLayout layout;
    ASSERT_TRUE(PlaceScale(edo31, 9, &linear, layout, problem)) << problem;
    // The tuning gets a copy, so reusing `layout` for the next scale does not change what was set
    // here.
    tuning.Scale = std::make_shared<ScaleLayout>(layout);
    EXPECT_EQ(ReadNote(432.0, tuning).text, "9\u00b0  3");
    EXPECT_EQ(ReadNote(432.0, tuning).deviation, "0 c");
    // Degree 0 lies nine of 31 equal steps below the reference key. The mapping fixes this place,
    // though tonic 9 was passed as well.
    EXPECT_EQ(ReadNote(432.0 * std::exp2(-9.0 / 31), tuning).text, "0\u00b0  3");
    EXPECT_EQ(ReadNote(432.0 * std::exp2(-9.0 / 31) * std::exp2(10.0 / 1200), tuning).deviation, "+10 c");

    // The white keys of a just major scale on DO, LA 3 at 440: DO sounds at
    // 440 / (5/3) = 264 Hz.
    ScalaScale just;
    ASSERT_TRUE(ParseScalaScale("just\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n", just, problem));
    KeyboardMapping white;
    // Twelve entries map the keys from 60 up, with x for a black key. Key 69 is the tenth entry,
    // degree 5, whose ratio is 5/3.
    ASSERT_TRUE(ParseKeyboardMapping("! white.kbm\n12\n0\n127\n60\n69\n440.000\n7\n0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n",
                                     white, problem))
        << problem;
    ASSERT_TRUE(PlaceScale(just, 0, &white, layout, problem)) << problem;
    tuning.Scale = std::make_shared<ScaleLayout>(layout);
    EXPECT_EQ(ReadNote(264.0, tuning).text, "0\u00b0  3");
    // 264 * 5/4 = 330, the third of the scale on DO.
    EXPECT_EQ(ReadNote(330.0, tuning).text, "2\u00b0  3");
    EXPECT_EQ(ReadNote(440.0, tuning).text, "5\u00b0  3");
    EXPECT_EQ(ReadNote(440.0, tuning).deviation, "0 c");
    // 528 is twice 264, so it is degree 0 again with the period number raised to 4.
    EXPECT_EQ(ReadNote(528.0 * std::exp2(10.0 / 1200), tuning).text, "0\u00b0  4");
    EXPECT_EQ(ReadNote(528.0 * std::exp2(10.0 / 1200), tuning).deviation, "+10 c");

    // A reference key the map leaves out has no degree.
    KeyboardMapping hole;
    ASSERT_TRUE(ParseKeyboardMapping("12\n0\n127\n60\n70\n440\n7\n0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n", hole, problem));
    // Key 70 is the eleventh entry, an x. Without a degree there, the frequency cannot anchor the
    // scale, so placing fails although the file parsed.
    EXPECT_FALSE(PlaceScale(just, 0, &hole, layout, problem));
    EXPECT_EQ(problem, "La note de référence de ce fichier de clavier Scala (.kbm) n'a pas de degré.");
}

class ScalaSettings : public TempDirectoryTest {};

TEST_F(ScalaSettings, AMappingBesideTheScaleInTheSettingsPlacesIt)
{
    WriteBytes(dir_ / "19.scl", EqualDivisions(19));
    // The middle and reference keys are both 69, which puts degree 0 at 415 Hz whatever the tonic
    // setting says.
    WriteBytes(dir_ / "415.kbm", "0\n0\n127\n69\n69\n415.0\n19\n");
    PanelSettings settings;
    settings.Added.Set(kTemperamentName, kScalaKey);
    settings.Added.Set(kScalaName, (dir_ / "19.scl").string());
    settings.Added.Set(kTonicName, "9");
    std::string problem;
    Tuning tuning = TuningFromSettings(settings, problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(ReadNote(440.0, tuning).text, "0\u00b0  3");
    settings.Added.Set(kKbmName, (dir_ / "415.kbm").string());
    tuning = TuningFromSettings(settings, problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(ReadNote(415.0, tuning).text, "0\u00b0  3");
    EXPECT_EQ(ReadNote(415.0, tuning).deviation, "0 c");
    // A mapping that cannot be read: said once, as a Scala file that cannot
    // be, and equal temperament in their place.
    settings.Added.Set(kKbmName, (dir_ / "absent.kbm").string());
    tuning = TuningFromSettings(settings, problem);
    EXPECT_EQ(problem, "Le fichier de clavier Scala « " + (dir_ / "absent.kbm").string() +
                           " » ne peut pas être lu. Le tempérament égal le remplace.");
    // The scale file itself is still good, but an unreadable mapping discards both: the note has
    // an ordinary name again and no scale is attached.
    EXPECT_EQ(ReadNote(440.0, tuning).text, "LA  3");
    EXPECT_FALSE(tuning.Scale);
}

struct BadFile {
    const char* name;
    std::string text;
    // The whole expected text, compared exactly, so changing a message in the parser means
    // changing it here.
    std::string message;
};
void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

// Each row breaks one rule. Pitches must rise strictly from above the unison, so an equal pair
// fails like a falling one. The period must reach 1 cent and not exceed 12000, ten octaves. An
// unreadable pitch is named by its position from 1. The binary row passes its length because its
// text holds a zero byte.
const BadFile kBadScales[] = {
    {"NoNotes", "d\n0\n", "Ce fichier Scala a 0 notes ; une gamme en a de 1 à 1200."},
    {"TooManyNotes", "d\n1201\n", "Ce fichier Scala a 1201 notes ; une gamme en a de 1 à 1200."},
    {"CountHuge", "d\n99999999999999999999999\n", "Le nombre de notes de ce fichier Scala ne se lit pas."},
    {"TooFewPitches", "d\n19\n100.\n", "Ce fichier Scala annonce 19 notes mais n'en donne que 1."},
    {"Falling", "d\n3\n300.\n200.\n2/1\n", "Les notes de ce fichier Scala ne montent pas depuis l'unisson."},
    {"Repeated", "d\n3\n200.\n200.\n2/1\n", "Les notes de ce fichier Scala ne montent pas depuis l'unisson."},
    {"Unison", "d\n1\n1/1\n", "Les notes de ce fichier Scala ne montent pas depuis l'unisson."},
    {"BelowUnison", "d\n2\n-100.\n2/1\n", "Les notes de ce fichier Scala ne montent pas depuis l'unisson."},
    {"TinyPeriod", "d\n1\n0.5\n", "La dernière note de ce fichier Scala, sa période, est plus petite qu'un cent."},
    {"PeriodBeyondTenOctaves", "d\n2\n400.\n12000.001\n",
     "La dernière note de ce fichier Scala, sa période, dépasse dix octaves."},
    {"Unreadable", "d\n5\n100.\nfive\n", "La note 2 de ce fichier Scala ne se lit pas."},
    {"Binary", std::string("d\n5\n\0\x01", 6), "Ce fichier n'est pas un fichier Scala : il ne contient pas que du texte."},
    {"Empty", "", "Ce fichier Scala est vide ou incomplet : il ne donne pas le nombre de ses notes."},
};

class BadScalaScale : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadScalaScale, IsRefusedWithOneMessage)
{
    ScalaScale scale;
    // A recognisable old value: a refused file must leave the caller's scale as it was, with
    // nothing half parsed.
    scale.Pitches = {7.0};
    std::string problem;
    EXPECT_FALSE(ParseScalaScale(GetParam().text, scale, problem));
    EXPECT_EQ(problem, GetParam().message);
    EXPECT_EQ(scale.Pitches, std::vector<double>{7.0});
}

INSTANTIATE_TEST_SUITE_P(Scala, BadScalaScale, ::testing::ValuesIn(kBadScales),
                         [](const auto& info) { return std::string(info.param.name); });

// The header fields fail one by one, then an entry of the map, counted from 1, so "y" in second
// place is key 2. "inf" may parse as a number but is no usable frequency, and six numbers are
// reported as incomplete before the missing one is missed.
const BadFile kBadMappings[] = {
    {"Empty", "", "Ce fichier de clavier Scala (.kbm) est incomplet : il lui manque ses sept premiers nombres."},
    {"SixNumbers", "0\n0\n127\n60\n69\n440.0\n",
     "Ce fichier de clavier Scala (.kbm) est incomplet : il lui manque ses sept premiers nombres."},
    {"SizeUnreadable", "douze\n0\n127\n60\n69\n440.0\n12\n", "Ce fichier de clavier Scala (.kbm) a une taille qui ne se lit pas."},
    {"KeyAbove127", "0\n0\n128\n60\n69\n440.0\n12\n", "Ce fichier de clavier Scala (.kbm) a une note (de 0 à 127) qui ne se lit pas."},
    {"KeyNegative", "0\n0\n127\n-60\n69\n440.0\n12\n", "Ce fichier de clavier Scala (.kbm) a une note (de 0 à 127) qui ne se lit pas."},
    {"FrequencyZero", "0\n0\n127\n60\n69\n0\n12\n", "Ce fichier de clavier Scala (.kbm) a une fréquence de référence qui ne se lit pas."},
    {"FrequencyWord", "0\n0\n127\n60\n69\nLA\n12\n", "Ce fichier de clavier Scala (.kbm) a une fréquence de référence qui ne se lit pas."},
    {"FrequencyInfinite", "0\n0\n127\n60\n69\ninf\n12\n", "Ce fichier de clavier Scala (.kbm) a une fréquence de référence qui ne se lit pas."},
    {"OctaveUnreadable", "0\n0\n127\n60\n69\n440\n-1\n", "Ce fichier de clavier Scala (.kbm) a un degré d'octave qui ne se lit pas."},
    {"MapEntryUnreadable", "2\n0\n127\n60\n69\n440\n7\n0\ny\n", "Ce fichier de clavier Scala (.kbm) a une touche 2 qui ne se lit pas."},
    {"Binary", std::string("0\n0\n\0", 5), "Ce fichier de clavier Scala (.kbm) ne contient pas que du texte."},
};

class BadMapping : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadMapping, IsRefusedWithOneMessage)
{
    KeyboardMapping mapping;
    std::string problem;
    EXPECT_FALSE(ParseKeyboardMapping(GetParam().text, mapping, problem));
    EXPECT_EQ(problem, GetParam().message);
    // The mapping still has its initial 440, so a rejected frequency such as 0 or "inf" was not
    // left in it.
    EXPECT_EQ(mapping.Frequency, 440.0);
}

INSTANTIATE_TEST_SUITE_P(Scala, BadMapping, ::testing::ValuesIn(kBadMappings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tonalux
