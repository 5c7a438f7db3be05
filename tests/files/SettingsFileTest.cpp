/*
 * Checks how settings are stored in a small text file and in which directory that file goes. A
 * test puts bytes on disk, either through SaveSettings or written by hand, reads them with
 * LoadSettings, and compares the two values as the text that Describe makes of them. Where the
 * exact layout matters, the raw bytes are compared instead, because a save and a load sharing the
 * same mistake would still agree. The first nine lines are positional, and name=value lines follow
 * them. The last tests leave the file format and cover the choice between the program's directory
 * and the configuration directory.
 */
#include "files/SettingsFile.h"
#include "files/SystemDirectory.h"

#include <cerrno>
#include <random>
#include <sstream>

#include "TempDirectory.h"

namespace tonalux {
namespace {

namespace fs = std::filesystem;

// The panel's eight lines at the defaults, then the reading's line.
constexpr std::string_view kDefaultPanelLines = "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n1\r\n";
// Nine lines in all: the panel's eight and a closing 0, which stands for the strongest peak.
const std::string kDefaultsFile = std::string(kDefaultPanelLines) + "0\r\n";

// The whole of a settings value, for readable comparisons.
std::string Describe(const PanelSettings& s)
{
    // The defaults come out as "15 12 5 13 0 0 [1.00000] colour, strongest peak". A failed
    // comparison then shows two readable lines, and PanelSettings needs no equality operator here.
    std::ostringstream out;
    for (int bar = 0; bar < kBarCount; ++bar)
        out << s.Position(static_cast<Bar>(bar)) << ' ';
    // The brackets make blanks at either end of the correction visible, so " 1.02 " and "1.02"
    // compare as different.
    out << '[' << s.CorrectionText << "] " << (s.ColourMode ? "colour" : "black and white")
        << (s.Fundamental ? ", fundamental" : ", strongest peak");
    // Pairs are printed in their stored order, so two values holding the same settings in another
    // order do not compare equal.
    for (const auto& [name, value] : s.Added.Pairs())
        out << ", " << name << "=[" << value << ']';
    return out.str();
}

// Positions left out of the braces are zero, not the bar's default: Make({}) gives six zeros, some
// of which may lie outside a bar's range. Give all six, or overwrite them afterwards.
PanelSettings Make(std::array<std::int16_t, kBarCount> positions, std::string correction = kDefaultCorrection,
                   bool colour = true, bool fundamental = false)
{
    PanelSettings s;
    for (int bar = 0; bar < kBarCount; ++bar)
        s.Position(static_cast<Bar>(bar)) = positions[bar];
    s.CorrectionText = std::move(correction);
    s.ColourMode = colour;
    s.Fundamental = fundamental;
    return s;
}

// Gives the tests one path for the settings file inside the fixture's temporary directory. Several
// writes within a test go to that same path, so each replaces the one before.
class SettingsFile : public test::TempDirectoryTest {
protected:
    fs::path File() const { return dir_ / kSettingsFileName; }
};

TEST_F(SettingsFile, DefaultsAreWrittenByteForByteWithNothingLeftBeside)
{
    ASSERT_TRUE(SaveSettings(File(), PanelSettings{}));
    EXPECT_EQ(ReadBytes(File()), kDefaultsFile);
    // The settings file must be the sole name in the directory; a temporary file left behind by
    // the save would show up here.
    EXPECT_EQ(Names(), std::vector<std::string>{kSettingsFileName});
}

TEST_F(SettingsFile, EveryPositionOfEveryBarReadsBackAsWritten)
{
    // Step k puts each bar at min + k, wrapping: fourteen steps visit every
    // position of the widest bar and so of all of them.
    for (int k = 0; k < 14; ++k) {
        // The three remainders have different periods, so correction, colour and reading change
        // out of step and meet in many combinations. Step 0 is black and white with the
        // fundamental, step 1 is colour with the fundamental, step 2 is colour with the peak.
        PanelSettings written = Make({}, k % 2 ? " 0.98" : "1,5 ou plus", k % 3 != 0, k % 4 < 2);
        for (int bar = 0; bar < kBarCount; ++bar) {
            const BarRange r = kBarRanges[bar];
            // The remainder runs over the number of positions, max - min + 1, so both ends are
            // reached. A bar from 8 to 12 would get 8 to 12 at steps 0 to 4 and 8 again at step 5.
            written.Position(static_cast<Bar>(bar)) = static_cast<std::int16_t>(r.min + k % (r.max - r.min + 1));
        }
        ASSERT_TRUE(SaveSettings(File(), written));
        EXPECT_EQ(Describe(LoadSettings(File())), Describe(written)) << "step " << k;
    }
}

TEST_F(SettingsFile, MissingFileLoadsDefaultsAndExistsAfterTheFirstSave)
{
    EXPECT_FALSE(OpenSettings(File()));
    EXPECT_EQ(Describe(LoadSettings(File())), Describe(PanelSettings{}));
    // Loading must not create the file; the first save does, and what it writes from loaded
    // defaults is byte for byte the defaults file.
    ASSERT_TRUE(SaveSettings(File(), LoadSettings(File())));
    EXPECT_TRUE(OpenSettings(File()));
    EXPECT_EQ(ReadBytes(File()), kDefaultsFile);
}

// One row of the table below: the file's raw bytes and the settings they must load as. The name
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct LoadCase {
    const char* name;
    std::string_view bytes;
    PanelSettings expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LoadCase. Without it, a failure would print the struct's raw bytes.
void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

// Joins the file fixture to a table row, so each row runs as a test of its own on a new fixture
// object.
class LoadedFile : public SettingsFile, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadedFile, GivesTheExpectedSettings)
{
    WriteBytes(File(), GetParam().bytes);
    // Must hold for the empty file too: being there is what counts, not having readable content.
    ASSERT_TRUE(OpenSettings(File()));
    EXPECT_EQ(Describe(LoadSettings(File())), Describe(GetParam().expected));
}

using namespace std::string_view_literals;

// A bad position falls back to its own bar's default without disturbing the others. Halves round
// to even: 8.5 gives 8, 9.5 gives 10. Number reading is lenient: " 1 3 " is 13, "&H9" is 9, "+3x"
// is 3. A missing colour line keeps colour, while one that is no number means black and white. In
// NulBytes the literal is split after \0, since "\03" would be a single octal escape, and the sv
// suffix keeps the bytes after the first NUL, which a plain literal would lose.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadedFile,
    ::testing::Values(
        LoadCase{"Empty", "", PanelSettings{}},
        LoadCase{"BlackAndWhite", "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n0\r\n", Make({15, 12, 5, 13, 0, 0}, "1.00000", false)},
        LoadCase{"HalvesGoToEven", "12.5\r\n8.5\r\n0.5\r\n14.5\r\n6.5\r\n9.5\r\n1\r\n1\r\n", Make({12, 8, 0, 14, 6, 10}, "1")},
        LoadCase{"CorrectionKeepsItsLeadingSpace", "12\r\n8\r\n0\r\n1\r\n7\r\n10\r\n 1.02 \r\n1\r\n", Make({12, 8, 0, 1, 7, 10}, " 1.02 ")},
        LoadCase{"EmptyCorrectionStaysEmpty", "12\r\n8\r\n0\r\n1\r\n7\r\n10\r\n\r\n1\r\n", Make({12, 8, 0, 1, 7, 10}, "")},
        LoadCase{"TwoLines", "13\r\n9\r\n", Make({13, 9, 5, 13, 0, 0})},
        LoadCase{"SevenLinesKeepColour", "13\r\n9\r\n1\r\n2\r\n3\r\n4\r\n0.5\r\n", Make({13, 9, 1, 2, 3, 4}, "0.5")},
        LoadCase{"LastLineWithoutEnding", "13\r\n9\r\n1\r\n2\r\n3\r\n4\r\n0.5\r\n0", Make({13, 9, 1, 2, 3, 4}, "0.5", false)},
        LoadCase{"LineFeedsOnly", "13\n9\n1\n2\n3\n4\n 2\n0\n", Make({13, 9, 1, 2, 3, 4}, " 2", false)},
        LoadCase{"CarriageReturnsOnly", "13\r9\r1\r2\r3\r4\r 2\r0\r", Make({13, 9, 1, 2, 3, 4}, " 2", false)},
        LoadCase{"OutsideTheRanges", "16\r\n7\r\n14\r\n0\r\n8\r\n-1\r\nx\r\n1\r\n", Make({15, 12, 5, 13, 0, 0}, "x")},
        LoadCase{"NotNumbers", "abc\r\n-\r\n.\r\n&H\r\n+\r\n \r\n1\r\n1\r\n", Make({15, 12, 5, 13, 0, 0}, "1")},
        // Zero is a real position for three bars, not a failed reading.
        LoadCase{"ZerosWhereAllowed", "15\r\n12\r\n0\r\n13\r\n0\r\n0\r\n1\r\n1\r\n", Make({15, 12, 0, 13, 0, 0}, "1")},
        LoadCase{"GarbageWhereZeroIsAllowed", "15\r\n12\r\nzero\r\n13\r\n0\r\n0\r\n1\r\n1\r\n", Make({15, 12, 5, 13, 0, 0}, "1")},
        LoadCase{"NumbersAsTheProgramReadsThem", " 1 3 \r\n&H9\r\n+3x\r\n1.3E1\r\n.9\r\n\t-0\r\n1\r\n1\r\n", Make({13, 9, 3, 13, 1, 0}, "1")},
        LoadCase{"TooLargeForAnyBar", "1E300\r\n&HFFFFFFFFFFFFFFFFFFFF\r\n-1E300\r\n99999\r\n1\r\n1\r\n1\r\n1\r\n", Make({15, 12, 5, 13, 1, 1}, "1")},
        LoadCase{"GarbageColourLineIsBlackAndWhite", "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1\r\nnon\r\n", Make({15, 12, 5, 13, 0, 0}, "1", false)},
        // The reading's ninth line: only a line that reads as 1 chooses the
        // fundamental.
        LoadCase{"NinthLineOneIsTheFundamental", "13\r\n9\r\n1\r\n2\r\n3\r\n4\r\n0.5\r\n0\r\n1\r\n", Make({13, 9, 1, 2, 3, 4}, "0.5", false, true)},
        LoadCase{"NinthLineZeroIsThePeak", "13\r\n9\r\n1\r\n2\r\n3\r\n4\r\n0.5\r\n0\r\n0\r\n", Make({13, 9, 1, 2, 3, 4}, "0.5", false, false)},
        LoadCase{"NinthLineTwoIsThePeak", "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1\r\n1\r\n2\r\n", Make({15, 12, 5, 13, 0, 0}, "1")},
        LoadCase{"NinthLineWordIsThePeak", "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1\r\n1\r\noui\r\n", Make({15, 12, 5, 13, 0, 0}, "1")},
        LoadCase{"NinthLineEmptyIsThePeak", "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1\r\n1\r\n\r\n", Make({15, 12, 5, 13, 0, 0}, "1")},
        LoadCase{"NinthLineReadAsANumber", "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1\r\n1\r\n 1.0 \r\n", Make({15, 12, 5, 13, 0, 0}, "1", true, true)},
        LoadCase{"NinthLineWithoutEnding", "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1\r\n1\r\n1", Make({15, 12, 5, 13, 0, 0}, "1", true, true)},
        LoadCase{"NinthLineWithLoneLineFeeds", "15\n12\n5\n13\n0\n0\n1\n0\n1\n", Make({15, 12, 5, 13, 0, 0}, "1", false, true)},
        LoadCase{"LinesAfterTheNinthAreIgnored", "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1\r\n1\r\n1\r\n0\r\n0\r\n", Make({15, 12, 5, 13, 0, 0}, "1", true, true)},
        LoadCase{"NulBytes", "1\0" "3\r\n\0\r\n5\r\n13\r\n0\r\n0\r\n1\0x\r\n1\r\n"sv, Make({15, 12, 5, 13, 0, 0}, std::string("1\0x", 3))}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

TEST_F(SettingsFile, OverlongLinesAreCutAndTheNextLinesStillRead)
{
    // Far over the limit of one line. The excess must be dropped, not taken for the next line: the
    // 0 after it still has to arrive as the colour line, hence the expected black and white.
    const std::string correction(10000, '7');
    WriteBytes(File(), "13\r\n9\r\n1\r\n2\r\n3\r\n4\r\n" + correction + "\r\n0\r\n");
    const PanelSettings loaded = LoadSettings(File());
    EXPECT_EQ(Describe(loaded), Describe(Make({13, 9, 1, 2, 3, 4}, correction.substr(0, kMaxSettingsLine), false)));
}

TEST_F(SettingsFile, AMegabyteOfRandomBytesLoadsUsableSettings)
{
    // The seed is fixed and the generator's output is laid down by the C++ standard, so a failure
    // comes back with the same bytes on each run.
    std::mt19937 random(42);
    for (const bool withLineBreaks : {false, true}) {
        std::string bytes(1 << 20, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random());
            // Without line breaks the whole megabyte is a single line, which tests the length
            // limit; with them, random bytes fall on many short lines.
            if (!withLineBreaks && (c == '\r' || c == '\n'))
                c = '\0';
        }
        WriteBytes(File(), bytes);
        const PanelSettings loaded = LoadSettings(File());
        // Which positions come out is not predicted, only that each can be used: junk must never
        // put a bar outside its range.
        for (int bar = 0; bar < kBarCount; ++bar) {
            const int p = loaded.Position(static_cast<Bar>(bar));
            EXPECT_GE(p, kBarRanges[bar].min);
            EXPECT_LE(p, kBarRanges[bar].max);
        }
        EXPECT_LE(loaded.CorrectionText.size(), kMaxSettingsLine);
        if (!withLineBreaks) { // one line, and no number on it
            // That single line is the first bar's, which falls back to its default. The correction
            // and colour lines are missing, so they keep their defaults as well.
            EXPECT_EQ(Describe(loaded), Describe(PanelSettings{}));
        }
    }
}

// What a failed write leaves is in WriteFailureTest.cpp.
TEST_F(SettingsFile, ADirectoryUnderTheNameIsNoFileAndLoadsTheDefaults)
{
    // On Linux a directory can be opened for reading and only the read fails, so a successful open
    // alone would not tell it from a file.
    fs::create_directory(File());
    EXPECT_FALSE(OpenSettings(File()));
    EXPECT_EQ(Describe(LoadSettings(File())), Describe(PanelSettings{}));
}

TEST_F(SettingsFile, LineBreaksInTheCorrectionCannotShiftTheColourLine)
{
    // The correction is cut at its first line break. Kept whole, its "0" would become the colour
    // line and push the real one down to the ninth. Both are 0 here, so loading would show no
    // difference; the extra line in the bytes does.
    ASSERT_TRUE(SaveSettings(File(), Make({15, 12, 5, 13, 0, 0}, "1.5\r\n0", false)));
    EXPECT_EQ(ReadBytes(File()), "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.5\r\n0\r\n0\r\n");
}

TEST_F(SettingsFile, TheReadingIsANinthLineAndLeavesThePanelLinesAsTheyWere)
{
    const struct {
        PanelSettings settings;
        std::string panelLines;
    } cases[] = {
        {Make({15, 12, 5, 13, 0, 0}), std::string(kDefaultPanelLines)},
        {Make({12, 8, 0, 1, 7, 10}, " 0.99", false), "12\r\n8\r\n0\r\n1\r\n7\r\n10\r\n 0.99\r\n0\r\n"},
    };
    for (const auto& c : cases)
        for (const bool fundamental : {false, true}) {
            // Works on a copy, because the flags are changed twice per round while the table's own
            // settings must stay as given for the next round.
            PanelSettings written = c.settings;
            written.Fundamental = fundamental;
            ASSERT_TRUE(SaveSettings(File(), written));
            EXPECT_EQ(ReadBytes(File()), c.panelLines + (fundamental ? "1\r\n" : "0\r\n"));
            EXPECT_EQ(Describe(LoadSettings(File())), Describe(written));

            // The same file cut to the panel's eight lines: the same panel,
            // the strongest peak.
            WriteBytes(File(), c.panelLines);
            // After the fundamental round this shows that a file without a ninth line really goes
            // back to the peak.
            written.Fundamental = false;
            EXPECT_EQ(Describe(LoadSettings(File())), Describe(written));
        }
}

// The settings added after the ninth line: `name=value` each, in any order.
TEST_F(SettingsFile, AddedSettingsAreNameValueLinesAfterTheNinth)
{
    // The ninth line is 1, not the default 0, so the check below also notices if an added line
    // disturbs the reading.
    const std::string nine = std::string(kDefaultPanelLines) + "1\r\n";
    // A line is split at its first equals sign, so the value of "x= 4 = 2 " is "4 = 2". Names keep
    // ASCII letters, digits, dot, hyphen and underscore, up to 64 characters. A repeated name
    // keeps its first place and takes its last value.
    const struct {
        const char* name;
        std::string after; // the lines after the ninth
        std::vector<std::pair<std::string, std::string>> expected;
    } cases[] = {
        {"none", "", {}},
        {"one", "diapason=442.0\r\n", {{"diapason", "442.0"}}},
        {"order kept", "b=2\r\na=1\r\n", {{"b", "2"}, {"a", "1"}}},
        {"value verbatim inside its blanks", "x= 4 = 2 \r\ny=\r\n", {{"x", "4 = 2"}, {"y", ""}}},
        {"blanks around the name and the value", "diapason = 442\r\n\ttonique\t=\t7\t\r\n  a=  \r\n",
         {{"diapason", "442"}, {"tonique", "7"}, {"a", ""}}},
        {"blanks inside a name still make no name", "dia pason=1\r\n", {}},
        {"repeated: first place, last value", "a=1\r\nb=2\r\na=3\r\n", {{"a", "3"}, {"b", "2"}}},
        {"not pairs dropped", "\r\njunk\r\n=5\r\nbad name=1\r\n\xc3\xa9=1\r\nok.name-2_x=v\r\n",
         {{"ok.name-2_x", "v"}}},
        {"other line endings", "a=1\nb=2\rc=3", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        {"name too long", std::string(65, 'n') + "=1\r\n" + std::string(64, 'n') + "=2\r\n",
         {{std::string(64, 'n'), "2"}}},
    };
    for (const auto& c : cases) {
        WriteBytes(File(), nine + c.after);
        const PanelSettings loaded = LoadSettings(File());
        EXPECT_EQ(loaded.Added.Pairs(), c.expected) << c.name;
        // The nine lines read as they always have.
        PanelSettings panel = loaded;
        // Emptied so that Describe compares the nine lines alone.
        panel.Added = {};
        EXPECT_EQ(Describe(panel), Describe(Make({15, 12, 5, 13, 0, 0}, "1.00000", true, true))) << c.name;
        // And everything is written back: the nine lines unchanged, then each
        // pair kept, known or not.
        ASSERT_TRUE(SaveSettings(File(), loaded));
        // The rewrite is a tidied form, not a copy: "diapason = 442" goes out as "diapason=442",
        // lines that are no pair disappear, and each line ends in \r\n whatever it ended in
        // before.
        std::string expected = nine;
        for (const auto& [name, value] : c.expected)
            expected += name + "=" + value + "\r\n";
        EXPECT_EQ(ReadBytes(File()), expected) << c.name;
    }
}

TEST_F(SettingsFile, AddedSettingsSurviveARewriteWithTheirChanges)
{
    // A file from a later version: a setting this one does not know.
    WriteBytes(File(), std::string(kDefaultPanelLines) + "0\r\nfutur=oui\r\nentree=micro\r\n");
    PanelSettings settings = LoadSettings(File());
    EXPECT_EQ(settings.Added.Get("entree"), "micro");
    // An absent name gives nullopt, which keeps it apart from a setting present with an empty
    // value.
    EXPECT_EQ(settings.Added.Get("absent"), std::nullopt);
    // Set must keep only "usb"; with the line break stored, the next load would find a setting
    // called sneaked.
    settings.Added.Set("entree", "usb\r\nsneaked=1");
    settings.Added.Set("diapason", "442.0");
    // A name the reader would drop is not stored at all, so the bytes below hold no line for it.
    settings.Added.Set("bad name", "x");
    settings.ColourMode = false;
    ASSERT_TRUE(SaveSettings(File(), settings));
    // A changed setting keeps its place and a new one goes to the end, with the unknown futur
    // untouched in front.
    EXPECT_EQ(ReadBytes(File()), "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n0\r\n0\r\n"
                                 "futur=oui\r\nentree=usb\r\ndiapason=442.0\r\n");
    settings.Added.Erase("futur");
    ASSERT_TRUE(SaveSettings(File(), settings));
    EXPECT_EQ(Describe(LoadSettings(File())), Describe(settings));

    // A file of eight lines has no added settings, and gets none on rewrite.
    WriteBytes(File(), std::string(kDefaultPanelLines));
    EXPECT_TRUE(LoadSettings(File()).Added.Pairs().empty());
}

TEST_F(SettingsFile, AddedSettingsAreBoundedFarBeyondWhatAHandAdds)
{
    // Some hundreds of others' settings before the program's own: all kept.
    std::string text = std::string(kDefaultPanelLines) + "0\r\n";
    for (std::size_t k = 0; k < 500; ++k)
        text += "autre" + std::to_string(k) + "=" + std::to_string(k) + "\r\n";
    WriteBytes(File(), text + "diapason=442\r\n");
    PanelSettings loaded = LoadSettings(File());
    // The 500 others and diapason, which stands last and so would be the first to go if the bound
    // were too low.
    EXPECT_EQ(loaded.Added.Pairs().size(), 501u);
    EXPECT_EQ(loaded.Added.Get("diapason"), "442");
    EXPECT_EQ(loaded.Added.Get("autre499"), "499");

    // The bound holds for a file of long lines: what it reads stays bounded,
    // and the program's own Set still stores.
    text = std::string(kDefaultPanelLines) + "0\r\n";
    // Each line is about 4006 bytes, under the line limit, so only the count of settings is tested
    // here. Ten more than the bound are offered.
    for (std::size_t k = 0; k < AddedSettings::kMaxCount + 10; ++k)
        text += "s" + std::to_string(k) + "=" + std::string(4000, 'v') + "\r\n";
    WriteBytes(File(), text);
    loaded = LoadSettings(File());
    ASSERT_EQ(loaded.Added.Pairs().size(), AddedSettings::kMaxCount);
    // Counting from s0, s1023 is the 1024th setting and the last one kept; s1024 is the first one
    // dropped.
    EXPECT_EQ(loaded.Added.Get("s1023"), std::string(4000, 'v'));
    EXPECT_EQ(loaded.Added.Get("s1024"), std::nullopt);
    // The bound applies to what is read from a file, not to Set: a full list still takes one more.
    loaded.Added.Set("beyond", "1");
    EXPECT_EQ(loaded.Added.Get("beyond"), "1");
}

// A value whose line would be longer than the reader keeps is not cut: the
// save is refused and the file left whole, naming the setting; one that just
// fits goes out and comes back whole.
TEST_F(SettingsFile, AValueThatWouldBeCutIsRefusedNotCut)
{
    PanelSettings settings;
    settings.Added.Set("scala", "/" + std::string(kMaxSettingsLine - 7, 'p')); // "scala=" and 4090 bytes
    ASSERT_TRUE(SaveSettings(File(), settings));
    EXPECT_EQ(TooLongSetting(settings), std::nullopt);
    EXPECT_EQ(Describe(LoadSettings(File())), Describe(settings));
    // Taken after the save that fits, as the content both refused saves must leave in place.
    const std::string before = ReadBytes(File());

    PanelSettings longer = settings;
    // One byte more than above: "scala=" and 4091 bytes make 4097, one over the limit. The name
    // and the equals sign count as part of the line.
    longer.Added.Set("scala", "/" + std::string(kMaxSettingsLine - 6, 'p'));
    PanelSettings longCorrection = settings;
    // The correction has no name in front of it, so the whole line is its own and 4097 characters
    // are the first length refused.
    longCorrection.CorrectionText = std::string(kMaxSettingsLine + 1, '1');
    for (const auto& [refused, name] : {std::pair{longer, "scala"}, std::pair{longCorrection, "Correction"}}) {
        std::error_code error;
        EXPECT_FALSE(SaveSettings(File(), refused, error)) << name;
        EXPECT_EQ(error, std::errc::value_too_large) << name;
        EXPECT_EQ(TooLongSetting(refused), name);
        EXPECT_EQ(ReadBytes(File()), before) << name;
    }
    EXPECT_EQ(French(TooLongSettingText("/a/Tonalux.ini", "scala")),
              "Les réglages n'ont pas été enregistrés dans /a/Tonalux.ini : la valeur de « scala » dépasse 4096 "
              "octets et serait coupée.");
    // Neither refused save may leave a second file beside the settings.
    EXPECT_EQ(Names(), std::vector<std::string>{"Tonalux.ini"});
}

TEST_F(SettingsFile, LocationIsTheProgramDirectoryWhenItCanBeWritten)
{
    const fs::path config = dir_ / "config" / "Tonalux";
    EXPECT_EQ(SettingsLocation(dir_, config), dir_);
    EXPECT_TRUE(Names().empty()) << "the writability probe must not stay";
}

TEST_F(SettingsFile, LocationFallsBackToTheConfigDirectoryAndCreatesIt)
{
    // A regular file on the path makes any directory below it impossible, even for root, whom
    // permission bits would not stop.
    WriteBytes(dir_ / "installed", "x");
    const fs::path program = dir_ / "installed" / "bin"; // cannot be written: a file lies on its path
    const fs::path config = dir_ / "config" / "Tonalux";
    ASSERT_EQ(SettingsLocation(program, config), config);
    EXPECT_TRUE(fs::is_directory(config));
    // The directory has been created and tested for writing, and nothing of that test may remain
    // in it.
    EXPECT_TRUE(fs::is_empty(config));

    // Neither can be written: stay beside the program, where a shipped file
    // can still be read.
    EXPECT_EQ(SettingsLocation(program, dir_ / "installed" / "config"), program);
    // An empty configuration path means there is nowhere to fall back to, so the program's
    // directory is the answer even though it cannot be written.
    EXPECT_EQ(SettingsLocation(program, {}), program);
}

// The tests run as root, who could write into /usr/bin: an installed program
// still keeps its files in the configuration directory.
TEST_F(SettingsFile, LocationOfAnInstalledProgramIsTheConfigDirectoryEvenWhereItCouldWrite)
{
    const fs::path config = dir_ / "config" / "Tonalux";
    EXPECT_EQ(SettingsLocation("/usr/bin", config), config);
    EXPECT_EQ(SettingsLocation("/usr/local/bin/", config), config);
}

TEST(SystemDirectoryTest, OnlyTheSystemsProgramDirectoriesCount)
{
    // Trailing and doubled slashes and ".." must not matter: "/usr/lib/../bin" is the same
    // directory as "/usr/bin".
    for (const char* system : {"/usr/bin", "/usr/bin/", "/usr//bin", "/usr/local/bin", "/bin", "/usr/games",
                               "/usr/local/games", "/usr/lib/../bin"})
        EXPECT_TRUE(IsSystemProgramDirectory(system)) << system;
    // The whole path has to match. A directory below a system one, a path merely ending in
    // usr/bin, and a relative "usr/bin" do not count.
    for (const char* own : {"/work/tonalux/build/window", "/home/marie/bin", "/usr/bin/tonalux", "/usr",
                            "/opt/tonalux/bin", "usr/bin", "/tmp/root/usr/bin", "", "/"})
        EXPECT_FALSE(IsSystemProgramDirectory(own)) << own;
}

TEST(ProgramDirectory, IsTheDirectoryHoldingTheRunningExecutable)
{
    // Compares the directories themselves, not their spelling, so a symbolic link on either path
    // does no harm.
    EXPECT_TRUE(fs::equivalent(ProgramDirectory(), TONALUX_TEST_DIR));
}

} // namespace
} // namespace tonalux
