// The gate, the hold and the tolerance over a real tone from the private
// PulseAudio server, set as a user leaves them in the settings file.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "capture/Audio.h"
#include "capture/PortAudioDriver.h"
#include "files/SettingsFile.h"
#include "notes/CentsGauge.h"
#include "notes/NoteTables.h"
#include "tests/capture/PulseServer.h"
#include "window/Form1.h"
#include "window/ReadingPage.h"

namespace tonalux {
namespace {

struct LiveMessages : Messages {
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

constexpr int kLa3 = 45;

class ReadingLive : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(UsePulseServer()) << "no test sound server"; }

    // The default panel in the strongest-peak reading, then `lines`.
    void Open(const std::string& lines)
    {
        {
            std::ofstream ini(files.path().toStdString() + "/" + kSettingsFileName, std::ios::binary);
            ini << "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n1\r\n0\r\n" << lines;
        }
        form = std::make_unique<Form1>(audio, messages, files.path().toStdString());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->Controller().Analyse();
        ASSERT_EQ(form->Controller().State(), AnalysisState::Running);
    }

    QString Text(const char* name) const { return form->findChild<QLabel*>(name)->text(); }
    bool KeyLit() const { return form->Keyboard()->Colours().Current(kLa3) == NoteColour[PitchClass(kLa3)]; }

    // Runs frames until `done` holds after one, or `limitMs` passes; true if
    // it held.
    template <typename Done> bool FramesUntil(Done done, int limitMs = 15000)
    {
        long seen = form->Controller().FramesRun();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < limitMs) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (form->Controller().FramesRun() == seen)
                continue;
            seen = form->Controller().FramesRun();
            if (done())
                return true;
        }
        return false;
    }

    // The note readout of frames 4 to 12 after now, most frequent first.
    std::string MostFrequentNote()
    {
        std::map<std::string, int> count;
        int frames = 0;
        FramesUntil([&] {
            if (++frames > 3)
                ++count[Text("Label10").toStdString()];
            return frames >= 12;
        });
        std::string best;
        for (const auto& [text, n] : count)
            if (best.empty() || n > count[best])
                best = text;
        return best;
    }

    LiveMessages messages;
    QTemporaryDir files;
    Audio audio{messages, std::make_unique<PortAudioDriver>()};
    std::unique_ptr<Form1> form;
};

// A LA 3 at -6 dBFS: a gate above its level keeps it unheard, one below lets
// it through; the page shows the level the gate is set against.
TEST_F(ReadingLive, GateAboveTheToneKeepsItOutAndBelowLetsItIn)
{
    Tone tone(440.0);
    ASSERT_TRUE(tone.Playing());
    Open("seuil=-3\r\n");
    ASSERT_TRUE(form->Reading().Gated);
    const std::string gated = MostFrequentNote();
    std::printf("gate at -3 dBFS: \"%s\", level %.1f dBFS\n", gated.c_str(), form->Controller().Level());
    EXPECT_EQ(gated, "---");
    EXPECT_FALSE(KeyLit());
    // The player's "vol 0.5": a sine's level of 20 log10(0.5).
    EXPECT_NEAR(form->Controller().Level(), -6.0, 1.5);

    form->ReadingPreferences().Bar(ReadingPage::Gate)->setValue(81); // -20 dBFS
    ASSERT_EQ(form->Reading().GateDb, -20.0);
    const std::string open = MostFrequentNote();
    std::printf("gate at -20 dBFS: \"%s\"\n", open.c_str());
    EXPECT_EQ(open, "LA  3");
    EXPECT_TRUE(KeyLit());
    form->Controller().Stop();
    EXPECT_TRUE(messages.shown.empty());
}

// Half a second's hold: the LA shows while it plays, and once it stops the
// readouts show none, the key its own colour and the gauge nothing.
TEST_F(ReadingLive, HoldEndsTheNoteAfterTheSoundStops)
{
    auto tone = std::make_unique<Tone>(440.0);
    ASSERT_TRUE(tone->Playing());
    Open("maintien=0.5\r\n");
    ASSERT_TRUE(FramesUntil([&] { return Text("Label10") == "LA  3" && KeyLit(); })) << "the tone was never shown";
    EXPECT_TRUE(form->Gauge()->Shown());
    tone.reset();
    QElapsedTimer stopped;
    stopped.start();
    ASSERT_TRUE(FramesUntil([&] { return Text("Label10") == "---"; })) << "the note stayed";
    std::printf("the note went %lld ms after the player stopped\n", static_cast<long long>(stopped.elapsed()));
    EXPECT_GE(stopped.elapsed(), 500);
    EXPECT_EQ(Text("Label8"), "--- Hz");
    EXPECT_EQ(Text("CentsReadout"), "");
    EXPECT_FALSE(KeyLit());
    EXPECT_FALSE(form->Gauge()->Shown());
    form->Controller().Stop();
    EXPECT_TRUE(messages.shown.empty());
}

// 442 Hz is 7.85 cents above LA 3: within a tolerance of 10 the gauge's
// centre lights and its stripes are white, within one of 5 neither.
struct ToleranceCase {
    const char* name;
    const char* line;
    bool lit;
};
void PrintTo(const ToleranceCase& c, std::ostream* out) { *out << c.name; }
class ToleranceLive : public ReadingLive, public testing::WithParamInterface<ToleranceCase> {};

TEST_P(ToleranceLive, TheGaugeLightsWithinTheTolerance)
{
    const ToleranceCase& c = GetParam();
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    Open(c.line);
    const QRgb white = qRgb(255, 255, 255);
    int frames = 0, lit = 0, shown = 0;
    FramesUntil([&] {
        if (++frames <= 3)
            return false;
        const QImage shot = form->Gauge()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int ratio = static_cast<int>(std::lround(shot.devicePixelRatio()));
        const bool centre = shot.pixel(static_cast<int>(CentsGauge::kCentreX - 1) * ratio, 0) == white;
        const bool stripes = shot.pixel(10 * ratio, (CentsGauge::kStrobeTop + 2) * ratio) == white ||
            shot.pixel(20 * ratio, (CentsGauge::kStrobeTop + 2) * ratio) == white;
        shown += Text("CentsReadout") == "+8 c";
        lit += centre && stripes;
        return frames >= 12;
    });
    form->Controller().Stop();
    std::printf("%d of 9 frames read +8 c, %d lit\n", shown, lit);
    EXPECT_GE(shown, 5);
    if (c.lit)
        EXPECT_GE(lit, 5);
    else
        EXPECT_EQ(lit, 0);
    EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Tolerance, ToleranceLive,
                         testing::Values(ToleranceCase{"TenCentsLights", "tolerance=10\r\n", true},
                                         ToleranceCase{"FiveCentsDoesNot", "tolerance=5\r\n", false}),
                         [](const auto& info) { return std::string(info.param.name); });


// Quiet sound through the server in the fundamental reading: a sawtooth (every
// harmonic) and two rendered instrument notes, at -40, -50 and -60 dBFS
// (peak), played as float and as 16-bit sound (sox dithers it).
struct QuietLiveCase {
    std::string name;
    std::vector<std::string> source; // sox's input, up to its effects
    int note;
    double dbfs;
    bool floatSound;
};
void PrintTo(const QuietLiveCase& c, std::ostream* out) { *out << c.name; }

std::vector<QuietLiveCase> QuietLiveCases()
{
    struct Sound {
        const char* name;
        std::vector<std::string> source;
        int note;
    };
    const std::string notes = TONALUX_NOTES_DIR;
    const auto raw = [&](const char* file) {
        return std::vector<std::string>{"-t", "raw", "-r", "32768", "-e", "unsigned", "-b", "8", "-c", "1",
                                        notes + "/" + file};
    };
    const Sound sounds[] = {
        {"Sawtooth220", {"-n"}, 33},
        {"Violin64", raw("violin-64.raw"), 40},
        {"Flute72", raw("flute-72.raw"), 48},
    };
    std::vector<QuietLiveCase> cases;
    for (const bool floatSound : {true, false})
        for (const int dbfs : {-40, -50, -60})
            for (const Sound& sound : sounds)
                cases.push_back({std::string(sound.name) + (floatSound ? "Float" : "Dithered16Bit") +
                                     std::to_string(-dbfs) + "dB",
                                 sound.source, sound.note, static_cast<double>(dbfs), floatSound});
    return cases;
}

// Plays a case's sound on the server's default sink until destroyed.
class QuietPlayer {
public:
    explicit QuietPlayer(const QuietLiveCase& c)
    {
        std::string command = "exec sox";
        for (const std::string& word : c.source)
            command += " '" + word + "'";
        command += c.floatSound ? " -t raw -r 44100 -e floating-point -b 32 -c 1 -" : " -t raw -r 44100 -e signed -b 16 -c 1 -";
        // The synthetic sound at full scale, the notes brought to the level.
        char level[64];
        if (c.source.size() == 1)
            std::snprintf(level, sizeof level, " synth 600 sawtooth 220 vol %.8f", std::pow(10.0, c.dbfs / 20.0));
        else
            std::snprintf(level, sizeof level, " norm %.1f repeat 300", c.dbfs);
        command += level;
        command += std::string(" | pacat --raw --rate=44100 --channels=1 --latency-msec=1000 --format=") +
            (c.floatSound ? "float32le" : "s16le");
        const int before = PactlCount("sink-inputs");
        player_ = std::make_unique<Child>(std::vector<std::string>{"/bin/sh", "-c", command});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (before >= 0 && player_->Started() && std::chrono::steady_clock::now() < deadline) {
            if (PactlCount("sink-inputs") > before) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                playing_ = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    bool Playing() const { return playing_; }

private:
    std::unique_ptr<Child> player_;
    bool playing_ = false;
};

class QuietLive : public ReadingLive, public testing::WithParamInterface<QuietLiveCase> {};

TEST_P(QuietLive, TheFundamentalNamesTheQuietSound)
{
    const QuietLiveCase& c = GetParam();
    QuietPlayer player(c);
    ASSERT_TRUE(player.Playing());
    Open("");
    form->Settings().Fundamental = true;
    const std::string shown = MostFrequentNote();
    std::printf("%s: \"%s\", level %.1f dBFS\n", c.name.c_str(), shown.c_str(), form->Controller().Level());
    EXPECT_EQ(shown, NoteText(c.note));
    form->Controller().Stop();
    EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, QuietLive, testing::ValuesIn(QuietLiveCases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace tonalux
