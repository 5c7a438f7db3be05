// The whole window fed by the sound card: a real tone through the private
// PulseAudio server, frames from the window's own timer.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "capture/Audio.h"
#include "tests/capture/PulseServer.h"
#include "window/Form1.h"

namespace tonalux {
namespace {

struct MessageLog : Messages {
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

class LiveToneTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(UsePulseServer()) << "no test sound server"; }

    QString Text(const char* name) const
    {
        auto* label = form->findChild<QLabel*>(name);
        return label ? label->text() : QString("no label ") + name;
    }

    MessageLog messages;
    QTemporaryDir files;
    Audio audio{messages};
    std::unique_ptr<Form1> form;
};

// A LA played 23.45 cents sharp, at the default settings (32768 Hz, 4096
// samples, no smoothing, correction 1): the window shows the LA, the
// frequency, and how far it is from the LA.
TEST_F(LiveToneTest, ATone446HzShowsLa3And23CentsSharp)
{
    Tone tone(446.0);
    ASSERT_TRUE(tone.Playing());
    form = std::make_unique<Form1>(audio, messages, files.path().toStdString());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(Text("Label8C"), "") << "before the first frame";

    QTest::mouseClick(form->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    ASSERT_EQ(form->Controller().State(), AnalysisState::Running);
    // The first windows may hold the sound from before the run: judge a later one.
    QTRY_VERIFY_WITH_TIMEOUT(form->Controller().FramesRun() >= 8, 10000);
    const QImage shot = form->grab().toImage();
    const QString note = Text("Label10");
    const QString frequency = Text("Label8");
    const QString deviation = Text("Label8C");
    form->Controller().Stop();
    ASSERT_TRUE(shot.save(TONALUX_LIVE_SCREENSHOT));
    std::printf("window picture: %s\nreadouts: \"%s\" \"%s\" \"%s\"\n", TONALUX_LIVE_SCREENSHOT,
                note.toUtf8().constData(), frequency.toUtf8().constData(), deviation.toUtf8().constData());

    EXPECT_EQ(note, "LA  3");
    ASSERT_TRUE(frequency.endsWith(" Hz")) << frequency.toStdString();
    EXPECT_NEAR(frequency.chopped(3).toInt(), 446, 1) << frequency.toStdString();
    ASSERT_TRUE(deviation.startsWith('+') && deviation.endsWith(" c")) << deviation.toStdString();
    bool whole = false;
    const int cents = deviation.chopped(2).toInt(&whole);
    ASSERT_TRUE(whole) << deviation.toStdString();
    EXPECT_NEAR(cents, 23, 1) << deviation.toStdString();
    EXPECT_TRUE(messages.shown.empty());

    // The picture shows it: green text on the black filler, right of the
    // frequency and short of the duration.
    const QRect place = form->findChild<QLabel*>("Label8C")->geometry();
    int green = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            green += c.green() > 128 && c.red() < 64 && c.blue() < 64;
        }
    EXPECT_GT(green, 40) << "the deviation's text in the picture";
}

} // namespace
} // namespace tonalux

// Under AddressSanitizer: library constructors that run while ALSA loads a PCM
// plugin allocate memory that only the library's own static data points to;
// Pa_Terminate has ALSA unload the plugin, so the memory looks leaked. Full
// malloc stacks let the suppression name that loading and nothing else.
extern "C" __attribute__((used)) const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:snd_dlopen\n"; }
