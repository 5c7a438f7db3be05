// The instrument's controls and the string readout on the real window,
// offscreen, over a synthetic tone; the reference tone through a player that
// records what it is asked.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "control/SyntheticTone.h"
#include "files/SettingsFile.h"
#include "notes/CentsGauge.h"
#include "tuning/InstrumentSettings.h"
#include "window/Form1.h"
#include "window/InstrumentPage.h"
#include "window/PianoPage.h"
#include "window/PanelPlaces.h"
#include "window/PreferencesDialog.h"
#include "window/StringControls.h"
#include "window/TuningControls.h"

namespace tonalux {
namespace {

struct MessageLog : Messages {
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

struct PlayerLog : TonePlayer {
    std::vector<double> played;
    std::vector<ToneKind> kinds;
    int stops = 0;
    void Play(double hertz, ToneKind kind) override
    {
        played.push_back(hertz);
        kinds.push_back(kind);
    }
    void Stop() override { ++stops; }
    void Send(ToneEvent event, const UserText& text = {}) { Tell(event, text); }
};

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A note's frequency at 440 Hz moved by `cents`.
double Pitch(int note, double cents = 0.0) { return 440.0 * std::exp2((note - 45) / 12.0 + cents / 1200.0); }

class StringWindow : public testing::Test {
protected:
    void SetUp() override { Open(); }

    void Open()
    {
        form = std::make_unique<Form1>(tone, messages, files.path().toStdString());
        form->SetTonePlayer(&player);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents();
    }
    void Close()
    {
        form->close();
        form.reset();
    }

    QComboBox* Instruments() { return form->Instruments().InstrumentList(); }
    QComboBox* StringList() { return form->findChild<QComboBox*>("StringList"); }
    QPushButton* Listen() { return form->findChild<QPushButton*>("ListenButton"); }
    QLabel* Label(const char* name) const { return form->findChild<QLabel*>(name); }
    QString Text(const char* name) const { return Label(name)->text(); }

    void Pick(QComboBox* list, const QString& text)
    {
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    // Frames on a tone of `f` (the first after a change may hold the last;
    // the first of a run analyses the capture's empty buffer).
    void Frames(double f, int count = 2)
    {
        tone.SetFrequency(f);
        if (form->Controller().State() != AnalysisState::Running) {
            form->Controller().Analyse();
            ++count;
        }
        for (int k = 0; k < count; ++k) {
            const long before = form->Controller().FramesRun();
            form->Timer().Tick();
            ASSERT_EQ(form->Controller().FramesRun(), before + 1);
        }
    }
    int CentsShown() const { return Text("CentsReadout").chopped(2).toInt(); }

    SyntheticTone tone{442.0};
    MessageLog messages;
    PlayerLog player;
    QTemporaryDir files;
    std::string ini = (files.path() + "/" + kSettingsFileName).toStdString();
    std::unique_ptr<Form1> form;
};

TEST_F(StringWindow, ChromaticByDefaultWithTheControlsInTheirPlaces)
{
    QTabWidget* pages = form->Preferences().Pages();
    ASSERT_NE(pages, nullptr);
    EXPECT_GE(pages->indexOf(&form->Instruments()), 0);
    EXPECT_EQ(pages->tabText(pages->indexOf(&form->Instruments())), "Instrument");
    EXPECT_EQ(Instruments()->currentText(), "Chromatique");
    EXPECT_EQ(Instruments()->itemText(Instruments()->count() - 1), "Fichier d'instrument...");
    EXPECT_EQ(Instruments()->count(), kPresetCount + 1);
    ASSERT_NE(StringList(), nullptr);
    EXPECT_EQ(StringList()->geometry(), panel_places::kStringList);
    EXPECT_EQ(StringList()->count(), 1);
    EXPECT_EQ(StringList()->itemText(0), "auto");
    EXPECT_FALSE(StringList()->isEnabled()) << "no strings to keep";
    EXPECT_EQ(Label("StringCaption")->text(), "Corde");
    EXPECT_EQ(Label("StringCaption")->geometry(), panel_places::kStringCaption);
    ASSERT_NE(Listen(), nullptr);
    EXPECT_EQ(Listen()->text(), "Écouter");
    EXPECT_TRUE(Listen()->isCheckable());
    EXPECT_EQ(Listen()->geometry(), panel_places::kListenButton);

    // The chromatic reading as before: no string readout, the note's cents.
    Frames(Pitch(45, 23.45));
    EXPECT_EQ(form->NoteReadout()->text(), "LA  3");
    EXPECT_TRUE(Label("StringReadout")->isHidden());
    EXPECT_NEAR(CentsShown(), 23, 2);
    Close();
    EXPECT_EQ(ReadText(ini).find("instrument"), std::string::npos) << "nothing chosen, nothing written";
}

// A guitar's low string 140 c flat: string 6, MI 1, -140 c on the readout and
// the gauge, while the note readout shows the sounding note.
TEST_F(StringWindow, GuitarShowsTheStringAndItsDeviationPastFiftyCents)
{
    tone.SetFrequency(Pitch(16, -140.0));
    Pick(Instruments(), "Guitare");
    EXPECT_EQ(StringList()->count(), 7);
    EXPECT_EQ(StringList()->itemText(1), "1  MI  3");
    EXPECT_EQ(StringList()->itemText(6), "6  MI  1");
    EXPECT_TRUE(StringList()->isEnabled());
    // The page as the user sees it, for a look.
    QTabWidget* pages = form->Preferences().Pages();
    form->Preferences().show();
    pages->setCurrentWidget(&form->Instruments());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form->Preferences()));
    ASSERT_TRUE(form->Preferences().grab().toImage().save(TONALUX_SCREENSHOT_INSTRUMENT_PAGE));
    std::printf("page picture: %s\n", TONALUX_SCREENSHOT_INSTRUMENT_PAGE);
    form->Preferences().hide();
    // Twice the frequency (string 4, RE 2, 60 c above it), so the estimate of
    // the default settings lands within a cent.
    Frames(Pitch(28, -140.0), 3);
    EXPECT_EQ(Text("StringReadout"), "corde 4\nRE  2");
    EXPECT_NEAR(CentsShown(), 60, 4);
    Frames(Pitch(16, -140.0) * 2.0 * 2.0, 1); // MI 3 at -140 c: string 1
    EXPECT_EQ(Text("StringReadout"), "corde 1\nMI  3");
    EXPECT_NEAR(CentsShown(), -140, 2);
    EXPECT_TRUE(Text("CentsReadout").startsWith('-'));
    EXPECT_EQ(form->NoteReadout()->text(), "MIb  3") << "the sounding note";
    EXPECT_NEAR(form->Gauge()->Cents(), -140.0, 2.0);
    EXPECT_TRUE(form->Gauge()->Shown());
    EXPECT_FALSE(Label("StringReadout")->isHidden());

    // The readout sits on the filler, right of the widest deviation a
    // string gives and short of the gauge; the picture shows its text there.
    const QRect place = Label("StringReadout")->geometry();
    EXPECT_TRUE(Label("Label8D")->geometry().contains(place));
    EXPECT_FALSE(place.intersects(form->Gauge()->geometry()));
    const QFontMetrics deviation(Label("CentsReadout")->font());
    EXPECT_LE(Label("CentsReadout")->x() + deviation.horizontalAdvance("-1200 c"), place.x());
    const QFontMetrics string(Label("StringReadout")->font());
    for (const char* line : {"corde 12", "SOL#  -1"})
        EXPECT_LE(string.horizontalAdvance(line), place.width()) << line;
    const QImage shot = form->grab().toImage();
    ASSERT_TRUE(shot.save(TONALUX_SCREENSHOT_STRINGS));
    std::printf("window picture: %s\n", TONALUX_SCREENSHOT_STRINGS);
    int green = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            green += c.green() > 128 && c.red() < 64 && c.blue() < 64;
        }
    EXPECT_GT(green, 30) << "the string's text in the picture";

    form->Controller().Stop();
    Close();
    EXPECT_NE(ReadText(ini).find("\r\ninstrument=guitare\r\n"), std::string::npos) << ReadText(ini);
}

// One instrument line for two pages: the piano chosen here checks piano
// mode's box, a string instrument unchecks it, and the box moves this
// page's choice; the settings keep the last.
TEST_F(StringWindow, PianoOnEitherPageIsOneChoice)
{
    QCheckBox* box = form->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box, form->findChild<PianoPage*>()->PianoBox());
    EXPECT_FALSE(box->isChecked());
    Pick(Instruments(), "Piano");
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(StringList()->count(), 1) << "no strings";
    EXPECT_FALSE(StringList()->isEnabled());
    EXPECT_EQ(form->Settings().Added.Get("instrument"), "piano");
    Pick(Instruments(), "Guitare");
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(StringList()->count(), 7);
    EXPECT_EQ(form->Settings().Added.Get("instrument"), "guitare");
    EXPECT_FALSE(form->CurrentTuning().Stretched);
    box->setChecked(true);
    EXPECT_EQ(Instruments()->currentText(), "Piano");
    EXPECT_EQ(form->StringReader().Current().Count, 0);
    EXPECT_EQ(form->Settings().Added.Get("instrument"), "piano");
    box->setChecked(false);
    EXPECT_EQ(Instruments()->currentText(), "Chromatique");
    EXPECT_EQ(form->Settings().Added.Get("instrument"), std::nullopt);
    Pick(Instruments(), "Piano");
    Close();
    Open();
    EXPECT_EQ(Instruments()->currentText(), "Piano");
    EXPECT_TRUE(form->findChild<PianoPage*>()->PianoBox()->isChecked());
}

// A kept string reads every pitch from itself; "auto" follows again.
TEST_F(StringWindow, ALockedStringAndAutoAgain)
{
    Pick(Instruments(), "Violon");
    ASSERT_EQ(form->StringReader().Current().Count, 4) << Instruments()->currentText().toStdString();
    Pick(StringList(), "1  MI  4");
    ASSERT_EQ(form->StringReader().Locked(), 1);
    // Not 440 itself: a tone on a bin's centre gives the estimate nothing.
    Frames(Pitch(45, 5.0), 2);
    EXPECT_EQ(Text("StringReadout"), "corde 1\nMI  4");
    EXPECT_NEAR(CentsShown(), -695, 3);
    Pick(StringList(), "auto");
    Frames(Pitch(45, 5.0), 2);
    EXPECT_EQ(Text("StringReadout"), "corde 2\nLA  3");
    EXPECT_NEAR(CentsShown(), 5, 3);
    // Back to chromatic: the readout goes, the cents are the note's.
    Pick(Instruments(), "Chromatique");
    Frames(Pitch(45, 20.0), 2);
    EXPECT_TRUE(Label("StringReadout")->isHidden());
    EXPECT_NEAR(CentsShown(), 20, 2);
    EXPECT_FALSE(StringList()->isEnabled());
}

TEST_F(StringWindow, InstrumentFileTakenRefusedAndMissingAtStart)
{
    const std::string good = (files.path() + "/oud.txt").toStdString();
    const std::string bad = (files.path() + "/bad.txt").toStdString();
    WriteText(good, "Oud\nDO 1\nFA 1\nLA 1\nRE 2\nSOL 2\nDO 3\n");
    WriteText(bad, "Oud\nDO 1\nXY\n");
    Pick(Instruments(), "Violon");
    EXPECT_FALSE(form->Instruments().ImportInstrument(QString::fromStdString(bad)));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "Ligne 3 du fichier d'instrument « " + bad +
                                     " » : « XY » n'est ni une note (comme RE 1, FA# 2 ou SIb2) ni une fréquence en "
                                     "Hz (comme 73.42).");
    EXPECT_EQ(Instruments()->currentText(), "Violon") << "the previous instrument stays";
    EXPECT_EQ(form->StringReader().Current().Count, 4);

    EXPECT_TRUE(form->Instruments().ImportInstrument(QString::fromStdString(good)));
    EXPECT_EQ(Instruments()->currentText(), "Fichier d'instrument...");
    EXPECT_EQ(form->Instruments().FileLabel()->text(), "Oud (6 cordes)");
    EXPECT_EQ(StringList()->count(), 7);
    EXPECT_EQ(StringList()->itemText(1), "1  DO  3");
    Close();
    const std::string saved = ReadText(ini);
    EXPECT_NE(saved.find("\r\ninstrument=fichier\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\r\ninstrument_fichier=" + good + "\r\n"), std::string::npos) << saved;

    // At start the file is read again; gone, the reading is chromatic with
    // one message, and the lines stay as they were.
    Open();
    EXPECT_EQ(form->StringReader().Current().Name, "Oud");
    Close();
    std::remove(good.c_str());
    messages.shown.clear();
    Open();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->StringReader().Current().Count, 0);
    EXPECT_EQ(Instruments()->currentText(), "Chromatique");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "Le fichier d'instrument « " + good + " » ne peut pas être lu.");
    Close();
    EXPECT_NE(ReadText(ini).find("\r\ninstrument=fichier\r\ninstrument_fichier=" + good + "\r\n"), std::string::npos);
}

// "Écouter" asks for the string's pitch in the user's tuning, or the note
// last shown; a second click stops; the output's end and failure unpress it,
// a failure with its one message.
TEST_F(StringWindow, ListenPlaysTheStringOrTheLastNoteAndStops)
{
    Listen()->click();
    ASSERT_EQ(player.played.size(), 1u);
    EXPECT_DOUBLE_EQ(player.played[0], 440.0) << "LA 3 before any note";
    EXPECT_EQ(player.kinds[0], ToneKind::Plain);
    EXPECT_TRUE(Listen()->isChecked());
    Listen()->click();
    EXPECT_EQ(player.stops, 1);
    EXPECT_FALSE(Listen()->isChecked());

    Frames(Pitch(52, 10.0)); // MI 4, sharp
    Listen()->click();
    ASSERT_EQ(player.played.size(), 2u);
    EXPECT_NEAR(player.played[1], Pitch(52), 1e-9) << "the note, not the sound";
    player.Send(ToneEvent::Started);
    player.Send(ToneEvent::Ended);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Listen()->isChecked()) << "the tone ended by itself";
    EXPECT_GE(form->Strings().LastStartDelayMs(), 0.0);

    // A guitar at LA = 442, string 6 kept, plucked.
    form->Controller().Stop();
    Pick(Instruments(), "Guitare");
    Pick(form->Instruments().ToneList(), "Corde pincée");
    Pick(StringList(), "6  MI  1");
    form->TuningPanel().ReferenceField()->setText("442");
    form->TuningPanel().TakeReference();
    Listen()->click();
    ASSERT_EQ(player.played.size(), 3u);
    EXPECT_NEAR(player.played[2], 442.0 * std::exp2(-29.0 / 12.0), 1e-9);
    EXPECT_EQ(player.kinds[2], ToneKind::Plucked);
    player.Send(ToneEvent::Failed, {kToneContext, "Le serveur de son ne répond pas (%1).", {"Connexion refusée"}});
    QCoreApplication::processEvents();
    EXPECT_FALSE(Listen()->isChecked());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "Le serveur de son ne répond pas (Connexion refusée).");
    Close();
    EXPECT_NE(ReadText(ini).find("\r\nson_reference=pince\r\n"), std::string::npos);
}

// Auto, the last string read is played, kept through silence.
TEST_F(StringWindow, ListenAutoPlaysTheLastStringRead)
{
    Pick(Instruments(), "Violoncelle");
    Listen()->click();
    ASSERT_EQ(player.played.size(), 1u);
    EXPECT_NEAR(player.played[0], Pitch(12), 1e-9) << "the lowest string before any reading";
    Listen()->click();
    Frames(Pitch(33, 30.0), 2); // LA 2, string 1
    Frames(0.0, 1);
    Listen()->click();
    ASSERT_EQ(player.played.size(), 2u);
    EXPECT_NEAR(player.played[1], Pitch(33), 1e-9);
}

} // namespace
} // namespace tonalux
