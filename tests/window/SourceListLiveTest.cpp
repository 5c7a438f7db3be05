// The window recording straight from the private PulseAudio server of the
// sound tests: a 442 Hz tone played into its default input, and its second
// input, "Sine source at 660 Hz", chosen in the "Entrée" list while the
// analysis runs.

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

#include "capture/PulseCapture.h"
#include "files/SettingsFile.h"
#include "tests/capture/PulseServer.h"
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
        capture = std::make_unique<PulseCapture>(messages);
        ASSERT_TRUE(capture->ServerAnswers(std::chrono::seconds(10)));
        form = std::make_unique<Form1>(*capture, messages, files.path().toStdString());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void TearDown() override
    {
        form.reset();
        capture.reset();
    }

    QComboBox& List() { return *form->findChild<QComboBox*>("ComboEntree"); }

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
    std::unique_ptr<PulseCapture> capture;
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
    std::ifstream file(files.path().toStdString() + "/" + kSettingsFileName, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("\r\nentree=tonalux_sine\r\n"), std::string::npos) << text.str();
}

} // namespace
} // namespace tonalux
