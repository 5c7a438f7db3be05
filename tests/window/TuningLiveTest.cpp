// The tuning over a real tone from the private PulseAudio server, in the
// fundamental reading, with the settings a user left in the settings file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "capture/Audio.h"
#include "capture/PortAudioDriver.h"
#include "files/SettingsFile.h"
#include "notes/NoteTables.h"
#include "tests/capture/PulseServer.h"
#include "window/Form1.h"

namespace tonalux {
namespace {

struct LiveMessages : Messages {
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

struct LiveCase {
    const char* name;
    const char* line; // the tuning's line after the nine of the panel
    double f;
    const char* note;
    const char* cents;
    int key;
};
void PrintTo(const LiveCase& c, std::ostream* out) { *out << c.name; }

const LiveCase kLiveCases[] = {
    {"Reference442_442HzIsLa3AtZero", "diapason=442.0", 442.0, "LA  3", "0 c", 45},
    {"SibInstrument_466HzIsWrittenDo4", "transposition=2", 466.16, "DO  4", "0 c", 48},
};

class TuningLive : public testing::TestWithParam<LiveCase> {
protected:
    void SetUp() override { ASSERT_TRUE(UsePulseServer()) << "no test sound server"; }

    QString Text(const char* name) const { return form->findChild<QLabel*>(name)->text(); }

    LiveMessages messages;
    QTemporaryDir files;
    Audio audio{messages, std::make_unique<PortAudioDriver>()};
    std::unique_ptr<Form1> form;
};

TEST_P(TuningLive, ATonePlayedShowsItsNoteUnderTheTuning)
{
    const LiveCase& c = GetParam();
    {
        // The panel's defaults, the fundamental reading, then the tuning.
        std::ofstream ini(files.path().toStdString() + "/" + kSettingsFileName, std::ios::binary);
        ini << "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n1\r\n1\r\n" << c.line << "\r\n";
    }
    Tone tone(c.f);
    ASSERT_TRUE(tone.Playing());
    form = std::make_unique<Form1>(audio, messages, files.path().toStdString());
    ASSERT_TRUE(form->Settings().Fundamental);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->Controller().Analyse();
    ASSERT_EQ(form->Controller().State(), AnalysisState::Running);

    // Frames 4 to 12, each read once; the first windows may hold sound from
    // before the run, and a busy machine may make the player miss a beat, so
    // the tone is judged by its middle reading.
    struct Reading {
        QString note, cents;
        bool keyLit;
    };
    std::vector<Reading> readings;
    long seen = 3;
    QElapsedTimer clock;
    clock.start();
    while (readings.size() < 9 && clock.elapsed() < 15000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (form->Controller().FramesRun() <= seen)
            continue;
        seen = form->Controller().FramesRun();
        const bool lit = form->Keyboard()->Colours().Current(c.key) == NoteColour[PitchClass(c.key)];
        readings.push_back({Text("Label10"), Text("CentsReadout"), lit});
    }
    form->Controller().Stop();
    ASSERT_EQ(readings.size(), 9u) << "frames did not come";

    std::vector<int> cents;
    for (const Reading& r : readings) {
        std::printf("reading: \"%s\" \"%s\"%s\n", r.note.toUtf8().constData(), r.cents.toUtf8().constData(),
                    r.keyLit ? " key lit" : "");
        cents.push_back(r.cents.chopped(2).toInt());
    }
    std::vector<int> sorted = cents;
    std::sort(sorted.begin(), sorted.end());
    const auto at = std::find(cents.begin(), cents.end(), sorted[sorted.size() / 2]) - cents.begin();
    EXPECT_EQ(readings[at].note, c.note);
    EXPECT_EQ(readings[at].cents, c.cents);
    EXPECT_TRUE(readings[at].keyLit) << "key " << c.key;
    EXPECT_TRUE(messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Tuning, TuningLive, ::testing::ValuesIn(kLiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tonalux
