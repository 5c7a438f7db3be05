// The built-in instruments against their published frequencies, and the
// note spelling the instrument files are read in.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tuning/Instruments.h"
#include "tuning/StringDetector.h"

namespace tonalux {
namespace {

struct PresetCase {
    const char* key;
    // From string 1 (the highest) on, in hertz at LA = 440 Hz, as tuning
    // charts print them (two decimals).
    std::vector<double> hertz;
    std::vector<const char*> names;
};
void PrintTo(const PresetCase& c, std::ostream* out) { *out << c.key; }

const PresetCase kPresets[] = {
    {"guitare", {329.63, 246.94, 196.00, 146.83, 110.00, 82.41}, {"MI  3", "SI  2", "SOL  2", "RE  2", "LA  1", "MI  1"}},
    {"guitare_demi_ton", {311.13, 233.08, 185.00, 138.59, 103.83, 77.78},
     {"MIb  3", "SIb  2", "FA#  2", "DO#  2", "SOL#  1", "MIb  1"}},
    {"guitare_drop_d", {329.63, 246.94, 196.00, 146.83, 110.00, 73.42}, {"MI  3", "SI  2", "SOL  2", "RE  2", "LA  1", "RE  1"}},
    {"guitare_dadgad", {293.66, 220.00, 196.00, 146.83, 110.00, 73.42}, {"RE  3", "LA  2", "SOL  2", "RE  2", "LA  1", "RE  1"}},
    {"guitare_open_g", {293.66, 246.94, 196.00, 146.83, 98.00, 73.42}, {"RE  3", "SI  2", "SOL  2", "RE  2", "SOL  1", "RE  1"}},
    {"guitare_open_d", {293.66, 220.00, 185.00, 146.83, 110.00, 73.42}, {"RE  3", "LA  2", "FA#  2", "RE  2", "LA  1", "RE  1"}},
    {"guitare7", {329.63, 246.94, 196.00, 146.83, 110.00, 82.41, 61.74},
     {"MI  3", "SI  2", "SOL  2", "RE  2", "LA  1", "MI  1", "SI  0"}},
    {"basse4", {98.00, 73.42, 55.00, 41.20}, {"SOL  1", "RE  1", "LA  0", "MI  0"}},
    {"basse5", {98.00, 73.42, 55.00, 41.20, 30.87}, {"SOL  1", "RE  1", "LA  0", "MI  0", "SI  -1"}},
    {"ukulele", {440.00, 329.63, 261.63, 392.00}, {"LA  3", "MI  3", "DO  3", "SOL  3"}},
    {"ukulele_grave", {440.00, 329.63, 261.63, 196.00}, {"LA  3", "MI  3", "DO  3", "SOL  2"}},
    {"violon", {659.26, 440.00, 293.66, 196.00}, {"MI  4", "LA  3", "RE  3", "SOL  2"}},
    {"alto", {440.00, 293.66, 196.00, 130.81}, {"LA  3", "RE  3", "SOL  2", "DO  2"}},
    {"violoncelle", {220.00, 146.83, 98.00, 65.41}, {"LA  2", "RE  2", "SOL  1", "DO  1"}},
    {"contrebasse", {98.00, 73.42, 55.00, 41.20}, {"SOL  1", "RE  1", "LA  0", "MI  0"}},
    {"mandoline", {659.26, 440.00, 293.66, 196.00}, {"MI  4", "LA  3", "RE  3", "SOL  2"}},
    // The short fifth string is the highest note but string 5.
    {"banjo", {293.66, 246.94, 196.00, 146.83, 392.00}, {"RE  3", "SI  2", "SOL  2", "RE  2", "SOL  3"}},
};

class PresetTest : public testing::TestWithParam<PresetCase> {};

TEST_P(PresetTest, StringsSoundAtTheirPublishedFrequencies)
{
    const PresetCase& c = GetParam();
    const auto index = PresetIndex(c.key);
    ASSERT_TRUE(index.has_value());
    const Instrument instrument = FromPreset(kInstrumentPresets[*index]);
    ASSERT_EQ(instrument.Count, static_cast<int>(c.hertz.size()));
    const Tuning concert;
    for (int k = 0; k < instrument.Count; ++k) {
        SCOPED_TRACE("string " + std::to_string(k + 1));
        EXPECT_NEAR(StringPitch(instrument.Strings[k], concert), c.hertz[k], 0.005);
        EXPECT_EQ(AnyNoteText(instrument.Strings[k].Note), c.names[k]);
    }
}

INSTANTIATE_TEST_SUITE_P(Instruments, PresetTest, testing::ValuesIn(kPresets),
                         [](const auto& info) { return std::string(info.param.key); });

TEST(PresetTableTest, ChromaticFirstWithNoStringsAndEveryKeyOnce)
{
    EXPECT_EQ(kInstrumentPresets[0].Key, "chromatique");
    EXPECT_EQ(FromPreset(kInstrumentPresets[0]).Count, 0);
    EXPECT_EQ(FromPreset(kInstrumentPresets[PresetIndex("piano").value()]).Count, 0) << "piano mode reads its keys";
    EXPECT_EQ(std::size(kPresets) + 2, kInstrumentPresets.size()) << "every string instrument has its published case";
    for (int k = 0; k < kPresetCount; ++k)
        EXPECT_EQ(PresetIndex(kInstrumentPresets[k].Key), k) << kInstrumentPresets[k].Key;
    EXPECT_FALSE(PresetIndex("fichier").has_value());
    EXPECT_FALSE(PresetIndex("").has_value());
}

// A string's pitch follows the reference and the temperament; the
// transposition names notes, it does not move sounding strings; a string
// given in hertz stays put.
TEST(StringPitchTest, FollowsReferenceAndTemperamentNotTransposition)
{
    Tuning tuning;
    tuning.Reference = 442.0;
    EXPECT_NEAR(StringPitch({45, 0.0}, tuning), 442.0, 1e-9);
    EXPECT_NEAR(StringPitch({16, 0.0}, tuning), 82.7815, 1e-4); // 442 · 2^(-29/12)
    tuning.Transposition = 12;
    EXPECT_NEAR(StringPitch({16, 0.0}, tuning), 82.7815, 1e-4);
    tuning.Offsets[4] = -13.686; // MI of the quarter-comma meantone on DO
    EXPECT_NEAR(StringPitch({16, 0.0}, tuning), 82.7815 * std::exp2(-13.686 / 1200.0), 1e-4);
    EXPECT_EQ(StringPitch({16, 81.0}, tuning), 81.0);
}

struct SpellingCase {
    const char* text;
    std::optional<int> note;
};
void PrintTo(const SpellingCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

const SpellingCase kSpellings[] = {
    {"LA 3", 45},     {"LA  3", 45},   {"la3", 45},       {"RE 1", 14},      {"FA# 2", 30},  {"SIb2", 34},
    {"SIB 2", 34},    {"sib 2", 34},   {"SOL# 1", 20},    {"MIb 1", 15},     {"DO 0", 0},    {"SI -1", -1},
    {"SI  -1", -1},   {"DOb 3", 35},   {"SI# 2", 36},     {"ré 3", 38},      {"RÉ 3", 38},   {" \tMI 4 ", 52},
    {"LA +3", 45},    {"LA", {}},      {"LA 3 Hz", {}},   {"LA#b 3", {}},    {"H 3", {}},    {"73.42", {}},
    {"", {}},         {"LA 100", {}},  {"DOG 3", {}},     {"LA 3.5", {}},    {"LA -", {}},   {"LA 3 4", {}},
};

class SpellingTest : public testing::TestWithParam<SpellingCase> {};

TEST_P(SpellingTest, ReadsTheReadoutsSpelling)
{
    EXPECT_EQ(ReadNoteName(GetParam().text), GetParam().note);
}

INSTANTIATE_TEST_SUITE_P(Notes, SpellingTest, testing::ValuesIn(kSpellings));

TEST(AnyNoteTextTest, NamesNotesOnAndOffTheKeyboard)
{
    EXPECT_EQ(AnyNoteText(45), "LA  3");
    EXPECT_EQ(AnyNoteText(0), "DO  0");
    EXPECT_EQ(AnyNoteText(-1), "SI  -1");
    EXPECT_EQ(AnyNoteText(-12), "DO  -1");
    EXPECT_EQ(AnyNoteText(-13), "SI  -2");
    EXPECT_EQ(AnyNoteText(85), "DO#  7");
    for (int n = -30; n < 100; ++n)
        EXPECT_EQ(ReadNoteName(AnyNoteText(n)), n) << n;
}

// ---- String detection ------------------------------------------------------

Instrument Preset(const char* key) { return FromPreset(kInstrumentPresets[PresetIndex(key).value()]); }

double Moved(double hertz, double cents) { return hertz * std::exp2(cents / 1200.0); }

// How far a frequency printed to two decimals may lie from the exact one, in
// cents.
double PrintedCents(double hertz) { return 1200.0 * std::log2((hertz + 0.005) / hertz) + 1e-9; }

class DetectionTest : public testing::TestWithParam<PresetCase> {
protected:
    void SetUp() override { detector.SetInstrument(Preset(GetParam().key)); }
    StringDetector detector;
    Tuning concert;
};

// On each string, and 40 c either side of it, that string; an octave and more
// beyond the lowest and the highest pitch, those strings, with the whole
// distance.
TEST_P(DetectionTest, OnBetweenAndBeyondTheStrings)
{
    const std::vector<double>& hertz = GetParam().hertz;
    const int count = static_cast<int>(hertz.size());
    for (int k = 0; k < count; ++k)
        for (const double cents : {0.0, 40.0, -40.0}) {
            SCOPED_TRACE("string " + std::to_string(k + 1) + " " + std::to_string(cents));
            // A silent frame between, so no string is followed.
            detector.Read(0.0, concert);
            const StringReading reading = detector.Read(Moved(hertz[k], cents), concert);
            EXPECT_EQ(reading.Number, k + 1);
            EXPECT_NEAR(reading.Cents, cents, PrintedCents(hertz[k]));
        }
    const auto lowest = std::min_element(hertz.begin(), hertz.end()) - hertz.begin();
    const auto highest = std::max_element(hertz.begin(), hertz.end()) - hertz.begin();
    StringReading reading = detector.Read(hertz[lowest] / 4.0, concert);
    EXPECT_EQ(reading.Number, lowest + 1);
    EXPECT_NEAR(reading.Cents, -2400.0, PrintedCents(hertz[lowest]));
    reading = detector.Read(Moved(hertz[lowest], -140.0), concert);
    EXPECT_EQ(reading.Number, lowest + 1);
    EXPECT_NEAR(reading.Cents, -140.0, PrintedCents(hertz[lowest]));
    reading = detector.Read(hertz[highest] * 3.0, concert);
    EXPECT_EQ(reading.Number, highest + 1);
    EXPECT_NEAR(reading.Cents, 1200.0 * std::log2(3.0), PrintedCents(hertz[highest]));
}

// Tuned up from one string towards its neighbour in pitch, the reading stays
// on the first string until 15 c past the half-way point, never flips back,
// and tuned down again it stays on the neighbour until 15 c below it.
TEST_P(DetectionTest, HysteresisAtTheHalfWayPointBothWays)
{
    const std::vector<double>& hertz = GetParam().hertz;
    std::vector<int> byPitch(hertz.size());
    for (std::size_t k = 0; k < hertz.size(); ++k)
        byPitch[k] = static_cast<int>(k);
    std::sort(byPitch.begin(), byPitch.end(), [&](int a, int b) { return hertz[a] < hertz[b]; });
    for (std::size_t k = 0; k + 1 < byPitch.size(); ++k) {
        const int low = byPitch[k], high = byPitch[k + 1];
        const double gap = 1200.0 * std::log2(hertz[high] / hertz[low]);
        SCOPED_TRACE("strings " + std::to_string(low + 1) + " and " + std::to_string(high + 1));
        detector.Read(0.0, concert);
        double switchedUp = -1.0;
        for (double x = 0.0; x <= gap; x += 0.5) {
            const StringReading reading = detector.Read(Moved(hertz[low], x), concert);
            if (switchedUp < 0.0 && reading.Number == high + 1)
                switchedUp = x;
            EXPECT_EQ(reading.Number, switchedUp < 0.0 ? low + 1 : high + 1) << x;
        }
        EXPECT_NEAR(switchedUp, gap / 2.0 + 15.0, 0.6);
        double switchedDown = -1.0;
        for (double x = gap; x >= 0.0; x -= 0.5) {
            const StringReading reading = detector.Read(Moved(hertz[low], x), concert);
            if (switchedDown < 0.0 && reading.Number == low + 1)
                switchedDown = x;
            EXPECT_EQ(reading.Number, switchedDown < 0.0 ? high + 1 : low + 1) << x;
            if (switchedDown < 0.0) {
                EXPECT_NEAR(reading.Cents, x - gap, 2 * PrintedCents(hertz[low]));
            }
        }
        EXPECT_NEAR(switchedDown, gap / 2.0 - 15.0, 0.6);
    }
}

INSTANTIATE_TEST_SUITE_P(Instruments, DetectionTest, testing::ValuesIn(kPresets),
                         [](const auto& info) { return std::string(info.param.key); });

TEST(StringLockTest, ALockedStringReadsEveryPitchFromItself)
{
    StringDetector detector;
    detector.SetInstrument(Preset("guitare"));
    const Tuning concert;
    detector.Lock(1);
    EXPECT_EQ(detector.Locked(), 1);
    StringReading reading = detector.Read(82.4069, concert);
    EXPECT_EQ(reading.Number, 1);
    EXPECT_NEAR(reading.Cents, -2400.0, 0.01);
    reading = detector.Read(Moved(329.6276, 260.0), concert);
    EXPECT_EQ(reading.Number, 1);
    EXPECT_NEAR(reading.Cents, 260.0, 0.01);
    // Unlocked, the string kept is followed: 260 c under string 1 is 240 c
    // over string 2, nearer, but not by the hysteresis.
    detector.Lock(0);
    reading = detector.Read(Moved(329.6276, -260.0), concert);
    EXPECT_EQ(reading.Number, 1);
    EXPECT_NEAR(reading.Cents, -260.0, 0.01);
    detector.Lock(7); // no seventh string: unlocked
    EXPECT_EQ(detector.Locked(), 0);
    detector.Lock(-1);
    EXPECT_EQ(detector.Locked(), 0);
    // A new instrument starts unlocked.
    detector.Lock(3);
    detector.SetInstrument(Preset("violon"));
    EXPECT_EQ(detector.Locked(), 0);
}

// The strings are sounding notes in the user's tuning: at LA = 442 the low
// MI is 82.78 Hz, a transposition changes nothing, and a tone 140 c under it
// reads string 6 at -140 c.
TEST(StringTuningTest, ThroughAReferenceOf442AndATransposition)
{
    StringDetector detector;
    detector.SetInstrument(Preset("guitare"));
    Tuning tuning;
    tuning.Reference = 442.0;
    for (const int transposition : {0, 12, -2}) {
        tuning.Transposition = transposition;
        SCOPED_TRACE(transposition);
        detector.Read(0.0, tuning);
        StringReading reading = detector.Read(82.7815, tuning);
        EXPECT_EQ(reading.Number, 6);
        EXPECT_NEAR(reading.Cents, 0.0, 0.01);
        reading = detector.Read(Moved(82.7815, -140.0), tuning);
        EXPECT_EQ(reading.Number, 6);
        EXPECT_NEAR(reading.Cents, -140.0, 0.01);
        // 82.4069 Hz, the string at 440, is 7.85 c flat at 442.
        EXPECT_NEAR(detector.Read(82.4069, tuning).Cents, -7.85, 0.01);
        // LA 3 is nearest string 1, MI 3, a fourth under it.
        reading = detector.Read(442.0, tuning);
        EXPECT_EQ(reading.Number, 1);
        EXPECT_NEAR(reading.Cents, 500.0, 0.01);
    }
}

TEST(StringTuningTest, NoFrequencyNoStringAndTheNextPicksAfresh)
{
    StringDetector detector;
    const Tuning concert;
    EXPECT_FALSE(detector.Read(440.0, concert).Shown()) << "no instrument";
    detector.SetInstrument(Preset("violon"));
    for (const double f : {0.0, -1.0, std::nan(""), HUGE_VAL})
        EXPECT_FALSE(detector.Read(f, concert).Shown()) << f;
    // RE 3 followed, then tuned 360 c up (past half-way, inside the
    // hysteresis): still RE 3; after a silent frame the same pitch is LA 3.
    EXPECT_EQ(detector.Read(293.66, concert).Number, 3);
    EXPECT_EQ(detector.Read(Moved(293.66, 360.0), concert).Number, 3);
    detector.Read(0.0, concert);
    EXPECT_EQ(detector.Read(Moved(293.66, 360.0), concert).Number, 2);
}

} // namespace
} // namespace tonalux
