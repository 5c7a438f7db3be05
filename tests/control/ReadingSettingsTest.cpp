/*
 * Checks the optional reading lines that may follow the panel's nine lines in a settings file. For
 * each case it writes a whole file, loads it, turns the added text into reading choices and
 * compares these with the expected ones. It then saves the loaded settings over the same file and
 * compares the bytes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "control/ReadingSettings.h"
#include "files/SettingsFile.h"
#include "tests/files/TempDirectory.h"

namespace tonalux {
namespace {

struct LineCase {
    const char* line;
    ReadingChoices expected;
};

// The fields not set here keep their defaults, so comparing with the result also shows that a gate
// line changes nothing else.
ReadingChoices Gate(double db)
{
    ReadingChoices c;
    c.Gated = true;
    c.GateDb = db;
    return c;
}
ReadingChoices Hold(double s)
{
    ReadingChoices c;
    c.Held = true;
    c.HoldSeconds = s;
    return c;
}
ReadingChoices Tolerance(double cents)
{
    ReadingChoices c;
    c.ToleranceCents = cents;
    return c;
}

// Each line alone after the nine of the panel: what it is read as, and the
// file written again holds it as it was read.
class ReadingSettingsFile : public test::TempDirectoryTest {};

TEST_F(ReadingSettingsFile, LinesReadAsTheirValueOrTheDefaultAndAreKeptAsRead)
{
    // Values at and just past the limits: seuil takes -100 to 0, maintien takes 0.1 and 60 but not
    // 0 or 61, tolerance 1 to 10. A unit, an exponent or a comma rejects the whole value instead
    // of cutting it short.
    const LineCase cases[] = {
        {"", ReadingChoices{}},
        {"seuil=-50", Gate(-50)},
        {"seuil=-42.5", Gate(-42.5)},
        {"seuil=-100", Gate(-100)},
        {"seuil=0", Gate(0)},
        {"seuil=+0", Gate(0)},
        {"seuil=-100.5", ReadingChoices{}},
        {"seuil=3", ReadingChoices{}},
        {"seuil=abc", ReadingChoices{}},
        {"seuil=-50dB", ReadingChoices{}},
        {"seuil=", ReadingChoices{}},
        {"seuil=-5e1", ReadingChoices{}},
        {"seuil=-50,5", ReadingChoices{}},
        {"maintien=2", Hold(2)},
        {"maintien=0.1", Hold(0.1)},
        {"maintien=60", Hold(60)},
        {"maintien=0", ReadingChoices{}},
        {"maintien=61", ReadingChoices{}},
        {"maintien=-1", ReadingChoices{}},
        {"maintien=deux", ReadingChoices{}},
        {"maintien=", ReadingChoices{}},
        {"tolerance=1", Tolerance(1)},
        {"tolerance=10", Tolerance(10)},
        {"tolerance=2.5", Tolerance(2.5)},
        {"tolerance=0.9", ReadingChoices{}},
        {"tolerance=11", ReadingChoices{}},
        {"tolerance=trois", ReadingChoices{}},
        {"tolerance=", ReadingChoices{}},
        {"tolerance=nan", ReadingChoices{}},
    };
    const auto file = dir_ / "Tonalux.ini";
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        // The empty case adds no line ending, so its file ends right after the ninth line.
        const std::string text = std::string("15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n1\r\n0\r\n") + c.line +
            (*c.line ? "\r\n" : "");
        WriteBytes(file, text);
        const PanelSettings settings = LoadSettings(file);
        EXPECT_EQ(ReadReadingChoices(settings.Added), c.expected);
        ASSERT_TRUE(SaveSettings(file, settings));
        // A rejected line must survive too: seuil=3 reads as the default, yet is written back
        // unchanged.
        EXPECT_EQ(ReadBytes(file), text);
    }
}

} // namespace
} // namespace tonalux
