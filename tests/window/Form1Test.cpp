#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include "control/SettingsPanel.h"
#include "control/SyntheticTone.h"
#include "tests/data/PitchCases.h"
#include "window/Form1.h"
#include "window/ScopeBox.h"

QT_BEGIN_NAMESPACE
// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace tonalux {
namespace {

struct MessageLog : Messages {
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

// The real window over a synthetic 442 Hz tone, which the default settings
// read as "442 Hz".
class Form1Test : public testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    template <class T = QWidget>
    T* Find(const char* name)
    {
        if (T* widget = form.findChild<T*>(name))
            return widget;
        throw std::runtime_error(std::string("no child named ") + name);
    }

    QString Text(const char* name)
    {
        if (auto* label = form.findChild<QLabel*>(name))
            return label->text();
        if (auto* field = form.findChild<QLineEdit*>(name))
            return field->text();
        return Find<QPushButton>(name)->text();
    }

    void Click(const char* name) { QTest::mouseClick(Find(name), Qt::LeftButton); }

    // How long `frames` frames may take before the run itself would give up
    // on them: each window's duration plus the stall margin, the patience the
    // program has with a capture. The synthetic tone delivers at once, so on
    // a quiet machine they come in a few milliseconds.
    int FramesDeadlineMs(int frames)
    {
        const PanelSettings& s = form.Settings();
        return frames * static_cast<int>(1000.0 * s.WindowSize() / s.SampleRate() + AnalysisController::kStallMarginMs);
    }

    // The arrows of the little up/down bars.
    void ClickUp(QScrollBar* bar) { QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 2)); }
    void ClickDown(QScrollBar* bar)
    {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
    }

    // Green dots of the trace, by row, from a fresh paint of the area.
    std::map<int, std::set<int>> TraceDots()
    {
        const QImage image = form.Scope().grab().toImage();
        std::map<int, std::set<int>> dots;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c != Qt::black) {
                    EXPECT_EQ(c, QColor(0, 255, 0)) << x << "," << y;
                    dots[y].insert(x);
                }
            }
        return dots;
    }

    SyntheticTone tone{442.0};
    MessageLog messages;
    QTemporaryDir files;
    Form1 form{tone, messages, files.path().toStdString()};
};

TEST_F(Form1Test, OpensWithTheDefaults)
{
    EXPECT_EQ(form.windowTitle(), "Tonalux");
    EXPECT_EQ(form.minimumSize(), QSize(1000, 473));
    EXPECT_EQ(form.maximumSize(), QSize(1000, 473));
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    const QList<QSize> iconSizes = form.windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(16, 16)));
    EXPECT_TRUE(iconSizes.contains(QSize(32, 32)));
    const QRect screen = form.screen()->availableGeometry();
    // Centred, give or take the frame the platform draws round it.
    const QPoint offCentre = form.geometry().center() - screen.center();
    EXPECT_LE(std::abs(offCentre.x()), 3);
    EXPECT_LE(std::abs(offCentre.y()), 3);

    const std::vector<std::pair<const char*, QString>> texts{
        {"Label10", "---"},  {"Label8", " Hz"},        {"Label7", "125 ms "},     {"Text1", "32768"},
        {"Text2", "4096"},   {"Text3", "32"},          {"Text4", "8192"},         {"Text5", "1"},
        {"Text6", "1"},      {"Text9", "1.00000"},     {"Command5", "Noir et blanc"}, {"Command1", "Analyser"},
        {"Command2", "Arrêter"}, {"Command3", "Enregistrer"}, {"Command4", "Plein écran"}, {"Command7", "Aide..."},
        {"Command6", "Fermer"},
    };
    for (const auto& [name, text] : texts)
        EXPECT_EQ(Text(name), text) << name;

    EXPECT_FALSE(Find<QTimer>("Timer1")->isActive());
    EXPECT_EQ(Find<QTimer>("Timer1")->timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(Find("RichTextBox1")->isVisible());
    EXPECT_FALSE(Find("Command6")->isVisible());
    const PanelSettings defaults;
    EXPECT_EQ(form.Settings().WindowSize(), defaults.WindowSize());
    EXPECT_EQ(form.Settings().CorrectionText, "1.00000");
    EXPECT_TRUE(form.Settings().ColourMode);
}

TEST_F(Form1Test, LaysOutTheWindowToThePixel)
{
    const std::vector<std::pair<const char*, QRect>> places{
        {"Label10", {0, -4, 281, 29}},     {"Label8", {280, 0, 285, 25}},     {"Label8D", {564, 0, 437, 25}},
        {"Label7", {916, 8, 85, 17}},      {"Label10H", {0, -4, 1001, 5}},    {"scopeBox", {0, 24, 1000, 121}},
        {"Frame11", {8, 156, 165, 309}},   {"Frame2", {184, 148, 809, 161}},  {"Frame1", {184, 316, 809, 149}},
        {"RichTextBox1", {0, 0, 1001, 473}}, {"Command6", {900, 8, 73, 25}},
        // Inside the settings panel.
        {"VScroll1", {100, 12, 13, 21}},   {"Text1", {112, 12, 37, 21}},      {"VScroll6", {100, 132, 13, 21}},
        {"Text6", {112, 132, 37, 21}},     {"Text9", {268, 12, 49, 21}},      {"Command5", {364, 12, 85, 25}},
        {"Command1", {452, 12, 85, 25}},   {"Command4", {540, 12, 85, 25}},   {"Command2", {628, 12, 85, 25}},
        {"Command3", {716, 12, 85, 25}},   {"Command7", {716, 128, 85, 25}},  {"ReadingButton", {364, 40, 85, 25}},
    };
    for (const auto& [name, place] : places)
        EXPECT_EQ(Find(name)->geometry(), place) << name;

    // Stacking where elements overlap: the thin strip over the header's top
    // row, the trace over the note readout's last row, the duration readout
    // over the filler.
    const std::vector<std::pair<QPoint, const char*>> onTop{
        {{10, 0}, "Label10H"}, {{600, 0}, "Label10H"}, {{10, 24}, "scopeBox"},
        {{950, 10}, "Label7"}, {{700, 10}, "Label8D"}, {{300, 10}, "Label8"}, {{100, 10}, "Label10"},
    };
    for (const auto& [point, name] : onTop)
        EXPECT_EQ(form.childAt(point), Find(name)) << name << " at " << point.x() << "," << point.y();

    // Looks of the header band.
    const std::vector<std::tuple<const char*, QColor, Qt::Alignment, double>> looks{
        {"Label10", QColor(0, 255, 0), Qt::AlignLeft, 18.0},
        {"Label8", QColor(0, 255, 0), Qt::AlignRight, 15.75},
        {"Label7", QColor(0, 192, 0), Qt::AlignRight, 9.75},
    };
    for (const auto& [name, ink, alignment, points] : looks) {
        auto* label = Find<QLabel>(name);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), ink) << name;
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::black)) << name;
        EXPECT_TRUE(label->alignment() & alignment) << name;
        EXPECT_EQ(label->font().pointSizeF(), points) << name;
    }
    EXPECT_EQ(Find<QLabel>("Label10")->font().families().first(), "Gill Sans MT");
    EXPECT_EQ(Find<QLabel>("Label8")->font().families().first(), "Arial");
}

// The deviation readout stands on the black filler right of the frequency,
// in the frequency's looks, clear of every readout and of the trace; it is
// empty until a frame shows a note and again when a frame shows none.
TEST_F(Form1Test, DeviationReadoutSitsOnTheFillerAndFollowsTheFrames)
{
    auto* deviation = Find<QLabel>("CentsReadout");
    auto* frequency = Find<QLabel>("Label8");
    const QRect place = deviation->geometry();
    EXPECT_TRUE(Find("Label8D")->geometry().contains(place)) << "on the filler";
    EXPECT_GT(place.left(), frequency->geometry().right()) << "clear of the frequency";
    // The thin strip lies over the top row of the whole band, this too.
    for (const char* other : {"Label10", "Label8", "Label7", "scopeBox"})
        EXPECT_FALSE(place.intersects(Find(other)->geometry())) << other;
    EXPECT_EQ(deviation->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(deviation->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_TRUE(deviation->alignment() & Qt::AlignLeft);
    EXPECT_EQ(deviation->font(), frequency->font());
    // "-50 c", the widest text, fits whole.
    EXPECT_LE(deviation->fontMetrics().horizontalAdvance("-50 c"), place.width());
    EXPECT_EQ(deviation->text(), "") << "before the first frame";

    // One frame each, read at once; 4410 and 5010 Hz lie in the band but
    // above the keyboard. (A tone on a bin gives the weighting nothing to go
    // on, so none of these is.)
    const std::vector<std::tuple<double, QString, QString>> frames{
        {442.0, "LA  3", "+8 c"}, {436.0, "LA  3", "-16 c"}, {4410.0, "---", ""},
        {519.0, "DO  4", "-14 c"}, {5010.0, "---", ""},    {271.0, "DO#  3", "-39 c"},
    };
    form.Controller().Analyse();
    for (const auto& [f, note, cents] : frames) {
        SCOPED_TRACE(f);
        tone.SetFrequency(f);
        const long before = form.Controller().FramesRun();
        form.Timer().Tick();
        ASSERT_EQ(form.Controller().FramesRun(), before + 1);
        EXPECT_EQ(Text("Label10"), note);
        EXPECT_EQ(Text("CentsReadout"), cents) << Text("Label8").toStdString();
    }
    // The help says what it means, and what the correction does not touch.
    const QString help = Find<QTextBrowser>("RichTextBox1")->toPlainText();
    EXPECT_TRUE(help.contains("l'écart en cents")) << help.toStdString();
    EXPECT_TRUE(help.contains("étalonne seulement l'horloge de la carte son")) << help.toStdString();
    form.Controller().Stop();
}

TEST_F(Form1Test, ScrollBarsStepBetweenTheirLimits)
{
    struct Case {
        const char* bar;
        const char* field;
        Bar setting;
        int low;
        int high;
        const char* lowText;
        const char* highText;
    };
    const std::vector<Case> cases{
        {"VScroll1", "Text1", Bar::SampleRate, 12, 15, "4096", "32768"},
        {"VScroll2", "Text2", Bar::Window, 8, 12, "256", "4096"},
        {"VScroll3", "Text3", Bar::MinFrequency, 0, 13, "1", "8192"},
        {"VScroll4", "Text4", Bar::MaxFrequency, 1, 14, "2", "16384"},
        {"VScroll5", "Text5", Bar::Refresh, 0, 7, "1", "1000"},
        {"VScroll6", "Text6", Bar::Damping, 0, 10, "1", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        auto* bar = Find<QScrollBar>(c.bar);
        EXPECT_EQ(bar->minimum(), c.low);
        EXPECT_EQ(bar->maximum(), c.high);
        EXPECT_TRUE(bar->invertedAppearance());
        // One more click than the range holds: the end stops it.
        for (int k = 0; k <= c.high - c.low; ++k)
            ClickDown(bar);
        EXPECT_EQ(bar->value(), c.low);
        EXPECT_EQ(Text(c.field), c.lowText);
        EXPECT_EQ(form.Settings().Position(c.setting), c.low);
        for (int k = 0; k <= c.high - c.low; ++k)
            ClickUp(bar);
        EXPECT_EQ(bar->value(), c.high);
        EXPECT_EQ(Text(c.field), c.highText);
        EXPECT_EQ(form.Settings().Position(c.setting), c.high);
        // The Up key raises the value too.
        ClickDown(bar);
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_Up);
        EXPECT_EQ(bar->value(), c.high);
    }
}

// The readout follows both bars; its values are PanelSettingsTest's table.
TEST_F(Form1Test, DurationReadoutFollowsRateAndWindow)
{
    Find<QScrollBar>("VScroll1")->setValue(14);
    Find<QScrollBar>("VScroll2")->setValue(9);
    EXPECT_EQ(Text("Label7"), "31 ms ");
    EXPECT_EQ(form.Settings().SampleRate(), 16384);
    EXPECT_EQ(form.Settings().WindowSize(), 512);
}

TEST_F(Form1Test, ColourToggleSwitchesCaptionAndMode)
{
    Click("Command5");
    EXPECT_EQ(Text("Command5"), "Couleur");
    EXPECT_FALSE(form.Settings().ColourMode);
    Click("Command5");
    EXPECT_EQ(Text("Command5"), "Noir et blanc");
    EXPECT_TRUE(form.Settings().ColourMode);
}

TEST_F(Form1Test, CorrectionFieldKeepsWhatIsTyped)
{
    auto* field = Find<QLineEdit>("Text9");
    field->selectAll();
    QTest::keyClicks(field, "0,99");
    EXPECT_EQ(form.Settings().CorrectionText, "0,99");
    EXPECT_EQ(form.Settings().Correction(), 0.0);
    field->selectAll();
    QTest::keyClicks(field, "1.002");
    EXPECT_EQ(form.Settings().Correction(), 1.002);
}

TEST_F(Form1Test, PanelFollowsTheAnalysisState)
{
    struct Expected {
        bool analyse, stop, save, bars, correctionEditable, timer;
    };
    const auto check = [&](const char* when, Expected e) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Find("Command1")->isEnabled(), e.analyse);
        EXPECT_EQ(Find("Command2")->isEnabled(), e.stop);
        EXPECT_EQ(Find("Command3")->isEnabled(), e.save);
        for (const char* bar : {"VScroll1", "VScroll2", "VScroll3", "VScroll4", "VScroll5", "VScroll6"})
            EXPECT_EQ(Find(bar)->isEnabled(), e.bars) << bar;
        EXPECT_EQ(!Find<QLineEdit>("Text9")->isReadOnly(), e.correctionEditable);
        EXPECT_EQ(Find<QTimer>("Timer1")->isActive(), e.timer);
        for (const char* always : {"Command4", "Command5", "Command7", "ReadingButton", "Text9"})
            EXPECT_TRUE(Find(always)->isEnabled()) << always;
    };

    check("at start", {true, false, false, true, true, false});
    Click("Command1");
    check("running", {false, true, true, false, false, true});
    EXPECT_EQ(Find<QTimer>("Timer1")->interval(), 1);
    EXPECT_EQ(tone.Rate(), 32768);
    EXPECT_EQ(tone.BufferSize(), 4096);

    // Frames arrive through the real timer.
    QTRY_VERIFY_WITH_TIMEOUT(tone.WindowsDelivered() >= 3, FramesDeadlineMs(3));
    EXPECT_EQ(Text("Label8"), "442 Hz");
    QTest::keyClicks(Find("Text9"), "5");
    EXPECT_EQ(form.Settings().CorrectionText, "1.00000");

    Click("Command2");
    check("stopped", {true, false, false, true, true, false});
    EXPECT_FALSE(tone.IsOpen());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Form1Test, HelpOpensAndClosesInBothStates)
{
    auto* help = Find<QTextBrowser>("RichTextBox1");
    EXPECT_TRUE(help->isReadOnly());
    EXPECT_TRUE(help->toPlainText().contains("Le mode console"));
    EXPECT_TRUE(help->toPlainText().contains("Le mode plein écran"));

    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "idle");
        if (running)
            Click("Command1");
        Click("Command7");
        ASSERT_TRUE(help->isVisible());
        ASSERT_TRUE(Find("Command6")->isVisible());
        // The panel is covered; only "Fermer" stands above the help.
        for (const char* covered : {"Command1", "Command2", "VScroll1", "Text9", "scopeBox", "Label10"}) {
            QWidget* control = Find(covered);
            const QPoint centre = control->mapTo(&form, control->rect().center());
            QWidget* top = form.childAt(centre);
            EXPECT_TRUE(top == help || help->isAncestorOf(top)) << covered;
        }
        EXPECT_EQ(form.childAt(Find("Command6")->geometry().center()), Find("Command6"));

        if (running) {
            // The analysis goes on beneath the help.
            const long before = tone.WindowsDelivered();
            QTRY_VERIFY_WITH_TIMEOUT(tone.WindowsDelivered() >= before + 3, FramesDeadlineMs(3));
            EXPECT_EQ(Text("Label8"), "442 Hz");
        }
        Click("Command6");
        EXPECT_FALSE(help->isVisible());
        EXPECT_FALSE(Find("Command6")->isVisible());
        EXPECT_EQ(form.Controller().State(), running ? AnalysisState::Running : AnalysisState::Idle);
        EXPECT_EQ(form.childAt(Find("Command7")->mapTo(&form, QPoint(5, 5))), Find("Command7"));
    }
}

TEST_F(Form1Test, TraceDrawsOneDotPerSampleOnlyForAFrame)
{
    EXPECT_TRUE(TraceDots().empty()) << "nothing is drawn while idle";

    struct Case {
        double frequency;
        double amplitude;
        int windowExp;
        std::set<int> rows;
        int columns;
    };
    const std::vector<Case> cases{
        // Silence: one dotted line on the middle row, 256 dots across.
        {442.0, 0.0, 8, {60}, 256},
        // Full scale at an eighth of the rate: 255 on the top row, 0 on the
        // bottom one, the steps between at 219 and 37.
        {4096.0, 128.0, 8, {0, 17, 60, 103, 120}, 256},
        // 4096 samples crowd several dots into each of the 1000 columns.
        {442.0, 0.0, 12, {60}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowExp);
        tone.SetFrequency(c.frequency);
        tone.SetAmplitude(c.amplitude);
        Find<QScrollBar>("VScroll2")->setValue(c.windowExp);
        form.Controller().Analyse();
        form.Timer().Tick();
        const auto dots = TraceDots();
        std::set<int> rows;
        std::set<int> columns;
        for (const auto& [row, xs] : dots) {
            rows.insert(row);
            columns.insert(xs.begin(), xs.end());
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(static_cast<int>(columns.size()), c.columns);
        EXPECT_EQ(*columns.begin(), 0);
        // The area keeps no picture: a repaint not caused by a frame is black.
        EXPECT_TRUE(TraceDots().empty());
        form.Controller().Stop();
    }
}

// The trace as the screen shows it, painted by the window's own repaint
// rather than by a grab: each frame's dots, and none of the frame before.
TEST_F(Form1Test, TheScreenShowsEachFramesDotsAndNoneOfTheFrameBefore)
{
    const auto screenRows = [this] {
        QApplication::processEvents(); // the frame's repaint
        const QRect area = form.Scope().geometry();
        const QImage shot = form.screen()->grabWindow(form.winId()).toImage().copy(area);
        EXPECT_EQ(shot.size(), area.size());
        std::set<int> rows;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) != Qt::black) {
                    EXPECT_EQ(shot.pixelColor(x, y), QColor(0, 255, 0)) << x << "," << y;
                    rows.insert(y);
                }
        return rows;
    };
    Find<QScrollBar>("VScroll2")->setValue(8);
    tone.SetFrequency(4096.0);
    tone.SetAmplitude(128.0);
    form.Controller().Analyse();
    form.Timer().Tick();
    EXPECT_EQ(screenRows(), (std::set<int>{0, 17, 60, 103, 120}));
    tone.SetAmplitude(0.0);
    form.Timer().Tick();
    EXPECT_EQ(screenRows(), std::set<int>{60}) << "the full-scale frame's dots are gone";
    form.Controller().Stop();
}

// A LA held while the window analyses. A synthetic 440 Hz falls exactly on
// bin 55 with both neighbours exactly zero, which gives the weighting nothing
// to go on; 440.4 Hz, still read as 440 Hz, leaks into them as any real
// sound does.
TEST_F(Form1Test, ScreenshotWhileAnalysing440Hz)
{
    tone.SetFrequency(440.4);
    Click("Command1");
    QTRY_VERIFY_WITH_TIMEOUT(tone.WindowsDelivered() >= 5, FramesDeadlineMs(5));
    form.Timer().Tick(); // a frame whose dots the picture shows
    const QImage shot = form.grab().toImage();
    ASSERT_TRUE(shot.save(TONALUX_SCREENSHOT));
    std::printf("window picture: %s\n", TONALUX_SCREENSHOT);

    EXPECT_EQ(shot.size(), QSize(1000, 473));
    EXPECT_EQ(Text("Label8"), "440 Hz");
    EXPECT_EQ(Text("Label10"), "LA  3");
    EXPECT_EQ(shot.pixelColor(700, 10), QColor(Qt::black)) << "the header band";
    EXPECT_EQ(shot.pixelColor(700, 0), form.palette().color(QPalette::Window)) << "the thin strip";
    EXPECT_EQ(shot.pixelColor(160, 300), QColor(Qt::white)) << "the staff panel";
    EXPECT_EQ(shot.pixelColor(620, 440), QColor(255, 255, 0)) << "key 45 lit yellow";
    EXPECT_EQ(shot.pixelColor(8 + 96 + 10, 156 + 132 + 6), QColor(255, 255, 0)) << "the LA's note head";
    int green = 0;
    for (int y = 24; y < 145; ++y)
        for (int x = 0; x < 1000; ++x)
            green += shot.pixelColor(x, y) == QColor(0, 255, 0);
    EXPECT_GT(green, 1000) << "the trace of a 4096-sample frame";
    form.Controller().Stop();
}

} // namespace
} // namespace tonalux

namespace tonalux {
namespace {

// The settings survive a close and a new start, through the real file.
TEST(Form1FilesTest, PositionsCorrectionColourModeAndReadingComeBackAfterARestart)
{
    QTemporaryDir files;
    SyntheticTone tone{442.0};
    MessageLog messages;
    {
        Form1 form{tone, messages, files.path().toStdString()};
        form.show();
        SettingsPanel& panel = form.Panel();
        panel.ScrollBar(Bar::SampleRate)->setValue(13);
        panel.ScrollBar(Bar::Window)->setValue(9);
        panel.ScrollBar(Bar::MinFrequency)->setValue(0);
        panel.ScrollBar(Bar::Damping)->setValue(10);
        panel.CorrectionField()->setText(" 0.99");
        QTest::mouseClick(panel.ColourButton(), Qt::LeftButton);
        QTest::mouseClick(panel.ReadingButton(), Qt::LeftButton);
        // Closed while an analysis runs: still saved.
        QTest::mouseClick(panel.AnalyseButton(), Qt::LeftButton);
        ASSERT_EQ(form.Controller().State(), AnalysisState::Running);
        ASSERT_TRUE(form.close());
        EXPECT_EQ(form.Controller().State(), AnalysisState::Idle);
    }
    QFile ini(files.filePath("Tonalux.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), QByteArray("13\r\n9\r\n0\r\n13\r\n0\r\n10\r\n 0.99\r\n0\r\n1\r\n"));

    Form1 again{tone, messages, files.path().toStdString()};
    again.show();
    SettingsPanel& panel = again.Panel();
    EXPECT_EQ(panel.ScrollBar(Bar::SampleRate)->value(), 13);
    EXPECT_EQ(panel.Field(Bar::SampleRate)->text(), "8192");
    EXPECT_EQ(panel.Field(Bar::Window)->text(), "512");
    EXPECT_EQ(panel.Field(Bar::MinFrequency)->text(), "1");
    EXPECT_EQ(panel.Field(Bar::Damping)->text(), "100");
    EXPECT_EQ(again.findChild<QLabel*>("Label7")->text(), "63 ms ");
    EXPECT_EQ(panel.CorrectionField()->text(), " 0.99");
    EXPECT_EQ(panel.ColourButton()->text(), "Couleur");
    EXPECT_FALSE(again.Settings().ColourMode);
    EXPECT_EQ(panel.ReadingButton()->text(), "Pic dominant");
    EXPECT_TRUE(again.Settings().Fundamental);
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
} // namespace tonalux

namespace tonalux {
namespace {

// Windows of a tone with harmonics 2 to 8 of 220 Hz and no fundamental,
// cut one after another from four seconds of it: its strongest partial is
// the LA at 440 Hz, its fundamental the LA at 220 Hz.
class MissingFundamental : public Capture {
public:
    bool StartCapture(int rate, int size) override
    {
        if (rate != cases::kNoteRate)
            return false;
        size_ = size;
        open_ = true;
        return true;
    }
    bool BufferDone() const override { return open_; }
    void NextBuffer(std::uint8_t* samples) override
    {
        if (at_ + size_ > static_cast<int>(sound_.size()))
            at_ = 0;
        std::copy_n(sound_.begin() + at_, size_, samples);
        at_ += size_;
        ++windows_;
    }
    void StopCapture() override { open_ = false; }
    long Windows() const { return windows_; }

private:
    std::vector<std::uint8_t> sound_ = cases::HarmonicTone(220.0, cases::kNoteRate, 4 * cases::kNoteRate, 0.0, 8, 5);
    int size_ = 0;
    int at_ = 0;
    bool open_ = false;
    long windows_ = 0;
};

class ReadingTest : public testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    QPushButton* Toggle() { return form.Panel().ReadingButton(); }
    QString Readout() { return form.findChild<QLabel*>("Label8")->text(); }
    QString Note() { return form.NoteReadout()->text(); }

    MissingFundamental sound;
    MessageLog messages;
    QTemporaryDir files;
    Form1 form{sound, messages, files.path().toStdString()};
};

TEST_F(ReadingTest, ToggleSitsWhereNothingElseIsAndNamesTheReadingItSwitchesTo)
{
    QPushButton* toggle = form.findChild<QPushButton*>("ReadingButton");
    ASSERT_EQ(toggle, Toggle());
    EXPECT_EQ(toggle->text(), "Fondamentale");
    EXPECT_FALSE(form.Settings().Fundamental);
    for (QWidget* other : form.Panel().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != toggle && other->isVisible()) {
            EXPECT_FALSE(other->geometry().intersects(toggle->geometry())) << other->objectName().toStdString();
        }
    }

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(toggle->text(), "Pic dominant");
    EXPECT_TRUE(form.Settings().Fundamental);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(toggle->text(), "Fondamentale");
    EXPECT_FALSE(form.Settings().Fundamental);
}

TEST_F(ReadingTest, HelpExplainsBothReadings)
{
    const QString help = form.findChild<QTextBrowser*>("RichTextBox1")->toPlainText();
    for (const char* words : {"Fondamentale", "Pic dominant", "accorder un instrument"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(words))) << words;
}

TEST_F(ReadingTest, AClickTakesEffectFromTheNextFrameWhileRunning)
{
    QTest::mouseClick(form.Panel().AnalyseButton(), Qt::LeftButton);
    ASSERT_EQ(form.Controller().State(), AnalysisState::Running);
    form.Timer().Tick();
    EXPECT_EQ(Note(), "LA  3") << "the strongest partial";
    EXPECT_EQ(Readout(), "440 Hz");

    QTest::mouseClick(Toggle(), Qt::LeftButton);
    EXPECT_TRUE(Toggle()->isEnabled());
    EXPECT_EQ(Note(), "LA  3") << "nothing changes before the next frame";
    const long before = sound.Windows();
    form.Timer().Tick();
    ASSERT_EQ(sound.Windows(), before + 1);
    EXPECT_EQ(Note(), "LA  2") << "the fundamental";
    EXPECT_EQ(Readout(), "220 Hz");

    QTest::mouseClick(Toggle(), Qt::LeftButton);
    form.Timer().Tick();
    EXPECT_EQ(Note(), "LA  3");
    form.Controller().Stop();
}

TEST_F(ReadingTest, AClickWhileIdleHoldsForTheNextRun)
{
    QTest::mouseClick(Toggle(), Qt::LeftButton);
    EXPECT_EQ(form.Controller().State(), AnalysisState::Idle);
    QTest::mouseClick(form.Panel().AnalyseButton(), Qt::LeftButton);
    form.Timer().Tick();
    EXPECT_EQ(Note(), "LA  2");
    EXPECT_EQ(Readout(), "220 Hz");
    form.Controller().Stop();
}

// The window in the fundamental reading over a LA whose fundamental is
// missing; the picture is saved for a look.
TEST_F(ReadingTest, ScreenshotOfTheFundamentalReading)
{
    QTest::mouseClick(Toggle(), Qt::LeftButton);
    QTest::mouseClick(form.Panel().AnalyseButton(), Qt::LeftButton);
    for (int k = 0; k < 3; ++k)
        form.Timer().Tick();
    const QImage shot = form.grab().toImage();
    ASSERT_TRUE(shot.save(TONALUX_SCREENSHOT_FUNDAMENTAL));
    std::printf("window picture: %s\n", TONALUX_SCREENSHOT_FUNDAMENTAL);

    EXPECT_EQ(Readout(), "220 Hz");
    EXPECT_EQ(Note(), "LA  2");
    EXPECT_TRUE(Toggle()->isVisible());
    EXPECT_EQ(Toggle()->text(), "Pic dominant");
    // Key 33 (LA 2) lit yellow, key 45 (LA 3) back to white.
    EXPECT_EQ(shot.pixelColor(620, 440), QColor(Qt::white));
    int yellowKeys = 0;
    for (int x = 184; x < 993; ++x)
        yellowKeys += shot.pixelColor(x, 440) == QColor(255, 255, 0);
    EXPECT_GT(yellowKeys, 0);
    EXPECT_LT(yellowKeys, 15) << "one white key's width";
    form.Controller().Stop();
}

} // namespace
} // namespace tonalux
