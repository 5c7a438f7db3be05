#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

} // namespace
} // namespace tonalux
