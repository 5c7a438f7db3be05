// The window recording straight from the private PulseAudio server of the
// sound tests: a 442 Hz tone played into its default input, and its second
// input, "Sine source at 660 Hz", chosen in the "Entrée" list while the
// analysis runs. Then the same list on PortAudio's path.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "capture/Audio.h"
#include "capture/PortAudioDriver.h"
#include "capture/PulseDriver.h"
#include "files/SettingsFile.h"
#include "tests/capture/JackServer.h"
#include "tests/capture/PulseServer.h"
#include "tests/capture/SoundCaptures.h"
#include "window/Form1.h"

namespace tonalux {
namespace {

struct MessageLog : Messages {
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

class SourceListLiveTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UsePulseServer()) << "no test sound server";
        auto pulse = std::make_unique<PulseDriver>();
        ASSERT_TRUE(pulse->ServerAnswers(std::chrono::seconds(10)));
        capture = std::make_unique<Audio>(messages, std::move(pulse));
        Show();
    }

    void TearDown() override
    {
        form.reset();
        capture.reset();
    }

    void Show()
    {
        form = std::make_unique<Form1>(*capture, messages, files.path().toStdString());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    std::string SettingsText() const
    {
        std::ifstream file(files.path().toStdString() + "/" + kSettingsFileName, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    QComboBox& List() { return *form->findChild<QComboBox*>("SourceList"); }

    // The frequency readout of the frame after `frames` more have run.
    QString ReadAfter(int frames)
    {
        const long target = form->Controller().FramesRun() + frames;
        QElapsedTimer clock;
        clock.start();
        while (form->Controller().FramesRun() < target && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        return form->findChild<QLabel*>("Label8")->text();
    }

    MessageLog messages;
    QTemporaryDir files;
    std::unique_ptr<Capture> capture;
    std::unique_ptr<Form1> form;
};

TEST_F(SourceListLiveTest, ChoosingTheSecondInputWhileRunningReadsItsToneAndIsKept)
{
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    QElapsedTimer clock;
    clock.start();
    while (List().findText("Sine source at 660 Hz") < 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    const int sine = List().findText("Sine source at 660 Hz");
    ASSERT_GT(sine, 0) << "the server's second input is not listed";
    EXPECT_EQ(List().itemText(0), "Par défaut");
    EXPECT_GT(List().findText("Monitor of Tonalux-test-output"), 0) << "the output's monitor is not listed";

    QTest::mouseClick(form->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    ASSERT_EQ(form->Controller().State(), AnalysisState::Running);
    EXPECT_EQ(ReadAfter(4), "442 Hz");

    List().setCurrentIndex(sine);
    emit List().activated(sine);
    // The recording moves from the next window; a frame or two may still
    // hold the first input.
    EXPECT_EQ(ReadAfter(4), "660 Hz");
    EXPECT_EQ(form->Controller().State(), AnalysisState::Running);
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();

    form->close();
    EXPECT_NE(SettingsText().find("\r\nentree=tonalux_sine\r\n"), std::string::npos) << SettingsText();
}

// PortAudio's path, the one a machine without a sound server takes, with a
// JACK server up besides the sound server: ALSA's default device is then
// JACK's, which refuses the panel's rates, and ALSA's pulse device records
// the sound server's input, where the tone plays. The input saved in the
// settings is that pulse device.
class PortAudioSourceListLiveTest : public SourceListLiveTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UsePulseServer()) << "no test sound server";
        ASSERT_TRUE(jack.Started()) << "the JACK test server did not start (scripts/jack-test-server.sh)";
        jack.Use(environment);
        std::ofstream(files.path().toStdString() + "/" + kSettingsFileName, std::ios::binary)
            << "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n1\r\n0\r\nentree=ALSA: pulse\r\n";
        // The case is about what a choice does, not about the start
        // patience: the move to JACK's device closes a stream, fails, looks
        // for every device again and fails again (and would otherwise end
        // with the program's "no answer" message instead of PortAudio's word).
        capture = std::make_unique<Audio>(messages, std::make_unique<PortAudioDriver>(), kLoadedMachinePatience);
        Show();
    }

    // The capture goes before the server: PortAudio aborts the program when
    // it lets go of a JACK server that has gone.
    JackServer jack;
    ScopedEnvironment environment;
};

TEST_F(PortAudioSourceListLiveTest, TheDevicesFoundAreListedAndTheSavedOneRecords)
{
    Tone tone(442.0);
    ASSERT_TRUE(tone.Playing());
    // Found on the capture's own thread, and listed when found.
    QElapsedTimer clock;
    clock.start();
    while (List().findText("pulse") < 0 && clock.elapsed() < (Audio::kStartPatience + kBusyMachineMargin).count())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_GT(List().findText("pulse"), 0) << "ALSA's pulse device is not listed";
    EXPECT_EQ(List().itemText(0), "Par défaut");
    EXPECT_GT(List().findText("system"), 0) << "JACK's device is not listed";
    EXPECT_EQ(List().currentText(), "pulse") << "the saved input is not shown as chosen";

    QTest::mouseClick(form->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    ASSERT_EQ(form->Controller().State(), AnalysisState::Running);
    EXPECT_EQ(ReadAfter(4), "442 Hz");
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();

    // Back to the default while running: JACK's device refuses the rate, and
    // the analysis stops with PortAudio's word, as a start that fails does.
    List().setCurrentIndex(0);
    emit List().activated(0);
    clock.restart();
    while (form->Controller().State() == AnalysisState::Running
           && clock.elapsed() < (kLoadedMachinePatience + kBusyMachineMargin).count())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(form->Controller().State(), AnalysisState::Idle);
    EXPECT_EQ(messages.shown, std::vector<std::string>{Pa_GetErrorText(paInvalidSampleRate)});

    form->close();
    EXPECT_EQ(SettingsText().find("entree="), std::string::npos) << SettingsText();
}

} // namespace
} // namespace tonalux
