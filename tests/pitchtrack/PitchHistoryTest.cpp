#include <gtest/gtest.h>

#include "pitchtrack/PitchHistory.h"

namespace tonalux {
namespace {

PitchPoint At(double time, float hz) { return {time, hz, hz > 0.0f ? 0.95f : 0.0f, -20.0f}; }

// Six minutes kept at a hundred points a second: after six and a half, the
// oldest kept is six minutes back, in order, and the search by time finds
// the first point at or after a time.
TEST(PitchHistory, KeepsTheLastMinutesInOrder)
{
    PitchHistory history;
    history.Reserve(360.0, 100.0, false);
    history.Segmenter().Start(100.0, Tuning{});
    const int points = 390 * 100;
    for (int i = 0; i < points; ++i)
        history.Point(At(i / 100.0, 440.0f));
    ASSERT_EQ(history.Size(), 36001u);
    EXPECT_EQ(history.Added(), static_cast<std::uint64_t>(points));
    EXPECT_NEAR(history.At(history.Size() - 1).time - history.At(0).time, 360.0, 1e-9);
    for (std::size_t i = 1; i < history.Size(); ++i)
        ASSERT_LT(history.At(i - 1).time, history.At(i).time);
    const std::size_t found = history.FirstAtOrAfter(100.005);
    EXPECT_NEAR(history.At(found).time, 100.01, 1e-9);
    EXPECT_NEAR(history.At(found - 1).time, 100.0, 1e-9);
    EXPECT_EQ(history.FirstAtOrAfter(1e9), history.Size());
    EXPECT_EQ(history.FirstAtOrAfter(-1.0), 0u);
    // Without room for them, no spectrum columns.
    EXPECT_EQ(history.ColumnAt(0), nullptr);
}

// The held notes found on the way are kept, and the one held now is known.
TEST(PitchHistory, KeepsTheHeldNotes)
{
    PitchHistory history;
    history.Reserve(60.0, 100.0);
    history.Segmenter().Start(100.0, Tuning{});
    double t = 0.0;
    for (const float hz : {440.0f, 0.0f, 523.25f, 0.0f, 659.26f}) {
        for (int i = 0; i < 60; ++i, t += 0.01)
            history.Point(At(t, hz));
    }
    ASSERT_EQ(history.NoteCount(), 2u);
    EXPECT_EQ(history.NoteAt(0).note, 45);
    EXPECT_EQ(history.NoteAt(1).note, 48);
    int note = -1;
    double start = 0.0;
    ASSERT_TRUE(history.Segmenter().CurrentStart(note, start));
    EXPECT_EQ(note, 52);
    history.EndNotes();
    ASSERT_EQ(history.NoteCount(), 3u);
    EXPECT_FALSE(history.Segmenter().CurrentStart(note, start));
}

} // namespace
} // namespace tonalux
