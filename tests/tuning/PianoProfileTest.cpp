/*
 * Checks how measured string stiffness becomes a stretched keyboard, and how those measurements
 * are kept in a text file. The first half works out each key's target with its own arithmetic,
 * then compares it with StretchOf and with the notes ReadNote gives back. The second half writes,
 * parses and rereads profiles, including bad lines, unreadable paths and a folder that refuses
 * writes. The last test joins both: settings name a profile file and an octave kind, and the
 * tuning built from them must carry the same stretch as the profile in memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../files/TempDirectory.h"
#include "files/SafeWrite.h"
#include "files/SettingsFile.h"
#include "tuning/NoteReading.h"
#include "tuning/PianoProfile.h"
#include "tuning/TuningSettings.h"

namespace tonalux {
namespace {

using test::TempDirectoryTest;
using Measurements = std::map<int, double>;

// ---- The rule, worked out here on its own ----------------------------------

// B of a key from the measured ones: its own; between two, linear in log B;
// beyond the outermost, theirs.
double ExpectedB(const Measurements& measured, int key)
{
    // 0 means no stiffness known. Downstream it makes the strings ideal, so octaves come out at
    // exactly 2.
    if (measured.empty())
        return 0.0;
    if (const auto it = measured.find(key); it != measured.end())
        return it->second;
    const auto above = measured.upper_bound(key);
    // Nothing lies below the key, so the lowest measured B is carried down. With keys 30 and 60
    // measured, key 20 takes B from key 30.
    if (above == measured.begin())
        return above->second;
    if (above == measured.end())
        return std::prev(above)->second;
    // Both neighbours exist here and the key lies strictly between them, so the division is by at
    // least 2. With 2e-4 at key 30 and 1.2e-3 at key 60, key 45 has t = 0.5 and gets their
    // geometric mean, about 4.9e-4.
    const auto below = std::prev(above);
    const double t = double(key - below->first) / (above->first - below->first);
    return std::pow(below->second, 1.0 - t) * std::pow(above->second, t);
}

// A partial's frequency on a string whose first partial is f1.
double PartialOf(int n, double f1, double B) { return n * (f1 / std::sqrt(1.0 + B)) * std::sqrt(1.0 + B * n * n); }

// The upper LA's first partial, found by bisection so that partial `lower`
// of the lower LA meets partial lower/2 of it.
double UpperLa(double lowerF1, double lowerB, double upperB, int lower)
{
    const double goal = PartialOf(lower, lowerF1, lowerB);
    // The octave sought is a little over 2, well inside 1.5 to 3. A partial rises with its
    // string's first partial, so halving the interval closes on one answer, and 200 rounds go past
    // what a double can resolve.
    double lo = lowerF1 * 1.5, hi = lowerF1 * 3.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (PartialOf(lower / 2, mid, upperB) < goal ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// The mirror of UpperLa for the way down: the upper LA is known, and the lower one is moved until
// its partial `lower` reaches the upper's partial lower/2. The bracket is the inverse one, a third
// to two thirds of the upper pitch.
double LowerLa(double upperF1, double lowerB, double upperB, int lower)
{
    const double goal = PartialOf(lower / 2, upperF1, upperB);
    double lo = upperF1 / 3.0, hi = upperF1 / 1.5;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (PartialOf(lower, mid, lowerB) < goal ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// Every key's target in hertz, LA 3 at 440.
std::map<int, double> ExpectedTargets(const Measurements& measured, int lower)
{
    // Each LA is derived from its neighbour nearer to 45, so both loops must start there and move
    // outward. Going up gives 57, 69 and 81; going down gives 33, 21, 9 and -3.
    std::map<int, double> la{{45, 440.0}};
    for (int key = 57; key <= 81; key += 12)
        la[key] = UpperLa(la[key - 12], ExpectedB(measured, key - 12), ExpectedB(measured, key), lower);
    for (int key = 33; key >= -3; key -= 12)
        la[key] = LowerLa(la[key + 12], ExpectedB(measured, key), ExpectedB(measured, key + 12), lower);
    std::map<int, double> targets;
    for (int key = -3; key <= 84; ++key) {
        // The LA at or below the key, from which the twelve keys of its octave are spread evenly
        // in pitch. Key 50 gives -3 + 12 * 4 = 45. There is no LA at 93, so keys 81 to 84 extend
        // the octave from 69: key 84 lies 15/12 of that octave up.
        const int base = key >= 81 ? 69 : -3 + 12 * ((key + 3) / 12);
        targets[key] = la[base] * std::pow(la[base + 12] / la[base], (key - base) / 12.0);
    }
    return targets;
}

struct ProfileCase {
    const char* name;
    Measurements measured;
};
// GoogleTest finds this overload by its name and prints the case's name instead of the raw bytes
// of the struct.
void PrintTo(const ProfileCase& c, std::ostream* out) { *out << c.name; }

// The cases differ in where the LAs get their B: measured directly, interpolated between other
// keys, or carried out from the outermost ones. "OneKey" gives the whole keyboard a single B.
const ProfileCase kProfiles[] = {
    {"EveryLa", {{-3, 3e-4}, {9, 1.5e-4}, {21, 1e-4}, {33, 2e-4}, {45, 4e-4}, {57, 9e-4}, {69, 2.5e-3}, {81, 8e-3}}},
    {"TwoKeysBetweenLas", {{30, 2e-4}, {60, 1.2e-3}}},
    {"OneKey", {{45, 5e-4}}},
    {"TenorAndTreble", {{20, 6e-5}, {39, 3e-4}, {52, 6e-4}, {77, 6e-3}, {84, 1.9e-2}}},
    {"OnlyTheEnds", {{-3, 4e-4}, {84, 1.5e-2}}},
};

// The integer is the lower string's matching partial; the upper string's is half of it, so it must
// be even.
class StretchRule : public ::testing::TestWithParam<std::tuple<ProfileCase, int>> {};

TEST_P(StretchRule, EveryKeysTargetFollowsTheOctavesItsLasMake)
{
    const auto& [c, lower] = GetParam();
    PianoProfile profile;
    for (const auto& [key, B] : c.measured)
        profile.Set(key, B);
    // Compared as a ratio, because B runs from 6e-5 to 1.9e-2 in these cases and an absolute
    // tolerance would be too loose at one end or too tight at the other.
    for (int key = -3; key <= 84; ++key)
        EXPECT_NEAR(profile.BOf(key) / ExpectedB(c.measured, key), 1.0, 1e-12) << "key " << key;

    Tuning tuning;
    tuning.Stretched = true;
    tuning.Stretch = StretchOf(profile, lower);
    const auto targets = ExpectedTargets(c.measured, lower);
    for (int key = -3; key <= 84; ++key) {
        // Distance in cents from equal temperament with LA 3 at 440. Key 45 is the fixed point, so
        // its value is 0.
        const double expected = 1200.0 * std::log2(targets.at(key) / (440.0 * std::exp2((key - 45) / 12.0)));
        EXPECT_NEAR(tuning.StretchAt(key), expected, 0.01) << "key " << key;
        // The target reads as its key at no distance.
        if (key >= 0 && key <= 83) {
            // Keys below 0 and above 83 have targets but are left out here, as they lie outside
            // the notes that are read. The pitch tolerance of 1e-5 is about 0.017 cents.
            const NoteReading reading = ReadNote(targets.at(key), tuning);
            EXPECT_EQ(reading.note, key);
            EXPECT_NEAR(reading.cents, 0.0, 0.01);
            EXPECT_EQ(reading.deviation, "0 c");
            EXPECT_NEAR(WrittenNotePitch(key, tuning), targets.at(key), targets.at(key) * 1e-5);
        }
    }
    // A stretched treble: LA 6 above equal temperament, LA -1 below it.
    EXPECT_GT(tuning.StretchAt(81), 0.0);
    EXPECT_LT(tuning.StretchAt(-3), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Piano, StretchRule,
                         ::testing::Combine(::testing::ValuesIn(kProfiles), ::testing::Values(2, 4, 6)),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // 4:2 octave appears as "EveryLa_4to2". Each name must also be
                             // unique, which the profile and the octave kind together ensure.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                 std::to_string(std::get<1>(info.param)) + "to" +
                                 std::to_string(std::get<1>(info.param) / 2);
                         });

TEST(StretchRule, AnEmptyProfileIsEqualTemperamentAndWiderOctavesStretchMore)
{
    PianoProfile empty;
    for (const int lower : {2, 4, 6})
        EXPECT_EQ(StretchOf(empty, lower), KeyStretch{});
    PianoProfile profile;
    // One key gives every key the same B, so only the octave kind changes the result. Higher
    // partials are sharpened more: at 5e-4 an octave is about 1.3 cents wide of 2 for kind 2, 5.2
    // for kind 4 and 11.6 for kind 6, and these add up toward the top.
    profile.Set(45, 5e-4);
    EXPECT_LT(StretchOf(profile, 2).back(), StretchOf(profile, 4).back());
    EXPECT_LT(StretchOf(profile, 4).back(), StretchOf(profile, 6).back());
    // An octave kind that is none of the three is the default's.
    EXPECT_EQ(StretchOf(profile, 3), StretchOf(profile, kDefaultOctaveKind));
}

TEST(StretchRule, NotesBetweenTargetsGoToTheNearestAndBeyondTheEndsStillRead)
{
    PianoProfile profile;
    profile.Set(10, 2e-4);
    profile.Set(80, 1e-2);
    Tuning tuning;
    tuning.Stretched = true;
    tuning.Stretch = StretchOf(profile, 4);
    const double low = WrittenNotePitch(70, tuning), high = WrittenNotePitch(71, tuning);
    // The geometric mean is the midpoint in pitch. The factors 0.9999 and 1.0001 step about 0.17
    // cents to either side of it, enough to change the nearest note.
    const double middle = std::sqrt(low * high);
    EXPECT_EQ(ReadNote(middle * 0.9999, tuning).note, 70);
    EXPECT_EQ(ReadNote(middle * 1.0001, tuning).note, 71);
    EXPECT_EQ(ReadNote(WrittenNotePitch(83, tuning) * std::exp2(30.0 / 1200.0), tuning).deviation, "+30 c");
    // 80 cents is past the halfway point above the top note, so it no longer reads as 83, while 30
    // cents still does.
    EXPECT_EQ(ReadNote(WrittenNotePitch(83, tuning) * std::exp2(80.0 / 1200.0), tuning).text, "---");
    EXPECT_EQ(ReadNote(WrittenNotePitch(0, tuning) * std::exp2(-30.0 / 1200.0), tuning).deviation, "-30 c");
}

// ---- The profile's file ------------------------------------------------------

class ProfileFile : public TempDirectoryTest {};

TEST_F(ProfileFile, RoundTripKeepsEveryMeasurementExactly)
{
    PianoProfile profile;
    profile.Set(-3, 3.25e-4);
    // A third has no short decimal form, so this value comes back equal only if the file holds
    // enough digits for a double.
    profile.Set(45, 1.0 / 3.0 * 1e-3);
    profile.Set(84, 0.0187);
    const auto path = dir_ / "piano.txt";
    std::error_code error;
    ASSERT_TRUE(WritePianoProfile(path, profile, error)) << error.message();
    PianoProfile read;
    std::string problem;
    ASSERT_TRUE(ReadPianoProfile(path, read, problem)) << problem;
    EXPECT_EQ(read, profile);
    EXPECT_EQ(read.Measured(45), 1.0 / 3.0 * 1e-3);
    EXPECT_EQ(read.MeasuredCount(), 3);
}

TEST_F(ProfileFile, CommentsAndBadLinesAreKeptAndOnlyGoodLinesRead)
{
    const std::string text = "# Pleyel 1910, salon\n"
                             "45 0.0004 # after the hammers were voiced\n"
                             "\n"
                             "  9\t1.5e-4\r\n"
                             "LA3 0.0004\n"  // not a number
                             "85 0.001\n"    // above the top DO
                             "-4 0.001\n"    // below the lowest LA
                             "50 -0.001\n"   // not above 0
                             "51 0\n"
                             "52 0.5\n"      // no string is that stiff
                             "53 0.001 x\n"  // something after B
                             "54\n"
                             "# end\n";
    PianoProfile profile;
    int bad = 0;
    ASSERT_TRUE(profile.Parse(text, bad));
    // The eight are the lines from "LA3" to "54". The blank line and those that hold only a
    // comment are not counted.
    EXPECT_EQ(bad, 8);
    EXPECT_EQ(profile.MeasuredCount(), 2);
    EXPECT_EQ(profile.Measured(45), 0.0004);
    // Leading spaces, a tab between the fields and a carriage return at the end are accepted.
    EXPECT_EQ(profile.Measured(9), 1.5e-4);
    EXPECT_EQ(profile.Measured(53), 0.0);
    // Written again: comments and bad lines as they were, then the keys.
    const std::string again = profile.Text();
    EXPECT_EQ(again.find("# Pleyel 1910, salon\n"), 0u);
    EXPECT_NE(again.find("LA3 0.0004\n"), std::string::npos);
    EXPECT_NE(again.find("# end\n"), std::string::npos);
    // B is written with 17 significant digits, which read back to the same double, and the remark
    // stays attached to its key.
    EXPECT_NE(again.find("45 0.00040000000000000002 # after the hammers were voiced\n"), std::string::npos);
    // Keys come out in numeric order though 45 stood first in the text. The newline in each search
    // ties it to the start of a line.
    EXPECT_LT(again.find("\n9 "), again.find("\n45 "));
    PianoProfile reread;
    ASSERT_TRUE(reread.Parse(again, bad));
    EXPECT_EQ(reread, profile);
    // The bad lines were kept in the written text, so a second parse counts them again.
    EXPECT_EQ(bad, 8);
}

TEST_F(ProfileFile, MissingIsEmptyAndUnreadableOrBinaryIsRefused)
{
    PianoProfile profile;
    // Set beforehand so that reading a missing file must clear the profile, not just leave it
    // alone.
    profile.Set(45, 1e-3);
    std::string problem;
    EXPECT_TRUE(ReadPianoProfile(dir_ / "absent.txt", profile, problem));
    EXPECT_TRUE(profile.Empty());
    EXPECT_EQ(problem, "");

    EXPECT_FALSE(ReadPianoProfile(dir_, profile, problem));
    EXPECT_EQ(problem, "Le profil de piano « " + dir_.string() + " » ne peut pas être lu.");
    // The length is given because the text holds a zero byte: nine characters for the first line,
    // then two control bytes. Without it the string would end at the zero and look like a good
    // profile.
    WriteBytes(dir_ / "binary", std::string("45 0.001\n\0\x01", 11));
    EXPECT_FALSE(ReadPianoProfile(dir_ / "binary", profile, problem));
    EXPECT_EQ(problem, "Le fichier « " + (dir_ / "binary").string() + " » n'est pas un profil de piano.");
}

// A folder this test cannot write in: read-only by its mode, or, for root,
// whom modes do not stop, a read-only view of it mounted over it.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::filesystem::path& folder) : folder_(folder)
    {
        if (::geteuid() != 0) {
            ok_ = ::chmod(folder.c_str(), 0555) == 0;
            return;
        }
        // The bind makes the folder a mount of its own, so the read-only remount touches this
        // folder and not the file system around it.
        mounted_ = ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
        ok_ = mounted_ && ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
        else
            ::chmod(folder_.c_str(), 0755);
    }
    bool ok() const { return ok_; }

private:
    std::filesystem::path folder_;
    // Kept apart from ok_, since the bind can succeed and the remount fail; the destructor must
    // then still unmount.
    bool mounted_ = false;
    bool ok_ = false;
};

TEST_F(ProfileFile, AReadOnlyFolderRefusesTheWriteAndLeavesTheFileAsItWas)
{
    const auto folder = dir_ / "ro";
    std::filesystem::create_directory(folder);
    const auto path = folder / "piano.txt";
    WriteBytes(path, "45 0.0004\n");
    PianoProfile profile;
    profile.Set(45, 5e-4);
    profile.Set(57, 9e-4);
    std::error_code error;
    {
        // Lives only in this block: its destructor makes the folder writable again before the file
        // is compared and the temporary directory is removed.
        const ReadOnlyFolder readOnly(folder);
        ASSERT_TRUE(readOnly.ok()) << std::strerror(errno);
        EXPECT_FALSE(WritePianoProfile(path, profile, error));
        // Root meets the read-only mount and other users meet the folder's mode, hence two
        // possible errors.
        EXPECT_TRUE(error == std::errc::read_only_file_system || error == std::errc::permission_denied)
            << error.message();
        EXPECT_EQ(WriteFailureText(path, error).rfind("Impossible d'écrire le fichier " + path.string(), 0), 0u);
    }
    EXPECT_EQ(ReadBytes(path), "45 0.0004\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary file left";
    EXPECT_EQ(profile.Measured(57), 9e-4) << "the measurement stays in memory";
}

TEST_F(ProfileFile, TheSettingsChoosePianoModeItsProfileAndItsOctaves)
{
    PianoProfile profile;
    profile.Set(45, 4e-4);
    profile.Set(69, 2e-3);
    std::error_code error;
    ASSERT_TRUE(WritePianoProfile(dir_ / kDefaultPianoProfile, profile, error));
    // An empty profile beside the full one, so that choosing it by name gives a visibly different
    // result: no stretch.
    ASSERT_TRUE(WritePianoProfile(dir_ / "other.txt", PianoProfile{}, error));
    PanelSettings settings;
    std::string problem;
    EXPECT_FALSE(TuningFromSettings(settings, problem, dir_).Stretched);

    settings.Added.Set(kInstrumentName, kPianoKey);
    Tuning tuning = TuningFromSettings(settings, problem, dir_);
    EXPECT_EQ(problem, "");
    EXPECT_TRUE(tuning.Stretched);
    EXPECT_EQ(tuning.Stretch, StretchOf(profile, 4));
    // Only 2, 4 and 6 are octave kinds. Another number, an empty value or a word falls back to 4,
    // without a failure.
    for (const auto& [text, kind] : {std::pair{"2", 2}, {"6", 6}, {"3", 4}, {"", 4}, {"six", 4}}) {
        settings.Added.Set(kOctavesName, text);
        EXPECT_EQ(TuningFromSettings(settings, problem, dir_).Stretch, StretchOf(profile, kind)) << text;
    }
    // A bare name is looked up in the folder passed in. The absolute path set next works even when
    // that folder is "/nowhere".
    settings.Added.Set(kPianoName, "other.txt");
    EXPECT_EQ(TuningFromSettings(settings, problem, dir_).Stretch, KeyStretch{});
    settings.Added.Set(kPianoName, (dir_ / kDefaultPianoProfile).string());
    EXPECT_EQ(TuningFromSettings(settings, problem, "/nowhere").Stretch, StretchOf(profile, 4));
    settings.Added.Set(kPianoName, dir_.string());
    tuning = TuningFromSettings(settings, problem, dir_);
    // Piano mode says why; the tuning stretches nothing.
    EXPECT_EQ(tuning.Stretch, KeyStretch{});
    EXPECT_EQ(problem, "");
}

} // namespace
} // namespace tonalux
