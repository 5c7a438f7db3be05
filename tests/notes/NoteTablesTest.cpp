#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "notes/NoteTables.h"

namespace tonalux {
namespace {

struct NoteCase {
    double f;
    int number;
    const char* text;
    Colour colour;
};

// One frequency per pitch class, across the whole range, with its note.
TEST(NoteNumberOf, MapsFrequenciesToNotesTextsAndColours)
{
    const NoteCase cases[] = {
        {32.70, 0, "DO  0", {0, 255, 128}},      // lowest note
        {69.30, 13, "DO#  1", {0, 255, 255}},
        {146.83, 26, "RE  2", {0, 128, 255}},
        {311.13, 39, "MIb  3", {0, 0, 255}},
        {164.81, 28, "MI  2", {128, 0, 255}},
        {698.46, 53, "FA  4", {255, 0, 255}},
        {369.99, 42, "FA#  3", {255, 0, 128}},
        {98.00, 19, "SOL  1", {255, 0, 0}},
        {415.30, 44, "SOL#  3", {255, 128, 0}},
        {440.0, 45, "LA  3", {255, 255, 0}},
        {442.0, 45, "LA  3", {255, 255, 0}},   // a slightly sharp LA is still LA
        {932.33, 58, "SIb  4", {128, 255, 0}},
        {277.18, 37, "DO#  3", {0, 255, 255}},
        {261.63, 36, "DO  3", {0, 255, 128}},
        {3951.0, 83, "SI  6", {0, 255, 0}},     // highest note
    };
    for (const NoteCase& c : cases) {
        SCOPED_TRACE(c.f);
        const int a = NoteNumberOf(c.f);
        ASSERT_EQ(a, c.number);
        ASSERT_TRUE(IsShownNote(a));
        EXPECT_EQ(NoteText(a), c.text);
        EXPECT_EQ(NoteColour[PitchClass(a)], c.colour);
    }
}

TEST(NoteNumberOf, JustOutsideTheRangeIsNotShown)
{
    EXPECT_EQ(NoteNumberOf(4200.0), 84);
    EXPECT_EQ(NoteNumberOf(30.0), -1); // below DO 0, not a negative pitch class
    EXPECT_FALSE(IsShownNote(84));
    EXPECT_FALSE(IsShownNote(-1));
    // The edges of the range sit half a semitone beyond notes 0 and 83.
    EXPECT_EQ(NoteNumberOf(32.70 * std::pow(2.0, -0.45 / 12)), 0);
    EXPECT_EQ(NoteNumberOf(32.70 * std::pow(2.0, -0.55 / 12)), -1);
    EXPECT_EQ(NoteNumberOf(3951.07 * std::pow(2.0, 0.45 / 12)), 83);
    EXPECT_EQ(NoteNumberOf(3951.07 * std::pow(2.0, 0.55 / 12)), 84);
}

// F is zero before the first estimate, and negative after a negative
// correction; none of these has a logarithm.
TEST(NoteNumberOf, FrequenciesWithoutANoteGiveNoNoteSafely)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (const double f : {0.0, -0.0, -440.0, -inf, inf, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(NoteNumberOf(f), kNoNote);
    }
    // The extremes of positive doubles still have a note number, far out.
    EXPECT_GT(NoteNumberOf(std::numeric_limits<double>::max()), 12000);
    EXPECT_LT(NoteNumberOf(std::numeric_limits<double>::denorm_min()), -12000);
    EXPECT_FALSE(IsShownNote(NoteNumberOf(1e-300)));
}

// F at `cents` from note `a`'s equal-tempered pitch.
double Detuned(int a, double cents) { return 440.0 * std::pow(2.0, (a - 45) / 12.0 + cents / 1200.0); }

struct DeviationCase {
    const char* what;
    double f;
    const char* note; // "---": no note, and the deviation readout is empty
    const char* deviation;
};

// What the note and deviation readouts show for one F: the deviation is
// measured from the note shown, so where the note changes the sign flips.
TEST(DeviationText, FollowsTheNoteShownForTheSameFrequency)
{
    const DeviationCase cases[] = {
        {"on LA 3", 440.0, "LA  3", "0 c"},
        {"one cent sharp", Detuned(45, 1.0), "LA  3", "+1 c"},
        {"one cent flat", Detuned(45, -1.0), "LA  3", "-1 c"},
        {"a held tone a little sharp", 446.0, "LA  3", "+23 c"},
        {"under half a cent flat", Detuned(45, -0.4), "LA  3", "0 c"},
        {"half a cent sharp, away from zero", Detuned(45, 0.5000001), "LA  3", "+1 c"},
        {"half a cent flat, away from zero", Detuned(45, -0.5000001), "LA  3", "-1 c"},
        {"49.6 cents sharp", Detuned(45, 49.6), "LA  3", "+50 c"},
        {"50.4 cents sharp: the next note, flat", Detuned(45, 50.4), "SIb  3", "-50 c"},
        {"49.6 cents flat", Detuned(45, -49.6), "LA  3", "-50 c"},
        {"50.4 cents flat: the note below, sharp", Detuned(45, -50.4), "SOL#  3", "+50 c"},
        {"a quarter-tone sharp of SOL# is 25 flat of LA", Detuned(44, 75.0), "LA  3", "-25 c"},
        {"lowest note", Detuned(0, 0.0), "DO  0", "0 c"},
        {"lowest note, 49.6 flat", Detuned(0, -49.6), "DO  0", "-50 c"},
        {"lowest note, 32.70 Hz", 32.70, "DO  0", "0 c"},
        {"highest note", Detuned(83, 0.0), "SI  6", "0 c"},
        {"highest note, 49.6 sharp", Detuned(83, 49.6), "SI  6", "+50 c"},
        {"highest note, 3951 Hz", 3951.0, "SI  6", "0 c"},
        {"above the keyboard", Detuned(83, 50.4), "---", ""},
        {"below the keyboard", Detuned(0, -50.4), "---", ""},
        {"4200 Hz", 4200.0, "---", ""},
        {"no estimate yet", 0.0, "---", ""},
    };
    for (const DeviationCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int a = NoteNumberOf(c.f);
        if (!IsShownNote(a)) {
            EXPECT_STREQ(c.note, "---") << "note " << a;
            continue;
        }
        EXPECT_EQ(NoteText(a), c.note);
        const double cents = CentsFrom(c.f, a);
        EXPECT_LE(std::abs(cents), 50.0) << cents;
        EXPECT_EQ(DeviationText(cents), c.deviation) << cents;
    }
}

TEST(DeviationText, RoundsHalvesAwayFromZeroAndNeverShowsMinusZero)
{
    const std::pair<double, const char*> cases[] = {
        {0.0, "0 c"},     {-0.0, "0 c"},    {0.49, "0 c"},    {-0.49, "0 c"},   {0.5, "+1 c"},
        {-0.5, "-1 c"},   {1.5, "+2 c"},    {-2.5, "-3 c"},   {12.0, "+12 c"},  {-3.0, "-3 c"},
        {49.5, "+50 c"},  {-49.5, "-50 c"}, {50.0, "+50 c"},  {-50.0, "-50 c"},
    };
    for (const auto& [cents, text] : cases)
        EXPECT_EQ(DeviationText(cents), text) << cents;
}

// Where F sits exactly between two notes, the note shown and its deviation
// still agree: the deviation is half a semitone, never beyond.
TEST(DeviationText, StaysWithinHalfASemitoneOfTheNoteShown)
{
    for (int a = 0; a < kNoteCount; ++a)
        for (const double cents : {-50.0, -49.999, 49.999, 50.0}) {
            const double f = Detuned(a, cents);
            const int shown = NoteNumberOf(f);
            const double deviation = CentsFrom(f, shown);
            ASSERT_LE(std::abs(deviation), 50.0) << a << " " << cents;
            ASSERT_NEAR(deviation + 100.0 * (shown - a), cents, 1e-6) << a << " " << cents;
        }
}

} // namespace
} // namespace tonalux
