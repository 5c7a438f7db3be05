#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "control/SyntheticTone.h"
#include "files/AddedSettings.h"
#include "files/SettingsFile.h"
#include "notes/NoteTables.h"
#include "tests/pitchtrack/GeneratedNotes.h"
#include "window/Form1.h"
#include "window/PanelPlaces.h"
#include "window/PreferencesDialog.h"
#include "window/PitchHistoryWindow.h"

// "Courbe de hauteur" in the real main window, drawn offscreen.

namespace tonalux {
namespace {

struct NoMessages : Messages {
    void ShowMessage(const std::string&) override {}
};

// A sung phrase: LA 3 with vibrato, a silence, then RE 4 steady.
std::vector<float> Phrase(int rate)
{
    return generated::Sing(rate, 3.0, [](double t) {
        if (t < 1.4)
            return generated::NoteHz(45, 5.0 + 30.0 * std::sin(2.0 * std::numbers::pi * 5.5 * t));
        if (t < 1.8)
            return 0.0;
        return generated::NoteHz(50, -8.0);
    });
}

QColor NoteColourOf(int note)
{
    const Colour c = NoteColour[static_cast<std::size_t>(note % 12)];
    return QColor(c.red, c.green, c.blue);
}

int CountColour(const QImage& image, const QColor& colour, int tolerance = 40)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                     + std::abs(c.blue() - colour.blue()) < tolerance;
        }
    return n;
}

// Mean row of the pixels near `colour`, or -1.
double MeanRow(const QImage& image, const QColor& colour)
{
    double sum = 0.0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) < 40) {
                sum += y;
                ++n;
            }
        }
    return n ? sum / n : -1.0;
}

class PitchHistoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    PitchHistoryWindow& Window() { return form.History(); }
    void Open()
    {
        form.HistoryButton()->click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    }
    void FeedPhrase()
    {
        const auto sound = Phrase(form.Settings().SampleRate());
        for (std::size_t at = 0; at < sound.size(); at += 2048)
            Window().FeedForTest(sound.data() + at, std::min<std::size_t>(2048, sound.size() - at), false);
    }
    QString Text(const char* name) { return Window().findChild<QLabel*>(name)->text(); }

    SyntheticTone tone{440.0};
    NoMessages messages;
    QTemporaryDir files;
    Form1 form{tone, messages, files.path().toStdString()};
};

// The held note's deviation is lit within the in-tune tolerance the gauge
// uses, set on the reading's page: -8 c is out of tune at the default 3 c and
// in tune at 10 c.
TEST_F(PitchHistoryTest, TheHeldNotesDeviationIsLitWithinTheTolerance)
{
    Open();
    FeedPhrase();
    const auto ink = [&] { return Window().findChild<QLabel*>("HistoryCents")->palette().color(QPalette::WindowText); };
    ASSERT_TRUE(Text("HistoryCents").startsWith("-8"));
    const QColor green(0, 192, 0);
    EXPECT_NE(ink(), green);
    auto* bar = form.Preferences().findChild<QScrollBar*>("ToleranceBar");
    ASSERT_NE(bar, nullptr);
    bar->setValue(10);
    EXPECT_EQ(ink(), green);
    Window().grab().toImage().save("/tmp/tonalux-curve-in-tune.png");
    bar->setValue(7);
    EXPECT_NE(ink(), green);
}

// The toggle sits on its panel place, in the panel's idiom, and opens and
// closes the window titled as the design of the addition says.
TEST_F(PitchHistoryTest, ButtonOpensAndClosesTheWindow)
{
    QPushButton* button = form.HistoryButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), "HistoryButton");
    EXPECT_EQ(button->text(), "Courbe de hauteur");
    EXPECT_TRUE(button->isCheckable());
    EXPECT_EQ(button->geometry(), panel_places::kHistoryButton);
    EXPECT_FALSE(Window().isVisible());
    Open();
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Window().windowTitle(), "Courbe de hauteur");
    Window().close();
    EXPECT_FALSE(button->isChecked());
    button->click();
    EXPECT_TRUE(Window().isVisible());
    button->click();
    EXPECT_FALSE(Window().isVisible());
}

// A sung phrase: the curve in LA's yellow and RE's green-blue, the RE
// above the LA, a gap between them, note labels, and the figures of the
// note held at the end; screenshots with the spectrogram off and on.
TEST_F(PitchHistoryTest, PhraseDrawsCurveLabelsGapsAndFigures)
{
    Open();
    Window().resize(900, 420);
    FeedPhrase();
    QTest::qWait(20);
    EXPECT_EQ(Text("HistoryNote"), "RE  4");
    EXPECT_TRUE(Text("HistoryCents").startsWith("-8")) << Text("HistoryCents").toStdString();
    EXPECT_EQ(Text("HistoryVibratoRate"), "sans vibrato");

    const QImage off = Window().grab().toImage();
    off.save("/tmp/tonalux-curve-off.png");
    const QColor la = QColor(255, 255, 0), re = QColor(0, 128, 255);
    EXPECT_GT(CountColour(off, la), 200);
    EXPECT_GT(CountColour(off, re), 100);
    const double laRow = MeanRow(off, la), reRow = MeanRow(off, re);
    EXPECT_LT(reRow, laRow) << "the higher note is drawn higher";

    // The gap: no curve colour in the columns of the silence.
    const auto& history = Window().History();
    std::size_t voicedInSilence = 0;
    for (std::size_t i = history.FirstAtOrAfter(1.5); i < history.FirstAtOrAfter(1.75); ++i)
        voicedInSilence += history.At(i).Voiced();
    EXPECT_EQ(voicedInSilence, 0u);
    ASSERT_GE(history.NoteCount(), 1u);
    EXPECT_EQ(history.NoteAt(0).note, 45);
    EXPECT_TRUE(history.NoteAt(0).vibrato);
    EXPECT_NEAR(history.NoteAt(0).vibratoRate, 5.5, 0.3);

    Window().SetSpectrum(true);
    FeedPhrase();
    QTest::qWait(20);
    const QImage on = Window().grab().toImage();
    on.save("/tmp/tonalux-curve-on.png");
    // The spectrum lights the rows of LA's partials under the second phrase
    // (it follows the first a second later), and leaves the silence dark.
    // Lit: bright with blue in it, which neither the ground, the lines nor
    // LA's yellow curve have.
    const auto lit = [](const QImage& image, int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() > 100 && c.blue() > 90;
    };
    const int laY = static_cast<int>(laRow);
    int litOn = 0, litOff = 0;
    for (int x = 75; x < 760; ++x) {
        litOn += lit(on, x, laY);
        litOff += lit(off, x, laY);
    }
    EXPECT_GT(litOn, 40);
    EXPECT_EQ(litOff, 0);
}

// The live curve scrolls what it has shown and draws only what comes in: what
// the screen shows after many steps is the picture drawn whole.
TEST_F(PitchHistoryTest, ScrolledCurveIsTheWholeDrawing)
{
    Open();
    Window().resize(700, 360);
    QTest::qWait(20);
    const int rate = form.Settings().SampleRate();
    // A slow swing around SOL 3 that stays in one range, with a silence.
    const auto sound = generated::Sing(rate, 14.0, [](double t) {
        return t > 9.0 && t < 9.6 ? 0.0 : generated::NoteHz(43, 30.0 * std::sin(2.0 * std::numbers::pi * 0.7 * t));
    });
    const std::size_t piece = static_cast<std::size_t>(rate) / 25;
    for (std::size_t at = 0; at < sound.size(); at += piece) {
        Window().FeedForTest(sound.data() + at, std::min(piece, sound.size() - at), false);
        QCoreApplication::processEvents();
    }
    QTest::qWait(30);
    auto* area = Window().findChild<QWidget*>("HistoryCurve");
    ASSERT_NE(area, nullptr);
    const QPoint at = area->mapTo(&Window(), QPoint(0, 0));
    const QImage shown = Window().screen()->grabWindow(Window().winId()).toImage()
                             .copy(QRect(at, area->size())).convertToFormat(QImage::Format_RGB32);
    const QImage whole = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.save("/tmp/tonalux-curve-scrolled.png");
    whole.save("/tmp/tonalux-curve-whole.png");
    ASSERT_EQ(shown.size(), whole.size());
    int differ = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor a = shown.pixelColor(x, y), b = whole.pixelColor(x, y);
            differ += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60;
        }
    EXPECT_LT(differ, shown.width() * shown.height() / 200) << differ << " pixels differ";
    // The curve itself, all of it: SOL's red in both alike.
    const int curveShown = CountColour(shown, NoteColourOf(43)), curveWhole = CountColour(whole, NoteColourOf(43));
    EXPECT_GT(curveWhole, 1000);
    EXPECT_NEAR(curveShown, curveWhole, curveWhole / 20);
}

// A held note with vibrato shows its rate and extent; in black and white the
// curve is grey.
TEST_F(PitchHistoryTest, VibratoFiguresAndBlackAndWhite)
{
    Open();
    form.Settings().ColourMode = false;
    const int rate = form.Settings().SampleRate();
    const auto sound = generated::Sing(rate, 2.5, generated::Held(45, 10.0, 6.0, 40.0));
    Window().FeedForTest(sound.data(), sound.size(), false);
    QTest::qWait(20);
    EXPECT_EQ(Text("HistoryNote"), "LA  3");
    const QString speed = Text("HistoryVibratoRate"), extent = Text("HistoryVibratoExtent");
    ASSERT_TRUE(speed.startsWith("vibrato ") && speed.endsWith(" Hz")) << speed.toStdString();
    ASSERT_TRUE(extent.startsWith("± ") && extent.endsWith(" c")) << extent.toStdString();
    const auto number = [](QString text) {
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        return text.split(' ')[1].toDouble();
    };
    EXPECT_NEAR(number(speed), 6.0, 0.3);
    EXPECT_NEAR(number(extent), 40.0, 6.0);
    EXPECT_TRUE(Text("HistoryDuration").endsWith(" s"));
    const QImage shot = Window().grab().toImage();
    shot.save("/tmp/tonalux-curve-grey.png");
    EXPECT_GT(CountColour(shot, QColor(128, 128, 128), 12), 200);
    EXPECT_EQ(CountColour(shot, QColor(255, 255, 0), 12), 0);
}

// Space pauses: the picture stays while sound goes on, and the user scrolls
// back; Space again resumes. Pause during a source change and a window at
// its smallest break nothing.
TEST_F(PitchHistoryTest, PauseScrollAndSmallestWindow)
{
    Open();
    for (int i = 0; i < 5; ++i)
        FeedPhrase();
    QTest::keyClick(&Window(), Qt::Key_Space);
    ASSERT_TRUE(Window().Paused());
    const QImage paused = Window().Picture(QSize(600, 300));
    FeedPhrase();
    EXPECT_EQ(Window().Picture(QSize(600, 300)), paused);
    auto* scroll = Window().findChild<QScrollBar*>("HistoryScroll");
    ASSERT_TRUE(scroll->isEnabled());
    EXPECT_GE(scroll->maximum() - scroll->minimum(), 10);
    Window().ScrollBack(1.5);
    EXPECT_NE(Window().Picture(QSize(600, 300)), paused);
    form.Panel(); // a source change while paused
    tone.ChooseSource("autre");
    Window().FeedForTest(std::vector<float>(4096, 0.0f).data(), 4096, true);
    QTest::keyClick(&Window(), Qt::Key_Space);
    EXPECT_FALSE(Window().Paused());
    Window().resize(1, 1);
    QTest::qWait(20);
    EXPECT_FALSE(Window().grab().toImage().isNull());
}

// The shown track saves as the table of --analyse and as a PNG picture.
TEST_F(PitchHistoryTest, SavesTableAndPicture)
{
    Open();
    FeedPhrase();
    const QString table = files.filePath("courbe.tsv"), picture = files.filePath("courbe.png");
    ASSERT_TRUE(Window().SaveTable(table));
    ASSERT_TRUE(Window().SavePicture(picture));
    std::ifstream in(table.toStdString());
    std::string header, line;
    std::getline(in, header);
    EXPECT_EQ(header, "fichier\tdebut_s\tfrequence_Hz\tnote\tcents");
    int rows = 0, la = 0;
    while (std::getline(in, line)) {
        ++rows;
        la += line.find("\tLA  3\t") != std::string::npos;
    }
    EXPECT_GT(rows, 250); // 3 s at 100 points a second or more
    EXPECT_GT(la, 80);
    QImage image(picture);
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(CountColour(image, QColor(255, 255, 0)), 100);
}

// Open at close: courbe=1 and its size are written and the next start opens
// it at that size; a user who never opened it keeps the design's file.
TEST_F(PitchHistoryTest, OpenStateAndSizePersist)
{
    const auto file = std::filesystem::path(files.path().toStdString()) / kSettingsFileName;
    {
        QTemporaryDir other;
        Form1 closed{tone, messages, other.path().toStdString()};
        closed.close();
        const PanelSettings read = LoadSettings(std::filesystem::path(other.path().toStdString()) / kSettingsFileName);
        EXPECT_FALSE(read.Added.Get(kCurveOpenSetting));
    }
    Open();
    Window().resize(640, 360);
    form.close();
    const PanelSettings read = LoadSettings(file);
    EXPECT_EQ(read.Added.Get(kCurveOpenSetting), std::optional<std::string>("1"));
    EXPECT_EQ(read.Added.Get(kCurveSizeSetting), std::optional<std::string>("640x360"));

    Form1 again{tone, messages, files.path().toStdString()};
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_TRUE(again.History().isVisible());
    EXPECT_TRUE(again.HistoryButton()->isChecked());
    EXPECT_EQ(again.History().size(), QSize(640, 360));
}

// Values that cannot be read give the defaults (closed, its own size, ten
// seconds) and are written back as they were read.
TEST_F(PitchHistoryTest, UnreadableSettingsGiveTheDefaultsAndStay)
{
    QTemporaryDir other;
    const auto file = std::filesystem::path(other.path().toStdString()) / kSettingsFileName;
    const std::string added = "courbe=oui\r\ncourbe_taille=grand\r\ncourbe_secondes=999\r\n";
    {
        std::ofstream out(file, std::ios::binary);
        out << "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n1\r\n1\r\n" << added;
    }
    {
        Form1 again{tone, messages, other.path().toStdString()};
        again.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
        EXPECT_FALSE(again.History().isVisible());
        EXPECT_FALSE(again.HistoryButton()->isChecked());
        EXPECT_EQ(CurveSecondsSetting(again.Settings()), kDefaultCurveSeconds);
        again.close();
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find(added), std::string::npos) << text;
}

// Live through the frame cycle: during a run the window reads the capture's
// continuous sound by itself and draws it.
TEST_F(PitchHistoryTest, ReadsTheCaptureDuringARun)
{
    Open();
    form.Controller().Analyse();
    for (int i = 0; i < 40; ++i) {
        form.Timer().Tick();
        Window().Pull();
    }
    EXPECT_EQ(Text("HistoryNote"), "LA  3");
    form.Controller().Stop();
    Window().Pull();
    // The last note held stays shown.
    ASSERT_EQ(Window().History().NoteCount(), 1u);
    EXPECT_EQ(Text("HistoryNote"), "LA  3");
}

} // namespace
} // namespace tonalux
