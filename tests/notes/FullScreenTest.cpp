#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "NotesQtFixture.h"
#include "control/AnalysisController.h"
#include "control/SyntheticTone.h"

namespace tonalux {
namespace {

// The frame's other stages, which these tests do not look at.
struct QuietStages : Trace, FrequencyReadout, SpectrumWriter, PanelStateView, FrameTimer, Messages, Clock {
    void ClearTrace() override {}
    void PlotPoint(int, int, std::uint8_t) override {}
    void ShowFrequency(const std::string&) override {}
    void WriteSpectrum(int, int, const double*) override {}
    void ShowAnalysisState(AnalysisState) override {}
    void StartTimer(int) override {}
    void StopTimer() override {}
    void ShowMessage(const std::string& text) override { ADD_FAILURE() << text; }
    double NowMs() const override { return 0.0; }
};

// A held LA played into a running analysis, as in the program.
class FullScreenTest : public NotesWindowTest {
protected:
    FullScreenTest()
    {
        controller.Analyse();
        EXPECT_EQ(controller.State(), AnalysisState::Running);
    }

    void Tick()
    {
        controller.OnTick();
        QCoreApplication::processEvents();
    }

    static QRgb Middle(QWidget* w) { return Shot(w).pixel(w->width() / 2, w->height() / 2); }

    QuietStages stages;
    SyntheticTone tone{442.0}; // a slightly sharp LA, as a real one often is
    AnalysisController controller{{panel, tone, stages, stages, stages, stages, stages, *presenter, stages, stages}};
};

TEST_F(FullScreenTest, OpensBlackOverTheWholeScreenAndFollowsTheNote)
{
    Tick();
    ASSERT_EQ(readout->text(), "LA  3");
    EXPECT_FALSE(fullScreen->IsActive());

    fullScreen->Open();
    FullScreenWindow* form2 = fullScreen->Window();
    ASSERT_NE(form2, nullptr);
    EXPECT_TRUE(fullScreen->IsActive());
    EXPECT_EQ(form2->objectName(), "Form2");
    EXPECT_TRUE(form2->isVisible());
    EXPECT_TRUE(form2->isWindow());
    EXPECT_TRUE(form2->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form2->windowFlags() & Qt::WindowType_Mask, Qt::Tool); // kept out of the task bar
    EXPECT_TRUE(form2->isFullScreen());
    EXPECT_EQ(form2->geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_FALSE(form2->windowIcon().isNull());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Middle(form2), qRgb(0, 0, 0)); // black until the next frame

    Tick();
    EXPECT_EQ(Middle(form2), qRgb(255, 255, 0));
    EXPECT_EQ(Shot(form2).pixel(0, 0), qRgb(255, 255, 0));

    panel.ColourMode = false;
    Tick();
    EXPECT_EQ(Middle(form2), qRgb(128, 128, 128));

    presenter->ShowNote(0.0); // a frame without a note
    EXPECT_EQ(Middle(form2), qRgb(0, 0, 0));
}

TEST_F(FullScreenTest, AClickClosesItAndTheAnalysisGoesOn)
{
    Tick();
    fullScreen->Open();
    Tick();
    QPointer<FullScreenWindow> form2 = fullScreen->Window();
    ASSERT_FALSE(form2.isNull());
    ASSERT_EQ(Middle(form2), qRgb(255, 255, 0));

    QTest::mouseClick(form2, Qt::LeftButton, {}, QPoint(form2->width() - 3, 7));
    EXPECT_FALSE(fullScreen->IsActive());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form2.isNull());
    EXPECT_EQ(fullScreen->Window(), nullptr);

    EXPECT_TRUE(window->isVisible());
    tone.SetFrequency(FrequencyOf(47));
    const long before = tone.WindowsDelivered();
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_GT(tone.WindowsDelivered(), before);
    EXPECT_EQ(controller.State(), AnalysisState::Running);
    EXPECT_EQ(readout->text(), "SI  3");
    EXPECT_EQ(keyboard->Colours().Current(47), (Colour{0, 255, 0}));
    EXPECT_EQ(keyboard->Colours().Current(45), colours::White);

    // Opened again it is a new window, black whatever the last one showed.
    fullScreen->Open();
    ASSERT_NE(fullScreen->Window(), nullptr);
    EXPECT_EQ(Middle(fullScreen->Window()), qRgb(0, 0, 0));
    Tick();
    EXPECT_EQ(Middle(fullScreen->Window()), qRgb(0, 255, 0));
}

TEST_F(FullScreenTest, ClosingItSomeOtherWayAlsoEndsIt)
{
    fullScreen->Open();
    QPointer<FullScreenWindow> form2 = fullScreen->Window();
    ASSERT_FALSE(form2.isNull());
    delete form2.data();
    EXPECT_FALSE(fullScreen->IsActive());
    Tick(); // a frame with no window to colour
    EXPECT_EQ(readout->text(), "LA  3");
}

// Pictures to look at: the main window's note views holding a LA, and the
// full-screen window showing it.
TEST_F(FullScreenTest, SavesScreenshotsOfAHeldLa)
{
    const QString dir = TONALUX_SHOT_DIR;
    ASSERT_TRUE(QDir().mkpath(dir));
    for (int i = 0; i < 2; ++i)
        Tick();
    const QImage main = Shot(window.get());
    ASSERT_EQ(main.size(), QSize(1000, 473));
    EXPECT_EQ(main.pixel(8 + 106, 156 + 132 + 6), qRgb(255, 255, 0));  // head on the staff
    EXPECT_EQ(main.pixel(184 + 428 + 8, 316 + 128), qRgb(255, 255, 0)); // key 45
    EXPECT_TRUE(main.save(dir + "/main_window_la.png"));

    fullScreen->Open();
    Tick();
    const QImage full = Shot(fullScreen->Window());
    EXPECT_EQ(full.size(), QGuiApplication::primaryScreen()->geometry().size());
    EXPECT_EQ(full.pixel(full.width() - 1, full.height() - 1), qRgb(255, 255, 0));
    EXPECT_TRUE(full.save(dir + "/full_screen_la.png"));
}

} // namespace
} // namespace tonalux
