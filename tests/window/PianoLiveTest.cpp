// Piano mode over a real piano-like note from the private PulseAudio server:
// the note is measured, named against its stretched target, and its B goes
// into the profile.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "capture/Audio.h"
#include "capture/PortAudioDriver.h"
#include "files/SettingsFile.h"
#include "notes/NoteTables.h"
#include "tests/analysis/StringTones.h"
#include "tests/capture/PulseServer.h"
#include "tuning/PianoProfile.h"
#include "tuning/TuningSettings.h"
#include "window/Form1.h"
#include "window/PianoPage.h"
#include "window/TuningCurve.h"

namespace tonalux {
namespace {

// Plays a synthesized piano note through the test sound server and lets the real window capture
// it, name it, measure it and store the result. A profile and a settings file go into a temporary
// directory first, because the form takes both from there when it is built. Recording then plays
// the note from a raw file while the event loop drives the window's own frames. The readings are
// judged by their median, and the profile is read back from disk at the end. Messages are
// collected here so that the test can require that there were none.
struct LiveMessages : Messages {
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

// A sound file played on the server's sink, as a user plays a recording.
class Recording {
public:
    // Converts the sound to 16-bit mono, starts the player and blocks until the server lists a new
    // stream or ten seconds pass. A timeout leaves Playing() false, so callers must check it
    // before listening.
    Recording(const std::vector<float>& sound, const std::string& path)
    {
        std::ofstream out(path, std::ios::binary);
        for (const float x : sound) {
            // Clamping first keeps the product within 32000, which fits 16 bits; a sample of 0.35
            // becomes 11200.
            const auto s = static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32000.0));
            out.write(reinterpret_cast<const char*>(&s), 2);
        }
        // Closed before the player starts, so that it finds the whole file.
        out.close();
        // Counted before the launch, so a stream that was already there is not taken for this one.
        const int before = PactlCount("sink-inputs");
        player_ = std::make_unique<Child>(std::vector<std::string>{
            "pacat", "--raw", "--rate=44100", "--format=s16le", "--channels=1", "--latency-msec=1000", path});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!playing_ && std::chrono::steady_clock::now() < deadline) {
            playing_ = PactlCount("sink-inputs") > before;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    bool Playing() const { return playing_; }

private:
    std::unique_ptr<Child> player_;
    bool playing_ = false;
};

TEST(PianoLive, APianoNoteShowsItsStretchedTargetsDeviationAndIsMeasured)
{
    ASSERT_TRUE(UsePulseServer()) << "no test sound server";
    LiveMessages messages;
    QTemporaryDir files;
    const std::string dir = files.path().toStdString();
    // A tuner's profile so far: the middle and one treble LA.
    PianoProfile profile;
    // Key 69 is the LA of 1760 Hz played below, which puts 57 and 45 one and two octaves lower, at
    // 880 and 440 Hz.
    profile.Set(45, 4e-4);
    profile.Set(57, 9e-4);
    profile.Set(69, 2.5e-3);
    std::error_code error;
    ASSERT_TRUE(WritePianoProfile(dir + "/" + kDefaultPianoProfile, profile, error));
    {
        // The inner scope closes the file before the form is built. The last line is what selects
        // the piano; the nine before it are defaults.
        std::ofstream ini(dir + "/" + kSettingsFileName, std::ios::binary);
        ini << "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n1\r\n0\r\ninstrument=piano\r\n";
    }
    // LA 5 played 8 cents above its stretched target, its own B that of the
    // profile, ringing on.
    const double stretch = StretchOf(profile, 4)[69 - kLowestKey];
    // This bound gives the test its force: a deviation taken from equal temperament would read
    // above 11 cents, outside the 6 to 10 accepted below.
    ASSERT_GT(stretch, 3.0) << "a treble LA stands above equal temperament";
    // With a stretch of 4 cents, for example, the tone lies 12 cents up, at about 1772.2 Hz.
    const double first = 1760.0 * std::exp2((stretch + 8.0) / 1200.0);
    // A stiff string's partial n sounds at n times f0 times the root of 1 + B n². Dividing by that
    // root for n = 1 puts the first partial itself on `first`. The 40 seconds of sound outlast the
    // 20 second limit on the readings.
    auto sound = tones::StringTone(first / std::sqrt(1.0 + 2.5e-3), 2.5e-3, 44100, 44100 * 40, 7, 2e-3, 0.0, 1, 0.0);
    for (float& x : sound)
        x *= 0.35f;
    Recording note(sound, dir + "/la5.raw");
    ASSERT_TRUE(note.Playing());

    Audio audio{messages, std::make_unique<PortAudioDriver>()};
    Form1 form(audio, messages, dir);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(form.Piano().Active());
    form.Controller().Analyse();
    ASSERT_EQ(form.Controller().State(), AnalysisState::Running);

    std::vector<int> cents;
    std::vector<QString> notes;
    // Frames 1 to 3 are passed over, and each later frame is read at most once.
    long seen = 3;
    QElapsedTimer clock;
    clock.start();
    while (cents.size() < 9 && clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (form.Controller().FramesRun() <= seen)
            continue;
        seen = form.Controller().FramesRun();
        const QString text = form.findChild<QLabel*>("CentsReadout")->text();
        std::printf("reading: \"%s\" \"%s\" \"%s\"\n", form.NoteReadout()->text().toUtf8().constData(),
                    text.toUtf8().constData(), form.PianoReadout()->text().toUtf8().constData());
        notes.push_back(form.NoteReadout()->text());
        // The last two characters are the unit, so "+8 c" gives 8. An empty readout becomes -999,
        // which sorts to the bottom and cannot pass for a small deviation.
        cents.push_back(text.isEmpty() ? -999 : text.chopped(2).toInt());
    }
    ASSERT_EQ(cents.size(), 9u) << "frames did not come";
    std::vector<int> sorted = cents;
    std::sort(sorted.begin(), sorted.end());
    // The middle reading: 8 cents from the stretched target, give or take
    // what the new measurement moves the target by.
    EXPECT_NEAR(sorted[4], 8, 2);
    // The note's name gets no such allowance: all nine readings must agree.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "LA  5"), 9);
    EXPECT_TRUE(form.PianoReadout()->isVisible());
    EXPECT_TRUE(form.PianoReadout()->text().startsWith("B 2")) << form.PianoReadout()->text().toStdString();

    // The screenshot of piano mode with its curve beside the window.
    form.PianoPreferences().CurveButton()->click();
    QCoreApplication::processEvents();
    const QImage window = form.grab().toImage();
    const QImage curve = form.PianoPreferences().Curve()->grab().toImage();
    QImage shot(window.width() + curve.width() + 8, std::max(window.height(), curve.height()), QImage::Format_RGB32);
    shot.fill(Qt::darkGray);
    {
        // The painter's scope ends before the picture is saved, so that painting on it has
        // finished.
        QPainter painter(&shot);
        painter.drawImage(0, 0, window);
        painter.drawImage(window.width() + 8, 0, curve);
    }
    EXPECT_TRUE(shot.save(TONALUX_PIANO_SCREENSHOT));
    form.Controller().Stop();
    // The held note is ended before the profile is read back, so that its measurement is in the
    // file.
    form.Piano().EndHeldNote();

    PianoProfile written;
    std::string problem;
    ASSERT_TRUE(ReadPianoProfile(dir + "/" + kDefaultPianoProfile, written, problem));
    // Accepts a measured B within a tenth of the one played, 2.25e-3 to 2.75e-3. Key 45 was not
    // played, so its value must come back exactly.
    EXPECT_NEAR(written.Measured(69) / 2.5e-3, 1.0, 0.1);
    EXPECT_EQ(written.Measured(45), 4e-4);
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();
}

} // namespace
} // namespace tonalux
