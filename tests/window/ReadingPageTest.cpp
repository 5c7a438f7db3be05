// The preferences page of the gate, the hold and the tolerance in the real
// window: what its bars write, what the frames and the gauge read from them.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest/QTest>

#include <cstdio>
#include <string>

#include "control/SyntheticTone.h"
#include "notes/CentsGauge.h"
#include "window/Form1.h"
#include "window/PreferencesDialog.h"
#include "window/ReadingPage.h"

namespace tonalux {
namespace {

struct NoMessages : Messages {
    void ShowMessage(const std::string&) override {}
};

class ReadingPageTest : public testing::Test {
protected:
    QString Ini() const { return files.filePath("Tonalux.ini"); }
    void WriteIni(const QByteArray& added)
    {
        QFile ini(Ini());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n1\r\n0\r\n" + added);
    }
    QByteArray Contents() const
    {
        QFile f(Ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    SyntheticTone tone{442.0};
    NoMessages messages;
    QTemporaryDir files;
};

// The page under "Lecture", with the level of the sound beside the gate,
// in a picture of the dialog.
TEST_F(ReadingPageTest, ThePageShowsTheSettingsAndTheSoundsLevel)
{
    WriteIni("seuil=-45\r\nmaintien=2\r\n");
    Form1 form{tone, messages, files.path().toStdString()};
    form.show();
    PreferencesDialog& dialog = form.Preferences();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTabWidget* pages = dialog.Pages();
    int index = -1;
    for (int k = 0; k < pages->count(); ++k)
        if (pages->tabText(k) == "Lecture")
            index = k;
    ASSERT_GE(index, 0);
    pages->setCurrentIndex(index);
    ReadingPage& page = form.ReadingPreferences();
    EXPECT_EQ(pages->widget(index), &page);
    EXPECT_EQ(page.Field(ReadingPage::Gate)->text(), "-45");
    EXPECT_EQ(page.Field(ReadingPage::Hold)->text(), "2");
    EXPECT_EQ(page.Field(ReadingPage::Tolerance)->text(), "3");
    EXPECT_EQ(page.LevelField()->text(), "---") << "before any frame";

    // The tone of 100 steps of 8 bits is 20 log10(100 / 128) = -2.1 dBFS.
    form.Controller().Analyse();
    form.Timer().Tick();
    page.ShowLevel();
    EXPECT_EQ(page.LevelField()->text(), "-2");
    EXPECT_NEAR(form.Controller().Level(), 20.0 * std::log10(100.0 / 128.0), 0.01);
    const QImage shot = dialog.grab().toImage();
    ASSERT_TRUE(shot.save(TONALUX_SCREENSHOT_PREFERENCES));
    std::printf("preferences: %s\n", TONALUX_SCREENSHOT_PREFERENCES);
    form.Controller().Stop();
    page.ShowLevel();
    EXPECT_EQ(page.LevelField()->text(), "---");
}

// Each bar writes its line and takes effect at once: the gate and the hold
// for the next frame, the tolerance on the gauge. Their lowest places are
// "no gate" and "no hold", which leave no line.
TEST_F(ReadingPageTest, BarsWriteTheirLinesAndTakeEffect)
{
    {
        Form1 form{tone, messages, files.path().toStdString()};
        ReadingPage& page = form.ReadingPreferences();
        EXPECT_EQ(page.Field(ReadingPage::Gate)->text(), "non");
        EXPECT_EQ(page.Field(ReadingPage::Hold)->text(), "non");
        EXPECT_FALSE(form.Reading().Gated);
        EXPECT_EQ(form.Gauge()->Tolerance(), 3.0);

        page.Bar(ReadingPage::Gate)->setValue(51);
        EXPECT_EQ(page.Field(ReadingPage::Gate)->text(), "-50");
        EXPECT_TRUE(form.Reading().Gated);
        EXPECT_EQ(form.Reading().GateDb, -50.0);
        page.Bar(ReadingPage::Hold)->setValue(4); // 0, 0.5, 1, 2, 3
        EXPECT_EQ(page.Field(ReadingPage::Hold)->text(), "3");
        EXPECT_EQ(form.Reading().HoldSeconds, 3.0);
        page.Bar(ReadingPage::Tolerance)->setValue(6);
        EXPECT_EQ(form.Reading().ToleranceCents, 6.0);
        EXPECT_EQ(form.Gauge()->Tolerance(), 6.0);

        // The up arrow raises the value, as on the panel.
        QScrollBar* gate = page.Bar(ReadingPage::Gate);
        gate->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(form.Reading().GateDb, -49.0);
        EXPECT_TRUE(form.close());
    }
    EXPECT_TRUE(Contents().endsWith("\r\nseuil=-49\r\nmaintien=3\r\ntolerance=6\r\n")) << Contents().toStdString();
    {
        Form1 form{tone, messages, files.path().toStdString()};
        ReadingPage& page = form.ReadingPreferences();
        EXPECT_EQ(page.Bar(ReadingPage::Gate)->value(), 52);
        EXPECT_EQ(form.Gauge()->Tolerance(), 6.0);
        page.Bar(ReadingPage::Gate)->setValue(0);
        page.Bar(ReadingPage::Hold)->setValue(0);
        EXPECT_FALSE(form.Reading().Gated);
        EXPECT_FALSE(form.Reading().Held);
        EXPECT_TRUE(form.close());
    }
    EXPECT_TRUE(Contents().endsWith("\r\n0\r\ntolerance=6\r\n")) << Contents().toStdString();
}

// Values the page cannot use are shown as their defaults and written back as
// they were read, until their bar is moved.
TEST_F(ReadingPageTest, UnusableValuesAreKeptAsRead)
{
    WriteIni("seuil=abc\r\nmaintien=-3\r\ntolerance=\r\n");
    {
        Form1 form{tone, messages, files.path().toStdString()};
        ReadingPage& page = form.ReadingPreferences();
        EXPECT_EQ(form.Reading(), ReadingChoices{});
        EXPECT_EQ(page.Field(ReadingPage::Gate)->text(), "non");
        EXPECT_EQ(page.Field(ReadingPage::Hold)->text(), "non");
        EXPECT_EQ(page.Field(ReadingPage::Tolerance)->text(), "3");
        EXPECT_TRUE(form.close());
    }
    EXPECT_TRUE(Contents().endsWith("\r\nseuil=abc\r\nmaintien=-3\r\ntolerance=\r\n")) << Contents().toStdString();
}


// The help says when to raise the gate, what the hold does and what the
// tolerance means.
TEST_F(ReadingPageTest, HelpExplainsEachSetting)
{
    Form1 form{tone, messages, files.path().toStdString()};
    const QString help = form.findChild<QTextBrowser*>("RichTextBox1")->toPlainText();
    for (const char* words : {"Seuil", "en dBFS", "pièce bruyante", "Niveau actuel", "Maintien", "en secondes",
                              "la dernière note reste affichée", "de 1 à 10 cents", "considérée comme juste"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(words))) << words;
}


// A picture of the header on 442 Hz (+8 c) with a tolerance of 10 cents: the
// centre lit, the stripes white, the marker right of the centre.
TEST_F(ReadingPageTest, ScreenshotWithinTheTolerance)
{
    Form1 form{tone, messages, files.path().toStdString()};
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.ReadingPreferences().Bar(ReadingPage::Tolerance)->setValue(10);
    form.Controller().Analyse();
    for (int k = 0; k < 3; ++k)
        form.Timer().Tick();
    QTRY_VERIFY_WITH_TIMEOUT(!form.Gauge()->Gliding(), 10000);
    EXPECT_EQ(form.findChild<QLabel*>("CentsReadout")->text(), "+8 c");
    const QImage shot = form.grab().toImage();
    form.Controller().Stop();
    ASSERT_TRUE(shot.copy(0, 0, shot.width(), 40 * shot.devicePixelRatio()).save(TONALUX_SCREENSHOT_TOLERANCE));
    std::printf("header: %s\n", TONALUX_SCREENSHOT_TOLERANCE);
    const QRect g = form.Gauge()->geometry();
    const double ratio = shot.devicePixelRatio();
    EXPECT_EQ(shot.pixelColor(static_cast<int>((g.left() + 102) * ratio), static_cast<int>((g.top()) * ratio)),
              QColor(Qt::white));
}

} // namespace
} // namespace tonalux
