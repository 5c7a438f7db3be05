// The whole window fed by the sound card: a real tone through the private
// PulseAudio server, frames from the window's own timer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "tests/capture/PulseServer.h"
#include "tests/capture/SoundCaptures.h"
#include "window/Form1.h"

namespace tonalux {
namespace {

struct MessageLog : Messages {
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

class LiveToneTest : public testing::TestWithParam<SoundCapture> {
protected:
    void SetUp() override { ASSERT_TRUE(UsePulseServer()) << "no test sound server"; }

    QString Text(const char* name) const
    {
        auto* label = form->findChild<QLabel*>(name);
        return label ? label->text() : QString("no label ") + name;
    }

    MessageLog messages;
    QTemporaryDir files;
    // Made the way this case's parameter makes it.
    std::unique_ptr<Capture> capture = GetParam().make(messages, GetParam().startPatience);
    std::unique_ptr<Form1> form;
};

// A LA played 23.45 cents sharp, at the default settings (32768 Hz, 4096
// samples, no smoothing, correction 1): the window shows the LA, the
// frequency, and how far it is from the LA.
TEST_P(LiveToneTest, ATone446HzShowsLa3And23CentsSharp)
{
    Tone tone(446.0);
    ASSERT_TRUE(tone.Playing());
    form = std::make_unique<Form1>(*capture, messages, files.path().toStdString());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(Text("CentsReadout"), "") << "before the first frame";

    QTest::mouseClick(form->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    ASSERT_EQ(form->Controller().State(), AnalysisState::Running);
    // The readouts of frames 4 to 12, each read once: the first windows may
    // hold sound from before the run, and on a busy machine the player may
    // miss a beat now and then, so the tone is judged by the middle reading.
    std::vector<QString> notes, frequencies, deviations;
    long seen = 3;
    QElapsedTimer clock;
    clock.start();
    while (deviations.size() < 9 && clock.elapsed() < 15000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (form->Controller().FramesRun() <= seen)
            continue;
        seen = form->Controller().FramesRun();
        notes.push_back(Text("Label10"));
        frequencies.push_back(Text("Label8"));
        deviations.push_back(Text("CentsReadout"));
    }
    const QImage shot = form->grab().toImage();
    form->Controller().Stop();
    ASSERT_EQ(deviations.size(), 9u) << "frames did not come";
    ASSERT_TRUE(shot.save(TONALUX_LIVE_SCREENSHOT));

    std::vector<int> cents;
    for (std::size_t k = 0; k < deviations.size(); ++k) {
        std::printf("reading %zu: \"%s\" \"%s\" \"%s\"\n", k + 1, notes[k].toUtf8().constData(),
                    frequencies[k].toUtf8().constData(), deviations[k].toUtf8().constData());
        const QString& text = deviations[k];
        EXPECT_TRUE(text.endsWith(" c")) << text.toStdString();
        bool whole = false;
        cents.push_back(text.chopped(2).toInt(&whole));
        EXPECT_TRUE(whole) << text.toStdString();
    }
    std::printf("window picture: %s\n", TONALUX_LIVE_SCREENSHOT);
    std::vector<int> sorted = cents;
    std::sort(sorted.begin(), sorted.end());
    const int middle = sorted[sorted.size() / 2];
    EXPECT_NEAR(middle, 23, 1);
    const auto at = std::find(cents.begin(), cents.end(), middle) - cents.begin();
    EXPECT_TRUE(deviations[at].startsWith('+')) << deviations[at].toStdString();
    EXPECT_EQ(notes[at], "LA  3");
    EXPECT_NEAR(frequencies[at].chopped(3).toInt(), 446, 1) << frequencies[at].toStdString();
    EXPECT_TRUE(messages.shown.empty());

    // The picture shows it: green text on the black filler, right of the
    // frequency and short of the duration.
    const QRect place = form->findChild<QLabel*>("CentsReadout")->geometry();
    int green = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            green += c.green() > 128 && c.red() < 64 && c.blue() < 64;
        }
    EXPECT_GT(green, 40) << "the deviation's text in the picture";
}

INSTANTIATE_TEST_SUITE_P(Captures, LiveToneTest, testing::ValuesIn(SoundCaptures()),
                         [](const auto& info) { return SoundCaptureName(info.param); });

} // namespace
} // namespace tonalux

// Under AddressSanitizer: library constructors that run while ALSA loads a PCM
// plugin allocate memory that only the library's own static data points to;
// Pa_Terminate has ALSA unload the plugin, so the memory looks leaked. Full
// malloc stacks let the suppression name that loading and nothing else. An
// abort inside an audio library prints where it came from.
extern "C" __attribute__((used)) const char* __asan_default_options() { return "fast_unwind_on_malloc=0:handle_abort=1"; }

extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:snd_dlopen\n"; }
