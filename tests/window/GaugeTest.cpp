#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest/QTest>

#include "control/SettingsPanel.h"
#include "control/SyntheticTone.h"
#include "notes/CentsGauge.h"
#include "notes/NoteTables.h"
#include "window/Form1.h"

// The deviation gauge in the real main window, drawn offscreen.

namespace tonalux {
namespace {

struct NoMessages : Messages {
    void ShowMessage(const std::string&) override {}
};

const QColor kYellow(255, 255, 0); // LA

class GaugeWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    QLabel* Label(const char* name) { return form.findChild<QLabel*>(name); }
    QImage Shot() { return form.grab().toImage(); }

    // One frame of the tone at `f`, read at once.
    void FrameAt(double f)
    {
        tone.SetFrequency(f);
        if (form.Controller().State() != AnalysisState::Running)
            form.Controller().Analyse();
        form.Timer().Tick();
    }

    // Columns of the window in `colour` along the marker's top row, and the
    // middle of their span in device-independent pixels.
    static double MarkerMiddle(const QImage& shot, const QColor& colour)
    {
        const double ratio = shot.devicePixelRatio();
        const int y = static_cast<int>((1 + CentsGauge::kMarkerTop) * ratio);
        int first = -1;
        int last = -1;
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == colour) {
                if (first < 0)
                    first = x;
                last = x;
            }
        return first < 0 ? -1e9 : (first + last + 1) / 2.0 / ratio;
    }

    // The header band's rows in device pixels, with the gauge's own rectangle
    // blanked out.
    QImage HeaderAroundTheGauge(const QImage& shot)
    {
        const double ratio = shot.devicePixelRatio();
        QImage band = shot.copy(0, 0, shot.width(), static_cast<int>(24 * ratio)).convertToFormat(QImage::Format_RGB32);
        const QRect g = form.Gauge()->geometry();
        for (int y = static_cast<int>(g.top() * ratio); y < std::min<int>(band.height(), (g.bottom() + 1) * ratio); ++y)
            for (int x = static_cast<int>(g.left() * ratio); x < (g.right() + 1) * ratio; ++x)
                band.setPixel(x, y, qRgb(1, 2, 3));
        return band;
    }

    bool GaugeAreaBlack(const QImage& shot)
    {
        const double ratio = shot.devicePixelRatio();
        const QRect g = form.Gauge()->geometry();
        for (int y = static_cast<int>(g.top() * ratio); y < (g.bottom() + 1) * ratio; ++y)
            for (int x = static_cast<int>(g.left() * ratio); x < (g.right() + 1) * ratio; ++x)
                if (shot.pixelColor(x, y) != Qt::black)
                    return false;
        return true;
    }

    SyntheticTone tone{442.0};
    NoMessages messages;
    QTemporaryDir files;
    Form1 form{tone, messages, files.path().toStdString()};
};

// The gauge fills the black strip between the cents readout and the duration
// readout, under the thin strip's visible row and above the trace, and draws
// nothing outside itself: the header's pixels around it are the same with the
// marker at either end and with the gauge hidden, for every duration text.
TEST_F(GaugeWindowTest, StaysInItsAreaAndLeavesTheReadoutsUntouched)
{
    CentsGauge* gauge = form.Gauge();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->objectName(), "CentsGauge");
    const QRect place = gauge->geometry();
    EXPECT_EQ(place, QRect(702, 1, 206, 23));
    EXPECT_TRUE(Label("Label8D")->geometry().contains(place)) << "on the black filler";
    EXPECT_GE(place.top(), 1) << "the thin strip's row stays visible";
    for (const char* other : {"Label10", "Label8", "CentsReadout", "Label7", "scopeBox"})
        EXPECT_FALSE(place.intersects(form.findChild<QWidget*>(other)->geometry())) << other;

    // The widest cents text, "-49 c", then the analysis stops with it shown.
    FrameAt(427.7);
    ASSERT_EQ(Label("CentsReadout")->text(), "-49 c");
    form.Controller().Stop();
    for (int windowExp = 8; windowExp <= 12; ++windowExp) {
        form.Panel().ScrollBar(Bar::SampleRate)->setValue(12);
        form.Panel().ScrollBar(Bar::Window)->setValue(windowExp);
        SCOPED_TRACE(Label("Label7")->text().toStdString());
        gauge->HideGauge();
        const QImage hidden = Shot();
        EXPECT_TRUE(GaugeAreaBlack(hidden));
        for (const double cents : {-50.0, 50.0}) {
            gauge->ShowGauge(cents, {255, 255, 0});
            const QImage shown = Shot();
            EXPECT_FALSE(GaugeAreaBlack(shown));
            EXPECT_EQ(HeaderAroundTheGauge(shown), HeaderAroundTheGauge(hidden)) << cents;
        }
    }
    EXPECT_EQ(Label("Label7")->text(), "1000 ms ");
}

// The scale runs from -50 cents at column 705 to +50 at 905 of the window,
// two pixels a cent; the marker's middle lies within a pixel of its place
// once its glide there is over.
TEST_F(GaugeWindowTest, MarkerLiesWhereTheScalePutsIt)
{
    for (const double cents : {-40.0, -10.0, 0.0, 10.0, 40.0}) {
        SCOPED_TRACE(cents);
        form.Gauge()->ShowGauge(cents, {255, 255, 0});
        QTRY_VERIFY_WITH_TIMEOUT(!form.Gauge()->Gliding(), 10000);
        EXPECT_NEAR(MarkerMiddle(Shot(), kYellow), 805.5 + 2.0 * cents, 1.0);
    }
}

// Within 3 cents either way the centre mark lights white, and it shows above
// and below the marker even with the marker over it.
TEST_F(GaugeWindowTest, CentreLightsWithinThreeCents)
{
    const struct {
        double cents;
        bool lit;
    } cases[] = {{-4.0, false}, {-3.0, true}, {-1.5, true}, {0.0, true}, {2.9, true}, {3.0, true}, {3.2, false}, {20.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cents);
        form.Gauge()->ShowGauge(c.cents, {255, 255, 0});
        const QImage shot = Shot();
        const double ratio = shot.devicePixelRatio();
        // Top and bottom rows of the scale, either side of the centre column 805.
        for (const QPoint p : {QPoint(804, 1), QPoint(806, 1), QPoint(805, 14)}) {
            const QColor seen = shot.pixelColor(static_cast<int>(p.x() * ratio), static_cast<int>(p.y() * ratio));
            EXPECT_EQ(seen == Qt::white, c.lit) << p.x() << "," << p.y();
        }
    }
}

// Frames feed the gauge with the very deviation the cents readout rounds, in
// either reading; black and white draws it grey; a frame without a note, like
// the start, leaves the strip black.
TEST_F(GaugeWindowTest, FollowsTheFramesInEitherReading)
{
    EXPECT_TRUE(GaugeAreaBlack(Shot())) << "before the first note";
    EXPECT_FALSE(form.Gauge()->Shown());

    for (const bool fundamental : {false, true}) {
        SCOPED_TRACE(fundamental ? "fundamental" : "strongest peak");
        if (form.Settings().Fundamental != fundamental)
            QTest::mouseClick(form.Panel().ReadingButton(), Qt::LeftButton);
        FrameAt(446.0);
        ASSERT_EQ(Label("Label10")->text(), "LA  3");
        const double cents = form.Gauge()->Cents();
        EXPECT_EQ(QString::fromStdString(DeviationText(cents)), Label("CentsReadout")->text());
        EXPECT_NEAR(cents, 23.4, 1.5);
        EXPECT_NE(cents, std::round(cents)) << "unrounded";
        EXPECT_NEAR(MarkerMiddle(Shot(), kYellow), 805.5 + 2.0 * cents, 1.0);

        FrameAt(4410.0); // above the keyboard
        ASSERT_EQ(Label("Label10")->text(), "---");
        EXPECT_TRUE(GaugeAreaBlack(Shot()));
        EXPECT_FALSE(form.Gauge()->StrobeRunning());
    }

    QTest::mouseClick(form.Panel().ColourButton(), Qt::LeftButton);
    ASSERT_FALSE(form.Settings().ColourMode);
    FrameAt(446.0);
    const QImage grey = Shot();
    EXPECT_NEAR(MarkerMiddle(grey, QColor(128, 128, 128)), 805.5 + 2.0 * form.Gauge()->Cents(), 1.0);
    EXPECT_LT(MarkerMiddle(grey, kYellow), 0.0) << "no colour left";
    form.Controller().Stop();
}

TEST_F(GaugeWindowTest, HelpSaysHowToReadTheGaugeAndTheStrobe)
{
    const QString help = form.findChild<QTextBrowser*>("RichTextBox1")->toPlainText();
    for (const char* words : {"la jauge montre cet écart", "le centre s'allume", "stroboscope", "s'immobilisent"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(words))) << words;
}

// The window on a sharp LA, saved for a look: the marker right of the centre,
// the centre unlit.
TEST_F(GaugeWindowTest, ScreenshotOnASharpNote)
{
    FrameAt(446.0);
    form.Timer().Tick();
    const QImage shot = Shot();
    ASSERT_TRUE(shot.save(TONALUX_SCREENSHOT_SHARP));
    std::printf("window picture: %s\n", TONALUX_SCREENSHOT_SHARP);
    EXPECT_EQ(Label("CentsReadout")->text(), "+23 c");
    EXPECT_GT(MarkerMiddle(shot, kYellow), 840.0);
    EXPECT_NE(shot.pixelColor(804, 1), QColor(Qt::white));
    form.Controller().Stop();
}

} // namespace
} // namespace tonalux
