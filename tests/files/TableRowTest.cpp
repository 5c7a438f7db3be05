// The file analysis table's rows, chromatic and with an instrument's strings.
#include <gtest/gtest.h>

#include <string>

#include "files/FileAnalysis.h"
#include "tuning/Instruments.h"

namespace tonalux {
namespace {

TrackRow Row(double start, double f, const Tuning& tuning, StringDetector* strings)
{
    TrackRow row;
    row.start = start;
    row.frequency = f;
    row.reading = ReadNote(f, tuning);
    if (strings)
        row.string = strings->Read(f, tuning);
    return row;
}

// Chromatic: five columns, as ever. With an instrument: a sixth, the string,
// and the cents from it; a note off the keyboard keeps its string and cents;
// no estimate leaves both empty.
TEST(TableRowTest, TheStringsTableAddsCordeAndMeasuresFromTheString)
{
    const Tuning concert;
    EXPECT_EQ(TableHeader(), "fichier\tdebut_s\tfrequence_Hz\tnote\tcents\n");
    EXPECT_EQ(TableHeader(false), TableHeader());
    EXPECT_EQ(TableHeader(true), "fichier\tdebut_s\tfrequence_Hz\tnote\tcents\tcorde\n");

    std::string out;
    AppendTableRow(out, "a.wav", Row(0.125, 446.0, concert, nullptr));
    EXPECT_EQ(out, "a.wav\t0.125\t446.00\tLA  3\t+23\n");

    StringDetector strings;
    strings.SetInstrument(FromPreset(kInstrumentPresets[PresetIndex("basse5").value()]));
    out.clear();
    AppendTableRow(out, "b.wav", Row(0.0, 38.8909, concert, &strings), true); // MI 0 at -100 c
    AppendTableRow(out, "b.wav", Row(0.125, 31.0, concert, &strings), true);  // SI -1, off the keyboard
    AppendTableRow(out, "b.wav", Row(0.25, 0.0, concert, &strings), true);
    EXPECT_EQ(out, "b.wav\t0.000\t38.89\tMIb  0\t-100\t4\n"
                   "b.wav\t0.125\t31.00\t---\t+7\t5\n"
                   "b.wav\t0.250\t0\t---\t\t\n");
}

} // namespace
} // namespace tonalux
