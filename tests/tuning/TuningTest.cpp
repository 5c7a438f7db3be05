#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "notes/NotePresenter.h"
#include "notes/NoteTables.h"
#include "tuning/Tuning.h"

namespace tonalux {
namespace {

// The frequency of note n (45 the LA at `reference`) moved by `cents`.
double Frequency(int n, double reference = 440.0, double cents = 0.0)
{
    return reference * std::pow(2.0, (n - 45) / 12.0 + cents / 1200.0);
}

// ---- Reference pitch ------------------------------------------------------

struct ReferenceCase {
    const char* name;
    double reference;
    double f;
    int note;
    double cents;
};
void PrintTo(const ReferenceCase& c, std::ostream* out) { *out << c.name; }

// Expected cents are 1200·log2 of the frequency over the note's pitch at that
// reference, worked out by hand to two places.
const ReferenceCase kReferenceCases[] = {
    {"Ref415_LaAt415", 415.0, 415.0, 45, 0.0},
    {"Ref415_440IsSibSharp", 415.0, 440.0, 46, 1.27},
    {"Ref415_830IsLa4", 415.0, 830.0, 57, 0.0},
    {"Ref440_440IsLa3", 440.0, 440.0, 45, 0.0},
    {"Ref440_446IsLaPlus23", 440.0, 446.0, 45, 23.45},
    {"Ref442_442IsLa3", 442.0, 442.0, 45, 0.0},
    {"Ref442_440IsLaMinus8", 442.0, 440.0, 45, -7.85},
    {"Ref442_221IsLa2", 442.0, 221.0, 33, 0.0},
    {"Ref442_262IsDo3Minus5", 442.0, 262.0, 36, -5.38},
    {"Ref466_466IsLa3", 466.0, 466.0, 45, 0.0},
    {"Ref466_440IsSolSharpPlus1", 466.0, 440.0, 44, 0.61},
};

class ReferenceTest : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceTest, NamesTheNoteAndItsCentsFromTheReference)
{
    const ReferenceCase& c = GetParam();
    Tuning tuning;
    tuning.Reference = c.reference;
    const TunedNote note = tuning.NoteOf(c.f);
    EXPECT_EQ(note.Sounding, c.note);
    EXPECT_EQ(note.Written, c.note);
    EXPECT_NEAR(note.Cents, c.cents, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Tuning, ReferenceTest, ::testing::ValuesIn(kReferenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Temperaments ---------------------------------------------------------

struct TemperamentCase {
    int temperament; // index in kTemperaments
    int tonic;
};
void PrintTo(const TemperamentCase& c, std::ostream* out)
{
    *out << kTemperaments[c.temperament].Key << " on " << NoteNames[c.tonic];
}

std::vector<TemperamentCase> EveryTemperamentAtTwoTonics()
{
    std::vector<TemperamentCase> cases;
    for (int t = 0; t < kTemperamentCount; ++t)
        for (int tonic : {0, 7})
            cases.push_back({t, tonic});
    return cases;
}

class TemperamentTest : public ::testing::TestWithParam<TemperamentCase> {
protected:
    // Note n's tempered pitch worked out from the published table directly:
    // the table counts from the tonic, and LA sits at the reference.
    static double TemperedPitch(const TemperamentCase& c, int n, double reference)
    {
        const PitchOffsets& table = kTemperaments[c.temperament].FromTonic;
        const double cents = table[((n % 12) - c.tonic + 12) % 12] - table[(9 - c.tonic + 12) % 12];
        return Frequency(n, reference, cents);
    }
    static Tuning TuningFor(const TemperamentCase& c, double reference)
    {
        Tuning tuning;
        tuning.Reference = reference;
        tuning.Offsets = LaidOn(kTemperaments[c.temperament].FromTonic, c.tonic);
        return tuning;
    }
};

TEST_P(TemperamentTest, EveryTemperedPitchReadsAsItsOwnNoteAtZeroCents)
{
    const TemperamentCase& c = GetParam();
    for (double reference : {440.0, 415.0}) {
        const Tuning tuning = TuningFor(c, reference);
        EXPECT_EQ(tuning.Offsets[9], 0.0) << "LA stays at the reference";
        for (int n = 36; n < 48; ++n) {
            const TunedNote note = tuning.NoteOf(TemperedPitch(c, n, reference));
            EXPECT_EQ(note.Sounding, n) << "note " << n << " at " << reference;
            EXPECT_NEAR(note.Cents, 0.0, 1e-6) << "note " << n << " at " << reference;
            EXPECT_EQ(DeviationText(note.Cents), "0 c");
        }
    }
}

TEST_P(TemperamentTest, BoundariesLieHalfwayBetweenNeighbouringTemperedNotes)
{
    const TemperamentCase& c = GetParam();
    const Tuning tuning = TuningFor(c, 440.0);
    for (int n = 35; n < 48; ++n) {
        const double low = TemperedPitch(c, n, 440.0);
        const double high = TemperedPitch(c, n + 1, 440.0);
        const double gap = 1200.0 * std::log2(high / low);
        const double middle = low * std::pow(2.0, gap / 2400.0);
        const TunedNote below = tuning.NoteOf(middle * std::pow(2.0, -0.01 / 1200.0));
        const TunedNote above = tuning.NoteOf(middle * std::pow(2.0, 0.01 / 1200.0));
        EXPECT_EQ(below.Sounding, n) << "just under the middle of " << n << " and " << n + 1;
        EXPECT_EQ(above.Sounding, n + 1) << "just over the middle of " << n << " and " << n + 1;
        EXPECT_NEAR(below.Cents, gap / 2.0, 0.02);
        EXPECT_NEAR(above.Cents, -gap / 2.0, 0.02);
    }
}

INSTANTIATE_TEST_SUITE_P(Tuning, TemperamentTest, ::testing::ValuesIn(EveryTemperamentAtTwoTonics()),
                         [](const auto& info) {
                             return std::string(kTemperaments[info.param.temperament].Key) + "_on_" +
                                 std::string(NoteNames[info.param.tonic]);
                         });

// Known pitches of each table, from the temperaments' definitions, against
// equal temperament at the same LA.
TEST(Temperaments, PlaceKnownIntervalsWhereTheirDefinitionsPutThem)
{
    const auto cents = [](const char* key, int tonic, int from, int to) {
        for (const Temperament& t : kTemperaments)
            if (t.Key == key) {
                const PitchOffsets o = LaidOn(t.FromTonic, tonic);
                return 100.0 * (to - from) + o[to % 12] - o[from % 12];
            }
        ADD_FAILURE() << key;
        return 0.0;
    };
    const double pureFifth = 1200.0 * std::log2(1.5);
    const double pureThird = 1200.0 * std::log2(1.25);
    EXPECT_NEAR(cents("pythagoricien", 0, 0, 7), pureFifth, 0.002);        // DO-SOL
    EXPECT_NEAR(cents("pythagoricien", 0, 8, 15), 678.495, 0.002);         // SOL#-MIb, the wolf
    EXPECT_NEAR(cents("mesotonique", 0, 0, 4), pureThird, 0.002);          // DO-MI pure
    EXPECT_NEAR(cents("mesotonique", 2, 2, 6), pureThird, 0.002);          // on RE: RE-FA#
    EXPECT_NEAR(cents("werckmeister3", 0, 4, 11), pureFifth, 0.002);       // MI-SI pure
    EXPECT_NEAR(cents("werckmeister3", 0, 0, 7), pureFifth - 5.865, 0.002); // DO-SOL narrowed by PC/4
    EXPECT_NEAR(cents("kirnberger3", 0, 0, 4), pureThird, 0.002);          // DO-MI pure
    EXPECT_NEAR(cents("vallotti", 0, 10, 17), pureFifth, 0.002);           // SIb-FA pure
    EXPECT_NEAR(cents("young", 0, 5, 12), pureFifth, 0.002);               // FA-DO pure
    EXPECT_NEAR(cents("young", 0, 0, 7), pureFifth - 3.910, 0.002);        // DO-SOL narrowed by PC/6
    EXPECT_NEAR(cents("juste", 0, 0, 4), pureThird, 0.002);                // 5/4
    EXPECT_NEAR(cents("juste", 0, 2, 9), 1200.0 * std::log2(40.0 / 27.0), 0.002); // RE-LA, 40/27
    EXPECT_NEAR(cents("juste", 9, 9, 13), pureThird, 0.002);               // laid on LA: LA-DO#
}

// ---- Transposition --------------------------------------------------------

struct TranspositionCase {
    const char* name;
    int semitones;
    int sounding;
    int written; // may lie outside 0..83
};
void PrintTo(const TranspositionCase& c, std::ostream* out) { *out << c.name; }

const TranspositionCase kTranspositionCases[] = {
    {"Ut_La3", 0, 45, 45},
    {"SiB_SiB3IsDo4", 2, 46, 48},
    {"SiB_Do0IsRe0", 2, 0, 2},
    {"SiB_Si6IsPushedOut", 2, 83, 85},
    {"La_La3IsDo4", 3, 45, 48},
    {"Sol_Sol3IsDo4", 5, 43, 48},
    {"Fa_Fa3IsDo4", 7, 41, 48},
    {"MiB_MiB3IsDo4", 9, 39, 48},
    {"MiB_Sol6IsPushedOut", 9, 79, 88},
    {"Octave_Do3IsDo4", 12, 36, 48},
    {"Octave_Do6IsPushedOut", 12, 72, 84},
    {"SiBOctave_SiB2IsDo4", 14, 34, 48},
    {"MiBOctave_MiB2IsDo4", 21, 27, 48},
    {"MiBOctave_Fa5IsPushedOut", 21, 65, 86},
    {"Re_Re4IsDo4", -2, 50, 48},
    {"Re_Do0IsPushedOut", -2, 0, -2},
    {"MiBAigu_MiB4IsDo4", -3, 51, 48},
    {"MiBAigu_RE0IsPushedOut", -3, 2, -1},
};

class TranspositionTest : public ::testing::TestWithParam<TranspositionCase> {};

TEST_P(TranspositionTest, WritesTheSoundingNotePlusTheInstrumentsInterval)
{
    const TranspositionCase& c = GetParam();
    Tuning tuning;
    tuning.Transposition = c.semitones;
    // A little sharp: the deviation is the sounding note's, untouched.
    const TunedNote note = tuning.NoteOf(Frequency(c.sounding, 440.0, 12.0));
    EXPECT_EQ(note.Sounding, c.sounding);
    EXPECT_EQ(note.Written, c.written);
    EXPECT_NEAR(note.Cents, 12.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Tuning, TranspositionTest, ::testing::ValuesIn(kTranspositionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Transpositions, OfferEachInstrumentsIntervalOnce)
{
    std::vector<int> semitones;
    for (const Transposition& t : kTranspositions)
        semitones.push_back(t.Semitones);
    EXPECT_EQ(semitones, (std::vector<int>{0, 2, 3, 5, 7, 9, 12, 14, 21, -2, -3}));
    EXPECT_EQ(kTranspositions[0].Caption, "UT");
}

// What the presenter shows for a transposed note: the written note's text,
// head, key and colour; the sounding note's cents; and a written note pushed
// out of range shown as no note at all.
struct Shown : NoteViews {
    std::string text, deviation;
    int key = -1;
    Colour keyColour{};
    bool head = false;
    bool gauge = false;
    double gaugeCents = 0.0;
    void SetNoteText(std::string_view t) override { text = t; }
    void SetDeviationText(std::string_view t) override { deviation = t; }
    void ShowGauge(double cents, Colour) override
    {
        gauge = true;
        gaugeCents = cents;
    }
    void HideGauge() override { gauge = false; }
    void ShowNoteHead(int, int, std::string_view) override { head = true; }
    void SetNoteHeadColour(Colour) override {}
    void HideNoteHead() override { head = false; }
    void RestoreKey(int) override { key = -1; }
    void RememberKey(int) override {}
    void PaintKey(int k, Colour c) override
    {
        key = k;
        keyColour = c;
    }
    bool FullScreenActive() const override { return false; }
    void SetFullScreenColour(Colour) override {}
};

TEST(TransposedNotes, ShowTheWrittenNoteWithTheSoundingNotesCents)
{
    PanelSettings panel;
    Shown views;
    Tuning tuning;
    NotePresenter presenter(panel, views, tuning);

    tuning.Transposition = 2;
    presenter.ShowNote(Frequency(46, 440.0, -20.0)); // SIb 3 sounding, 20 cents flat
    EXPECT_EQ(views.text, "DO  4");
    EXPECT_EQ(views.deviation, "-20 c");
    // The gauge shows the same deviation, unrounded: the sounding note's.
    EXPECT_TRUE(views.gauge);
    EXPECT_NEAR(views.gaugeCents, -20.0, 1e-9);
    EXPECT_EQ(views.key, 48);
    EXPECT_EQ(views.keyColour, NoteColour[0]);
    EXPECT_TRUE(views.head);

    presenter.ShowNote(Frequency(83)); // SI 6 would be written DO# 7
    EXPECT_EQ(views.text, std::string(kNoNoteText));
    EXPECT_EQ(views.deviation, "");
    EXPECT_EQ(views.key, -1);
    EXPECT_FALSE(views.head);
    EXPECT_FALSE(views.gauge);

    tuning.Transposition = -2; // the tuning is read on every frame
    presenter.ShowNote(Frequency(0));
    EXPECT_EQ(views.text, std::string(kNoNoteText));
    presenter.ShowNote(Frequency(2));
    EXPECT_EQ(views.text, "DO  0");
}

// ---- The default reads as the note mapping always has ---------------------

TEST(DefaultTuning, ReadsEveryFrequencyBitForBitAsTheNoteMapping)
{
    const Tuning concert;
    // Equal temperament laid on any tonic is still the default.
    for (int tonic = 0; tonic < 12; ++tonic) {
        Tuning onTonic;
        onTonic.Offsets = LaidOn(kTemperaments[0].FromTonic, tonic);
        ASSERT_EQ(onTonic, concert) << "tonic " << tonic;
    }
    PanelSettings panel;
    Shown views;
    NotePresenter presenter(panel, views);
    int compared = 0;
    // 20 Hz to 5 kHz in steps of a seventh of a cent, so every boundary and
    // many points between are met, plus the exact halfway points.
    std::vector<double> sweep;
    for (double f = 20.0; f <= 5000.0; f *= std::pow(2.0, 1.0 / 8400.0))
        sweep.push_back(f);
    for (int n = -12; n < 96; ++n)
        sweep.push_back(Frequency(n, 440.0, 50.0));
    for (const double f : sweep) {
        const TunedNote note = concert.NoteOf(f);
        const int a = NoteNumberOf(f);
        const double cents = CentsFrom(f, a);
        ASSERT_EQ(note.Sounding, a) << f;
        ASSERT_EQ(note.Written, a) << f;
        ASSERT_EQ(std::memcmp(&note.Cents, &cents, sizeof cents), 0) << f << ": " << note.Cents << " vs " << cents;
        if (compared++ % 16 == 0 && IsShownNote(a)) {
            presenter.ShowNote(f);
            ASSERT_EQ(views.text, NoteText(a)) << f;
            ASSERT_EQ(views.deviation, DeviationText(cents)) << f;
            ASSERT_EQ(views.key, a) << f;
            ASSERT_EQ(views.keyColour, NoteColour[PitchClass(a)]) << f;
        }
    }
    EXPECT_GT(compared, 60000);
}

TEST(DefaultTuning, FrequenciesWithoutANoteGiveNoNote)
{
    Tuning tuning;
    tuning.Offsets = LaidOn(kTemperaments[2].FromTonic, 3);
    tuning.Transposition = 2;
    for (double f : {0.0, -1.0, std::nan(""), double(INFINITY), -double(INFINITY)}) {
        const TunedNote note = tuning.NoteOf(f);
        EXPECT_EQ(note.Sounding, kNoNote);
        EXPECT_EQ(note.Written, kNoNote);
    }
    // The far ends of the double range give no note that could be shown,
    // even the smallest, whose ratio to the reference is no longer a number
    // above zero.
    EXPECT_LT(tuning.NoteOf(1e-300).Written, 0);
    EXPECT_FALSE(IsShownNote(tuning.NoteOf(5e-324).Written));
    EXPECT_GT(tuning.NoteOf(1.7e308).Written, 83);
}

} // namespace
} // namespace tonalux
