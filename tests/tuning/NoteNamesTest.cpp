/*
 * Checks the conversion between note numbers and written names in three notations, and the choice
 * of a notation from a stored setting or a language. Numbers count semitones from DO 0, which the
 * letters call C1, so 45 is LA 3 or A4. One test holds the writer to a fixed table, the next feeds
 * the writer's output to the reader over a range wider than the keyboard, and a third gives the
 * reader other spellings and text to refuse. The last sets an empty settings object step by step,
 * so its checks depend on their order.
 */
#include <gtest/gtest.h>

#include "files/AddedSettings.h"
#include "tuning/NoteNames.h"

namespace tonalux {
namespace {

constexpr Notation kAll[] = {Notation::Solfege, Notation::Letters, Notation::German};

// The spacing counts: solfege puts two spaces before the octave, the others none. The solfege
// octave is one lower, so note 12 is "DO  1" but "C2".
struct NamedNote {
    int note;
    const char* solfege;
    const char* letters;
    const char* german;
};

// A sweep over the range: each pitch class once, the octave's edges, LA 3
// and its neighbours, both ends.
constexpr NamedNote kNamed[] = {
    {0, "DO  0", "C1", "C1"},        {1, "DO#  0", "C#1", "Cis1"},    {2, "RE  0", "D1", "D1"},
    {3, "MIb  0", "Eb1", "Es1"},     {4, "MI  0", "E1", "E1"},        {5, "FA  0", "F1", "F1"},
    {6, "FA#  0", "F#1", "Fis1"},    {7, "SOL  0", "G1", "G1"},       {8, "SOL#  0", "G#1", "Gis1"},
    {9, "LA  0", "A1", "A1"},        {10, "SIb  0", "Bb1", "B1"},     {11, "SI  0", "B1", "H1"},
    {12, "DO  1", "C2", "C2"},       {44, "SOL#  3", "G#4", "Gis4"},  {45, "LA  3", "A4", "A4"},
    {46, "SIb  3", "Bb4", "B4"},     {47, "SI  3", "B4", "H4"},       {48, "DO  4", "C5", "C5"},
    {49, "DO#  4", "C#5", "Cis5"},   {51, "MIb  4", "Eb5", "Es5"},    {70, "SIb  5", "Bb6", "B6"},
    {82, "SIb  6", "Bb7", "B7"},     {83, "SI  6", "B7", "H7"},
};

TEST(NoteNamesTest, NamesASweepOfNotesInEachNotation)
{
    for (const NamedNote& n : kNamed) {
        EXPECT_EQ(NoteName(n.note, Notation::Solfege), n.solfege) << n.note;
        EXPECT_EQ(NoteName(n.note, Notation::Letters), n.letters) << n.note;
        EXPECT_EQ(NoteName(n.note, Notation::German), n.german) << n.note;
    }
    // Without an octave, B alone is ambiguous: it is pitch class 10 in German, where 11 is H, but
    // 11 in letters.
    EXPECT_EQ(PitchClassName(10, Notation::Solfege), "SIb");
    EXPECT_EQ(PitchClassName(10, Notation::Letters), "Bb");
    EXPECT_EQ(PitchClassName(10, Notation::German), "B");
    EXPECT_EQ(PitchClassName(11, Notation::German), "H");
    EXPECT_EQ(PitchClassName(3, Notation::German), "Es");
}

TEST(NoteNamesTest, EveryNameReadsBackAsItsNoteInItsNotation)
{
    // Below 0 the octave must round down, not toward zero: -1 is pitch class 11 of octave -1,
    // hence "SI  -1", and letters add one to give "B0".
    EXPECT_EQ(NoteName(-1, Notation::Solfege), "SI  -1");
    EXPECT_EQ(NoteName(-1, Notation::Letters), "B0");
    EXPECT_EQ(NoteName(-2, Notation::German), "B0");
    EXPECT_EQ(NoteName(-12, Notation::Letters), "C0");
    // Notes -40 to 109 cover solfege octaves -4 to 9, so signs and the two-digit letter octave of
    // "C#10" (109) are read back too. The reader must get the writer's notation, since a German
    // "B" is 10 and a letter "B" is 11.
    for (const Notation notation : kAll)
        for (int a = -40; a < 110; ++a)
            EXPECT_EQ(ReadNoteName(NoteName(a, notation), notation), a)
                << NoteName(a, notation) << " in " << NotationKey(notation);
}

struct ReadCase {
    const char* text;
    Notation notation;
    int note; // -100: not a note
};

TEST(NoteNamesTest, ReadsNamesOfEveryNotationAndRefusesTheRest)
{
    // A letter name gives 12 * (octave - 1) + pitch class, so B4 is 36 + 11 = 47, or 46 in German.
    // The accidental is added last: SI# 2 is 35 + 1 = 36, which is DO 3. "SI 98" is accepted
    // because its letter name is B99, while "do99" would need C100.
    const ReadCase cases[] = {
        // Any notation is read whatever the one in use; B alone is decided by it.
        {"LA  3", Notation::Letters, 45}, {"la3", Notation::German, 45},    {" LA 3 ", Notation::Solfege, 45},
        {"A4", Notation::Solfege, 45},    {"a4", Notation::German, 45},     {"B4", Notation::Letters, 47},
        {"B4", Notation::German, 46},     {"B4", Notation::Solfege, 47},    {"H4", Notation::Letters, 47},
        {"Bb4", Notation::German, 46},    {"B\u266d4", Notation::Letters, 46}, {"C\u266f5", Notation::Letters, 49},
        {"Cis5", Notation::Letters, 49},  {"Es4", Notation::Letters, 39},   {"As4", Notation::Letters, 44},
        {"Fis 3", Notation::German, 30},  {"SIb 3", Notation::Letters, 46}, {"sib3", Notation::Solfege, 46},
        {"RÉ 3", Notation::Solfege, 38},  {"Ré3", Notation::Solfege, 38},   {"UT 4", Notation::Solfege, 48},
        {"SOL#  3", Notation::Solfege, 44}, {"Eb5", Notation::Letters, 51}, {"C1", Notation::Letters, 0},
        {"SI  6", Notation::Solfege, 83}, {"B7", Notation::Letters, 83},
        // Off the keyboard: a bass's low B, signed octaves.
        {"SI -1", Notation::Solfege, -1}, {"B0", Notation::Letters, -1}, {"H0", Notation::German, -1},
        {"C0", Notation::Letters, -12},   {"C8", Notation::Letters, 84},    {"LA 7", Notation::Solfege, 93},
        {"A-1", Notation::Letters, -15},  {"LA +3", Notation::Solfege, 45},
        // The accidental moves the note, not the octave.
        {"SI# 2", Notation::Solfege, 36}, {"Cb5", Notation::Letters, 47},   {"Ces5", Notation::German, 47},
        {"His3", Notation::German, 36}, {"E#4", Notation::Letters, 41},
        // Not notes.
        {"", Notation::Letters, -100},    {"A", Notation::Letters, -100},   {"X4", Notation::Letters, -100},
        {"LA", Notation::Solfege, -100},  {"A4x", Notation::Letters, -100}, {"A 4 4", Notation::Letters, -100},
        {"A100", Notation::Letters, -100}, {"LA#b 3", Notation::Solfege, -100}, {"DOG 3", Notation::Solfege, -100},
        {"73.42", Notation::Letters, -100}, {"LA 3 Hz", Notation::Solfege, -100},
        // Octaves whose name another notation could not write back.
        {"do99", Notation::Letters, -100}, {"C-99", Notation::Letters, -100}, {"SI 98", Notation::Solfege, 1187},
    };
    for (const ReadCase& c : cases) {
        // The reader returns an optional; -100 stands in for an empty one so that refusals and
        // notes share a comparison.
        const auto note = ReadNoteName(c.text, c.notation);
        EXPECT_EQ(note.value_or(-100), c.note) << "\"" << c.text << "\" in " << NotationKey(c.notation);
    }
}

TEST(NoteNamesTest, NotationFollowsTheSettingElseTheLanguage)
{
    EXPECT_EQ(DefaultNotation("fr"), Notation::Solfege);
    EXPECT_EQ(DefaultNotation("es"), Notation::Solfege);
    EXPECT_EQ(DefaultNotation("it"), Notation::Solfege);
    EXPECT_EQ(DefaultNotation("en"), Notation::Letters);
    EXPECT_EQ(DefaultNotation("de"), Notation::German);

    AddedSettings added;
    // With nothing set, the language decides. From here on each value replaces the last, and the
    // language passed differs from the notation set, so a setting that was ignored would show.
    EXPECT_EQ(ChooseNotation(added, "en"), Notation::Letters);
    added.Set(kNotationSetting, "solfege");
    EXPECT_EQ(ChooseNotation(added, "en"), Notation::Solfege);
    added.Set(kNotationSetting, "allemand");
    EXPECT_EQ(ChooseNotation(added, "fr"), Notation::German);
    added.Set(kNotationSetting, "lettres");
    EXPECT_EQ(ChooseNotation(added, "de"), Notation::Letters);
    // Stored words must match exactly, case and spaces included. With "de" as the language,
    // accepting "Lettres" or "letters" by mistake would give Letters instead of the German
    // fallback.
    for (const char* bad : {"", "Lettres", "letters", "german", " solfege"}) {
        added.Set(kNotationSetting, bad);
        EXPECT_EQ(ChooseNotation(added, "de"), Notation::German) << bad;
    }
}

} // namespace
} // namespace tonalux
