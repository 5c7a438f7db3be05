/*
 * Feeds piano mode synthetic tones and checks what it sends to the note display, the key readout,
 * the messages, the shared tuning and the profile file. Each test configures the mode with a
 * folder first, then plays frames of 4096 samples; EndHeldNote closes a note. A note held for
 * three frames yields a stiffness B for its key, which goes into the profile, changes the tuning's
 * stretch and is written to disk. Without a measurement the frame's own estimate, fixed here at
 * 440, is what reaches the display.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

#include "../analysis/StringTones.h"
#include "../files/TempDirectory.h"
#include "tuning/PianoMode.h"

namespace tonalux {
namespace {

// Keeps each frequency in order, so the size of the list also tells how many frames reached the
// display.
struct Frequencies : NoteDisplay {
    void ShowNote(double f) override { shown.push_back(f); }
    std::vector<double> shown;
};

struct Recorder : Messages {
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

struct Readout : PianoReadout {
    void ShowPianoKey(int k, double b, bool m, double s) override
    {
        key = k;
        B = b;
        measured = m;
        stretch = s;
    }
    void HidePianoKey() override { key = -100; }
    // -100 is no piano key, so a readout that was hidden or not yet shown cannot pass for a
    // measured one.
    int key = -100;
    double B = 0.0;
    bool measured = false;
    double stretch = 0.0;
};

class PianoModeTest : public test::TempDirectoryTest {
protected:
    void SetUp() override
    {
        TempDirectoryTest::SetUp();
        choices.Piano = true;
    }

    // Frames of a held note, as the capture hands them over.
    void Play(const std::vector<float>& tone, int frames, int n = 4096, int rate = 32768)
    {
        // The same sound as unsigned bytes centred on 128: a sample of 0.4 becomes 128 + 50.8,
        // rounded to 179. Clamping keeps a peak beyond full scale from wrapping round.
        std::vector<std::uint8_t> bytes(tone.size());
        for (std::size_t i = 0; i < tone.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(std::clamp(std::lround(128.0 + 127.0 * tone[i]), 0L, 255L));
        // The tone must hold at least frames * n samples, as nothing here checks its length. Each
        // call starts again at the tone's first sample.
        for (int k = 0; k < frames; ++k)
            mode.ShowFrame(440.0, tone.data() + k * n, bytes.data() + k * n, n, rate);
    }
    static std::vector<float> Note(double f0, double B, int rate = 32768, int frames = 5)
    {
        // Stiffness raises the first partial to f0 * sqrt(1 + B). Tests that need it exactly on a
        // key divide by that root first, as with 880 / sqrt(1 + 9e-4).
        auto tone = tones::StringTone(f0, B, rate, 4096 * frames);
        for (float& x : tone)
            x *= 0.4f;
        return tone;
    }

    Frequencies notes;
    Recorder messages;
    Readout readout;
    Tuning tuning;
    // Declared after the objects it is built from, so they exist before it and outlive it.
    PianoMode mode{notes, tuning, messages, &readout};
    TuningChoices choices;
};

TEST_F(PianoModeTest, AHeldNoteIsMeasuredKeptWrittenAndRetunesTheKeyboard)
{
    ASSERT_EQ(French(mode.Configure(choices, dir_)), "");
    EXPECT_TRUE(tuning.Stretched);
    EXPECT_EQ(mode.ProfilePath(), dir_ / kDefaultPianoProfile);
    const double B = 9e-4, f0 = 880.0 / std::sqrt(1.0 + 9e-4);
    Play(Note(f0, B), 2);
    EXPECT_TRUE(mode.Profile().Empty()) << "two frames are not yet a held note";
    // No EndHeldNote came between the calls, so this third frame continues the same note and
    // completes the measurement.
    Play(Note(f0, B), 1);
    ASSERT_EQ(mode.Profile().MeasuredCount(), 1);
    EXPECT_NEAR(mode.Profile().Measured(57) / B, 1.0, 0.1);
    // The note display got the first partial, not the frame's 440.
    ASSERT_EQ(notes.shown.size(), 3u);
    EXPECT_NEAR(1200.0 * std::log2(notes.shown.back() / 880.0), 0.0, 0.5);
    EXPECT_EQ(readout.key, 57);
    EXPECT_TRUE(readout.measured);
    EXPECT_EQ(readout.stretch, tuning.StretchAt(57));
    EXPECT_NE(tuning.Stretch, KeyStretch{});

    PianoProfile written;
    std::string problem;
    ASSERT_TRUE(ReadPianoProfile(dir_ / kDefaultPianoProfile, written, problem));
    // Exact equality: the file must carry every digit of B, not a rounded value.
    EXPECT_EQ(written, mode.Profile());

    // The next key down, held: two keys measured, the first one's B kept.
    const double first = mode.Profile().Measured(57);
    Play(Note(440.0 / std::sqrt(1.0 + 4e-4), 4e-4), 4);
    mode.EndHeldNote();
    EXPECT_EQ(mode.Profile().Measured(57), first);
    EXPECT_NEAR(mode.Profile().Measured(45) / 4e-4, 1.0, 0.1);
    ASSERT_TRUE(ReadPianoProfile(dir_ / kDefaultPianoProfile, written, problem));
    EXPECT_EQ(written, mode.Profile());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PianoModeTest, AVoiceOrSilenceMeasuresNothingAndPassesTheFrameOn)
{
    ASSERT_EQ(French(mode.Configure(choices, dir_)), "");
    auto voice = tones::VoiceTone(330.0, 32768, 4096 * 4);
    Play(voice, 4);
    Play(std::vector<float>(4096 * 4, 0.0f), 4);
    mode.EndHeldNote();
    EXPECT_TRUE(mode.Profile().Empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ / kDefaultPianoProfile));
    // Four voice frames and four silent ones: each is passed on, even when nothing is measured.
    ASSERT_EQ(notes.shown.size(), 8u);
    EXPECT_EQ(notes.shown.back(), 440.0) << "without a measurement, the frame's own estimate";
}

TEST_F(PianoModeTest, OffItOnlyPassesFramesOn)
{
    choices.Piano = false;
    ASSERT_EQ(French(mode.Configure(choices, dir_)), "");
    EXPECT_FALSE(tuning.Stretched);
    Play(Note(880.0, 9e-4), 4);
    EXPECT_TRUE(mode.Profile().Empty());
    EXPECT_EQ(notes.shown, std::vector<double>(4, 440.0));
}

TEST_F(PianoModeTest, AProfileThatCannotBeWrittenIsSaidOnceAndKeptInMemory)
{
    const auto folder = dir_ / "ro";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(French(mode.Configure(choices, folder)), "");
    // Root ignores folder modes, so the folder is bound onto itself and that mount is then made
    // read-only. The flag needs the second call, because a plain bind does not apply it.
    if (::geteuid() == 0) {
        ASSERT_EQ(::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
        ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
    } else {
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    }
    Play(Note(880.0 / std::sqrt(1.0 + 9e-4), 9e-4), 4);
    mode.EndHeldNote();
    Play(Note(440.0 / std::sqrt(1.0 + 4e-4), 4e-4), 4);
    mode.EndHeldNote();
    // Undone before the checks below, so that a failing ASSERT there cannot leave the folder
    // locked, and so that the last note can be written.
    if (::geteuid() == 0)
        ::umount2(folder.c_str(), MNT_DETACH);
    else
        ::chmod(folder.c_str(), 0755);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].rfind("Impossible d'écrire le fichier " + (folder / kDefaultPianoProfile).string(), 0),
              0u);
    EXPECT_EQ(mode.Profile().MeasuredCount(), 2) << "nothing lost";
    // Writable again: the next measurement writes everything.
    Play(Note(220.0 / std::sqrt(1.0 + 2e-4), 2e-4), 4);
    mode.EndHeldNote();
    PianoProfile written;
    std::string problem;
    ASSERT_TRUE(ReadPianoProfile(folder / kDefaultPianoProfile, written, problem));
    // The third key's write also carries the two whose own writes failed.
    EXPECT_EQ(written.MeasuredCount(), 3);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(PianoModeTest, AnUnreadableProfileIsSaidAndTheModeStartsEmpty)
{
    // A folder given as the profile exists but cannot be read as a file, unlike a missing profile,
    // which is simply empty.
    choices.PianoPath = dir_.string();
    EXPECT_EQ(French(mode.Configure(choices, dir_)), "Le profil de piano « " + dir_.string() + " » ne peut pas être lu.");
    EXPECT_TRUE(mode.Profile().Empty());
    EXPECT_EQ(tuning.Stretch, KeyStretch{});
}

} // namespace
} // namespace tonalux
