// How the window ends: the analysis stops before anything is shown.

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <QTemporaryDir>
#include <QPushButton>

#include <string>
#include <vector>

#include "control/SettingsPanel.h"
#include "control/SyntheticTone.h"
#include "window/Form1.h"

namespace tonalux {
namespace {

// Keeps, for each message, whether the analysis was still running when it
// was shown.
struct StateAtMessage : Messages {
    Form1* form = nullptr;
    std::vector<AnalysisState> states;
    void ShowMessage(const std::string&) override { states.push_back(form->Controller().State()); }
};

// Closing during a run where the settings cannot be written (a read-only
// tmpfs; the tests run as root, which a read-only mount still stops): one
// box, shown once the analysis has stopped.
TEST(EndOfProgramTest, TheBoxThatTheSettingsCannotBeWrittenComesAfterTheAnalysisStops)
{
    QTemporaryDir dir;
    ASSERT_EQ(mount("tonalux-test", dir.path().toUtf8().constData(), "tmpfs", MS_RDONLY, "size=64k"), 0)
        << "cannot mount a tmpfs";
    {
        SyntheticTone tone{442.0};
        StateAtMessage messages;
        Form1 form{tone, messages, dir.path().toStdString()};
        messages.form = &form;
        form.show();
        form.Panel().AnalyseButton()->click();
        ASSERT_EQ(form.Controller().State(), AnalysisState::Running);
        EXPECT_TRUE(form.close());
        ASSERT_EQ(messages.states.size(), 1u);
        EXPECT_EQ(messages.states[0], AnalysisState::Idle) << "the box was shown over a running analysis";
    }
    umount2(dir.path().toUtf8().constData(), MNT_DETACH);
}

} // namespace
} // namespace tonalux
