// Piano mode and the scales of any size on the real window, offscreen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "control/SettingsPanel.h"
#include "control/SyntheticTone.h"
#include "files/SettingsFile.h"
#include "tests/analysis/StringTones.h"
#include "tuning/TuningSettings.h"
#include "window/Form1.h"
#include "window/PanelPlaces.h"
#include "window/PianoPage.h"
#include "window/PreferencesDialog.h"
#include "window/TuningControls.h"
#include "window/TuningCurve.h"

namespace tonalux {
namespace {

// Runs the real main window against a made tone and checks piano mode, stretched octaves and Scala
// scales through the widgets a user would touch. Each test gets a fresh temporary folder and an
// open window, changes something on the piano page, then compares the stored settings, the current
// tuning and the readouts. Sound reaches the window in two ways: string notes go straight into
// piano mode, while the scale test retunes the shared tone and ticks the frame timer by hand. The
// folder and the message log outlive the window, so closing and opening again acts as a restart of
// the program.
struct MessageLog : Messages {
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

// Binary mode keeps the line ends as given, and the stream closes on return, so the file is
// complete before the window reads it.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class PianoWindow : public testing::Test {
protected:
    void SetUp() override { Open(); }
    void Open()
    {
        form = std::make_unique<Form1>(tone, messages, dir);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // close() comes before the window is destroyed because closing is what writes the settings
    // that the next Open() reads back.
    void Close()
    {
        form->close();
        form.reset();
    }
    PianoPage& Page() { return form->PianoPreferences(); }

    // Frames of a held string note, through piano mode as the frame cycle
    // hands them over.
    void PlayString(double first, double B, int frames)
    {
        // Stiffness raises partial n by sqrt(1 + B n²), so dividing by sqrt(1 + B) puts the first
        // partial exactly on `first`: for 880 Hz and B = 9e-4 the string's base is about 879.60
        // Hz.
        auto sound = tones::StringTone(first / std::sqrt(1.0 + B), B, 32768, 4096 * frames);
        std::vector<std::uint8_t> bytes(sound.size());
        for (std::size_t i = 0; i < sound.size(); ++i) {
            sound[i] *= 0.4f;
            // The same scaled sample as unsigned 8-bit sound around 128: 0.4 gives 178.8, stored
            // as 179. The clamp comes before the cast, which would otherwise wrap.
            bytes[i] = static_cast<std::uint8_t>(std::clamp(std::lround(128.0 + 127.0 * sound[i]), 0L, 255L));
        }
        // The frames follow one another without overlap, 4096 samples or 125 ms each. The pitch is
        // handed over as known, so nothing here depends on detecting it.
        for (int k = 0; k < frames; ++k)
            form->Piano().ShowFrame(first, sound.data() + 4096 * k, bytes.data() + 4096 * k, 4096, 32768);
    }

    SyntheticTone tone{440.0};
    MessageLog messages;
    QTemporaryDir files;
    // Built from `files`, so it has to be declared after it.
    std::string dir = files.path().toStdString();
    // Declared last so that it is destroyed first, before the tone and the messages it was built
    // with and before the folder is removed.
    std::unique_ptr<Form1> form;
};

TEST_F(PianoWindow, ThePageSetsPianoModeItsOctavesAndProfileAndTheyComeBack)
{
    QTabWidget* pages = form->Preferences().Pages();
    int at = -1;
    for (int k = 0; k < pages->count(); ++k)
        if (pages->tabText(k) == "Piano et gammes")
            at = k;
    // The page is looked up by its tab label; -1 means no tab carries it.
    ASSERT_GE(at, 0);
    EXPECT_EQ(pages->widget(at), &Page());
    EXPECT_FALSE(Page().PianoBox()->isChecked());
    EXPECT_FALSE(form->CurrentTuning().Stretched);
    EXPECT_EQ(Page().OctavesList()->currentIndex(), 1) << "4:2 by default";
    EXPECT_EQ(Page().ProfileLabel()->text(), kDefaultPianoProfile);

    Page().PianoBox()->setChecked(true);
    EXPECT_EQ(form->Settings().Added.Get(kInstrumentName), "piano");
    EXPECT_TRUE(form->CurrentTuning().Stretched);
    PlayString(880.0, 9e-4, 4);
    EXPECT_EQ(form->Piano().Profile().MeasuredCount(), 1);
    EXPECT_TRUE(form->PianoReadout()->isVisible());
    // A copy taken before the octave type changes, for the comparison below.
    const KeyStretch fourTwo = form->CurrentTuning().Stretch;

    Page().OctavesList()->setCurrentIndex(2);
    // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so the test sends
    // it itself.
    emit Page().OctavesList()->activated(2);
    EXPECT_EQ(form->Settings().Added.Get(kOctavesName), "6");
    EXPECT_GT(form->CurrentTuning().StretchAt(84), fourTwo.back()) << "6:3 octaves are wider";

    const std::string other = dir + "/salon.txt";
    Page().ChooseProfile(QString::fromStdString(other));
    EXPECT_EQ(form->Settings().Added.Get(kPianoName), other);
    EXPECT_TRUE(form->Piano().Profile().Empty()) << "a new profile starts empty";
    EXPECT_EQ(form->CurrentTuning().Stretch, KeyStretch{});
    // Gives the new profile one key, 440 Hz being key 45, so that the restart below can tell it
    // from the first profile, which had measured 880 Hz.
    PlayString(440.0, 4e-4, 4);

    Close();
    Open();
    EXPECT_TRUE(Page().PianoBox()->isChecked());
    EXPECT_EQ(Page().OctavesList()->currentIndex(), 2);
    EXPECT_EQ(Page().ProfileLabel()->text(), "salon.txt");
    EXPECT_EQ(form->Piano().Profile().MeasuredCount(), 1);
    // Within 10 % of the B that was played: 3.6e-4 to 4.4e-4.
    EXPECT_NEAR(form->Piano().Profile().Measured(45) / 4e-4, 1.0, 0.1);

    Page().PianoBox()->setChecked(false);
    // Leaving piano mode removes the setting altogether instead of storing another value.
    EXPECT_FALSE(form->Settings().Added.Get(kInstrumentName));
    EXPECT_FALSE(form->CurrentTuning().Stretched);
    EXPECT_FALSE(form->PianoReadout()->isVisible());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PianoWindow, TheReadoutHasAPlaceOfItsOwnOnThePanel)
{
    EXPECT_EQ(form->PianoReadout()->geometry(), panel_places::kPianoReadout);
    EXPECT_EQ(form->PianoReadout()->parentWidget(), &form->Panel());
    EXPECT_FALSE(form->PianoReadout()->isVisible());
    // Direct children only: a deeper widget's geometry is relative to its own parent and could not
    // be compared with the readout's.
    for (QWidget* child : form->Panel().findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != form->PianoReadout() && child->isVisible()) {
            EXPECT_FALSE(child->geometry().intersects(form->PianoReadout()->geometry()))
                << child->objectName().toStdString();
        }
}

TEST_F(PianoWindow, AScaleOfNineteenIsPlacedByItsKeyboardMapping)
{
    const std::string scl = dir + "/19.scl";
    std::string text = "19 equal\n19\n";
    // The decimal point makes Scala read a line as cents, not as a ratio; std::to_string writes
    // step 1 as 63.157895. The closing 2/1 is degree 19.
    for (int k = 1; k < 19; ++k)
        text += std::to_string(1200.0 * k / 19) + "\n";
    WriteText(scl, text + "2/1\n");
    ASSERT_TRUE(form->TuningPanel().ImportScala(QString::fromStdString(scl)));
    EXPECT_EQ(form->TuningPanel().ScalaLabel()->text(), "Gamme Scala : 19.scl (19 degrés)");
    form->Controller().Analyse();
    tone.SetFrequency(440.0 * std::exp2(9.0 * 100.0 / 1200.0 - 1.0)); // LA 3's tonic is DO: FA# 3 is 9 steps up
    form->Timer().Tick();
    form->Controller().Stop();

    // In order: map size 0 (keys follow the degrees one by one), first and last key, middle key,
    // reference key, its frequency, and the degree of the formal octave.
    WriteText(dir + "/415.kbm", "0\n0\n127\n69\n69\n415.0\n19\n");
    Page().ChooseKeyboardMapping(QString::fromStdString(dir + "/415.kbm"));
    EXPECT_EQ(form->Settings().Added.Get(kKbmName), dir + "/415.kbm");
    EXPECT_EQ(Page().MappingLabel()->text(), "415.kbm");
    form->Controller().Analyse();
    tone.SetFrequency(415.0 * std::exp2(10.0 / 1200.0));
    form->Timer().Tick();
    EXPECT_EQ(form->NoteReadout()->text(), "0°  3");
    EXPECT_EQ(form->findChild<QLabel*>("CentsReadout")->text(), "+10 c");
    // Three steps of 19 are 189.5 cents, about 463.0 Hz, hence degree 3 with no deviation.
    tone.SetFrequency(415.0 * std::exp2(3.0 / 19.0));
    form->Timer().Tick();
    EXPECT_EQ(form->NoteReadout()->text(), "3°  3");
    EXPECT_EQ(form->findChild<QLabel*>("CentsReadout")->text(), "0 c");
    form->Controller().Stop();

    // A mapping that does not read: its reason, the one in use kept.
    WriteText(dir + "/bad.kbm", "0\n0\n127\n69\n69\nLA\n19\n");
    Page().ChooseKeyboardMapping(QString::fromStdString(dir + "/bad.kbm"));
    // Exactly one message also shows that the good mapping was taken silently; the assertion
    // guards the index below.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "Ce fichier de clavier Scala (.kbm) a une fréquence de référence qui ne se lit pas.");
    EXPECT_EQ(form->Settings().Added.Get(kKbmName), dir + "/415.kbm");
    // An empty path drops the mapping.
    Page().ChooseKeyboardMapping({});
    EXPECT_FALSE(form->Settings().Added.Get(kKbmName));
    EXPECT_EQ(Page().MappingLabel()->text(), "aucun : la gamme part de la tonique");
}

TEST_F(PianoWindow, ScreenshotOfPianoModeWithItsCurve)
{
    PianoProfile profile;
    for (const auto& [key, B] : {std::pair{9, 1.5e-4}, {33, 2e-4}, {45, 4e-4}, {57, 9e-4}, {69, 2.5e-3}})
        profile.Set(key, B);
    std::error_code error;
    // Written under the default name before the box is checked, so piano mode has these five keys
    // to work from.
    ASSERT_TRUE(WritePianoProfile(dir + "/" + kDefaultPianoProfile, profile, error));
    Page().PianoBox()->setChecked(true);
    const double target = 880.0 * std::exp2(form->CurrentTuning().StretchAt(57) / 1200.0);
    // Four cents below the stretched place of key 57, not below 880 Hz; the -4 c readout thus
    // shows that deviations are counted from the stretched target.
    PlayString(target * std::exp2(-4.0 / 1200.0), 9e-4, 3);
    EXPECT_EQ(form->NoteReadout()->text(), "LA  4");
    EXPECT_EQ(form->findChild<QLabel*>("CentsReadout")->text(), "-4 c");
    Page().CurveButton()->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Page().Curve()));
    const QImage window = form->grab().toImage();
    const QImage curve = Page().Curve()->grab().toImage();
    // The curve is drawn: its yellow line and its green dots.
    int yellow = 0, green = 0;
    for (int y = 0; y < curve.height(); ++y)
        for (int x = 0; x < curve.width(); ++x) {
            const QColor c = curve.pixelColor(x, y);
            yellow += c.red() > 200 && c.green() > 200 && c.blue() < 60;
            green += c.red() < 60 && c.green() > 200 && c.blue() < 60;
        }
    EXPECT_GT(yellow, 300);
    // At least 20 pixels for each of the five measured keys.
    EXPECT_GT(green, 5 * 20);
    QImage shot(window.width() + curve.width() + 8, std::max(window.height(), curve.height()), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the gap and the area beside the shorter picture are
    // never painted.
    shot.fill(Qt::darkGray);
    QPainter painter(&shot);
    painter.drawImage(0, 0, window);
    painter.drawImage(window.width() + 8, 0, curve);
    painter.end();
    ASSERT_TRUE(shot.save(TONALUX_SCREENSHOT_PIANO));
    std::printf("window picture: %s\n", TONALUX_SCREENSHOT_PIANO);

    // The page itself.
    form->Preferences().Pages()->setCurrentWidget(&Page());
    form->Preferences().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form->Preferences()));
    ASSERT_TRUE(form->Preferences().grab().save(TONALUX_SCREENSHOT_PIANO_PAGE));
    std::printf("page picture: %s\n", TONALUX_SCREENSHOT_PIANO_PAGE);
}

} // namespace
} // namespace tonalux
