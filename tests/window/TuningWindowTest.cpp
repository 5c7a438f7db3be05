// The tuning's controls on the real window, offscreen, over a synthetic tone.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest/QTest>

#include "common/Twips.h"
#include "control/SettingsPanel.h"
#include "control/SyntheticTone.h"
#include "files/SettingsFile.h"
#include "notes/NoteTables.h"
#include "tuning/TuningSettings.h"
#include "window/Form1.h"
#include "window/PanelPlaces.h"
#include "window/TuningControls.h"

namespace tonalux {
namespace {

// Stands in for the user's message boxes: each text is stored in order instead of being shown, so
// a test can count the messages and compare their exact wording.
struct MessageLog : Messages {
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

// All four arguments are twips and pass through Px one by one. The last two are a width and a
// height, so callers holding right and bottom edges subtract first, as the constants below do.
QRect TwipRect(int left, int top, int width, int height) { return {Px(left), Px(top), Px(width), Px(height)}; }

// The parts of the panel that nothing of its original layout uses and that
// the tuning may take: the column under "Correction" and the block under the
// input list's row.
const QRect kColumn = TwipRect(3180, 600, 4755 - 3180, 2295 - 600);
// Spans 5460 to 10695 across and 1440 to 2295 down, so 5235 by 855 twips. It ends at the same
// bottom edge as the column, 2295.
const QRect kBlock = TwipRect(5460, 1440, 10695 - 5460, 2295 - 1440);

// What a window closed with no change to the tuning writes, byte for byte. The tests append
// name=value lines to it, so its closing CR LF must stay or the first appended name would run into
// the ninth value.
const std::string kNineLines = "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n1\r\n0\r\n";

// Binary mode keeps the CR LF pairs as given on every platform. Opening replaces the old content,
// and the stream closes on return, so a window opened next reads the whole text.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Binary as well, so a comparison sees the real line ends. A file that does not exist reads as an
// empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A note's frequency at 440 Hz moved by `cents`.
double Pitch(int note, double cents = 0.0) { return 440.0 * std::pow(2.0, (note - 45) / 12.0 + cents / 1200.0); }

class TuningWindow : public testing::Test {
protected:
    void SetUp() override { Open(); }

    void Open()
    {
        // The assignment builds the new window before it deletes an old one. A restart therefore
        // calls Close first, so that the old window has written its settings before the new one
        // reads them.
        form = std::make_unique<Form1>(tone, messages, files.path().toStdString());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void Close()
    {
        // close() comes first because the settings are expected on disk after it; reset() then
        // destroys the window. Pointers taken from Controls() or the form before this are dead
        // afterwards and must be fetched again.
        form->close();
        form.reset();
    }

    TuningControls& Controls() { return form->TuningPanel(); }
    QString Note() const { return form->NoteReadout()->text(); }
    QString Cents() const { return form->findChild<QLabel*>("CentsReadout")->text(); }

    // The user types a reference and leaves the field.
    void TypeReference(const QString& text)
    {
        QLineEdit* field = Controls().ReferenceField();
        field->setFocus();
        // With everything selected, the first key replaces the old text instead of adding to it.
        // Return then ends the edit, as a user would.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // The user picks an entry of a list, as a click in its popup would.
    void Pick(QComboBox* list, int index)
    {
        // setCurrentIndex alone does not emit activated, which Qt keeps for choices made by the
        // user, so the signal is sent by hand after the index is in place.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    void Pick(QComboBox* list, const QString& startingWith)
    {
        // The first entry with this beginning wins, so "Werckmeister" is enough to find
        // "Werckmeister III". With no match the test is marked failed and the list stays as it
        // was.
        for (int k = 0; k < list->count(); ++k)
            if (list->itemText(k).startsWith(startingWith))
                return Pick(list, k);
        ADD_FAILURE() << "no entry " << startingWith.toStdString();
    }

    // One frame on a tone of `f`.
    void Frame(double f)
    {
        // The tone is set before the tick because the tick is what runs the frame. Ticking by hand
        // makes the frame count exact: the check fails if the tick ran no frame, so the tests
        // start the analysis first.
        tone.SetFrequency(f);
        const long before = form->Controller().FramesRun();
        form->Timer().Tick();
        ASSERT_EQ(form->Controller().FramesRun(), before + 1);
    }
    // Drops the last two characters, the space and the "c": "+8 c" becomes "+8", then 8. A text
    // that holds no number would give 0.
    int CentsShown() const { return Cents().chopped(2).toInt(); }

    // Against the default 440 Hz this is 1200 · log2(442 / 440) = 7.85 cents, which the first
    // readings show as "+8 c".
    SyntheticTone tone{442.0};
    MessageLog messages;
    QTemporaryDir files;
    // Built from the folder's path, so it must stay declared after files: members are initialised
    // in the order of their declaration.
    std::string ini = (files.path() + "/" + kSettingsFileName).toStdString();
    std::unique_ptr<Form1> form;
};

TEST_F(TuningWindow, ControlsSitInTheFreeAreaAndMoveNothingElse)
{
    QWidget& panel = form->Panel();
    const std::vector<QWidget*> tuning{Controls().ReferenceField(), Controls().TemperamentList(),
                                       Controls().TonicList(), Controls().TranspositionList(),
                                       Controls().ScalaLabel()};
    EXPECT_EQ(tuning[0]->objectName(), "ReferenceField");
    EXPECT_EQ(tuning[1]->objectName(), "TemperamentList");
    EXPECT_EQ(tuning[2]->objectName(), "TonicList");
    EXPECT_EQ(tuning[3]->objectName(), "TranspositionList");
    EXPECT_EQ(tuning[4]->objectName(), "ScalaLabel");
    std::vector<QWidget*> ours, theirs;
    // The places the panel's list gives other additions in that column.
    const QRect others[] = {panel_places::kStringCaption, panel_places::kStringList};
    for (QWidget* child : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect place = child->geometry();
        if (std::find(std::begin(others), std::end(others), place) != std::end(others)) {
            theirs.push_back(child);
            for (QWidget* control : tuning)
                EXPECT_FALSE(place.intersects(control->geometry())) << control->objectName().toStdString();
        } else if (place.intersects(kColumn) || place.intersects(kBlock)) {
            EXPECT_TRUE(kColumn.contains(place) || kBlock.contains(place))
                << child->objectName().toStdString() << " reaches out of the free area";
            ours.push_back(child);
        } else {
            theirs.push_back(child);
        }
    }
    for (QWidget* control : tuning)
        EXPECT_NE(std::find(ours.begin(), ours.end(), control), ours.end()) << control->objectName().toStdString();
    // Five captions, the field, three lists and the Scala file's name, none
    // over another.
    EXPECT_EQ(ours.size(), 10u);
    for (QWidget* a : ours)
        for (QWidget* b : ours) {
            if (a != b) {
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << a->objectName().toStdString() << " / " << b->objectName().toStdString();
            }
        }
    for (const char* name : {"Text9", "Command5", "ReadingButton", "Command7", "VScroll6", "Text6"})
        EXPECT_NE(std::find(theirs.begin(), theirs.end(), panel.findChild<QWidget*>(name)), theirs.end()) << name;
    // The panel's small face, and the texts it opens with.
    EXPECT_EQ(Controls().TemperamentList()->font(), panel.font());
    EXPECT_EQ(Controls().ReferenceField()->text(), "440.0");
    EXPECT_EQ(Controls().TemperamentList()->currentText(), "Égal");
    EXPECT_EQ(Controls().TonicList()->currentText(), "DO");
    EXPECT_EQ(Controls().TranspositionList()->currentText(), "UT (ton réel)");
    EXPECT_EQ(Controls().TemperamentList()->count(), kTemperamentCount + 1);
    EXPECT_EQ(Controls().TemperamentList()->itemText(kTemperamentCount), kScalaChoiceText);
    EXPECT_EQ(Controls().TranspositionList()->count(), kTranspositionCount);
    EXPECT_EQ(Controls().ScalaLabel()->text(), "");
}

TEST_F(TuningWindow, ReferenceFieldTakesAReadableValueInRangeAndPutsBackTheLastOtherwise)
{
    struct Typed {
        const char* text;
        const char* shown;
        double reference;
    };
    const Typed typed[] = {
        {"442", "442", 442.0},       {"500", "442", 442.0},         {"LA", "442", 442.0},
        {"379.94", "442", 442.0},    {"415.04 Hz", "442", 442.0},   {"442,5", "442,5", 442.5},
        {"", "442,5", 442.5},        {"480.0", "480.0", 480.0},     {"380", "380", 380.0},
        // finer than a tenth: the field shows the tenth the tuning uses
        {"415.04", "415.0", 415.0},  {"430,26", "430,3", 430.3},    {" 443.5 ", "443.5", 443.5},
        // a second separator, or an exponent, is no reference
        {"441,5.2", "443.5", 443.5}, {"4.4E2", "443.5", 443.5},     {"-442", "443.5", 443.5},
    };
    form->Controller().Analyse(); // editable while running too
    for (const Typed& t : typed) {
        TypeReference(t.text);
        EXPECT_EQ(Controls().ReferenceField()->text(), t.shown) << t.text;
        EXPECT_EQ(form->CurrentTuning().Reference, t.reference) << t.text;
        EXPECT_EQ(form->Settings().Added.Get(kReferenceName), std::string(t.shown)) << t.text;
    }
    // The French decimal comma, as the panel shows it.
    TypeReference("442,5");
    const QImage shot = form->Panel().grab().toImage();
    ASSERT_TRUE(shot.save(TONALUX_SCREENSHOT_REFERENCE));
    std::printf("panel picture: %s\n", TONALUX_SCREENSHOT_REFERENCE);
    form->Controller().Stop();
}

TEST_F(TuningWindow, EachChangeCountsFromTheNextFrameRunningOrIdle)
{
    form->Controller().Analyse();
    Frame(442.0);
    EXPECT_EQ(Note(), "LA  3");
    EXPECT_EQ(Cents(), "+8 c");

    TypeReference("442.0");
    // The label still holds the reading made against 440 Hz. The new reference shows only once
    // Frame runs the analysis again, and the same tone then reads about 0.
    EXPECT_EQ(Cents(), "+8 c") << "nothing changes before the next frame";
    Frame(442.0);
    EXPECT_EQ(Note(), "LA  3");
    EXPECT_NEAR(CentsShown(), 0, 1);

    // Quarter-comma meantone on DO: its SOL# lies five narrowed fifths above
    // LA, 17.1 cents under the equal one.
    TypeReference("440");
    // Note 44 is the semitone under LA 3, 415.3 Hz; 30 cents lower gives about 408.2 Hz. The same
    // tone is played under each temperament, so only the tuning can move the reading.
    Frame(Pitch(44, -30.0));
    EXPECT_EQ(Note(), "SOL#  3");
    EXPECT_NEAR(CentsShown(), -30, 1);
    Pick(Controls().TemperamentList(), "Mésotonique");
    Frame(Pitch(44, -30.0));
    EXPECT_EQ(Note(), "SOL#  3");
    // The meantone SOL# is 17.1 cents under the equal one, so the tone's distance shrinks from -30
    // to -30 + 17.1 = -12.9.
    EXPECT_NEAR(CentsShown(), -13, 1);
    // Laid on MIb, that key is a LAb, seven narrowed fifths under LA: 24
    // cents over the equal one, and the tone lies 54 cents under it, nearer
    // to it than to the SOL.
    Pick(Controls().TonicList(), 3);
    Frame(Pitch(44, -30.0));
    EXPECT_EQ(Note(), "SOL#  3");
    // -30 - 24 = -54. The SOL below lies two narrowed fifths under LA, about 93 cents under the
    // equal SOL#, which leaves the tone 63 cents above it. The nearest note can thus be more than
    // 50 cents away, and the reading must not be limited to that.
    EXPECT_NEAR(CentsShown(), -54, 1);
    EXPECT_EQ(form->Settings().Added.Get(kTonicName), "3");
    form->Controller().Stop();

    // Idle: the choice holds for the next run.
    Pick(Controls().TonicList(), 0);
    Pick(Controls().TemperamentList(), "Égal");
    Pick(Controls().TranspositionList(), "SIb");
    form->Controller().Analyse();
    // The sounding note 46 is written two semitones higher for a SIb instrument: 48, DO 4. The 5
    // cents are unchanged by the transposition, and the keyboard lights the written key, not the
    // sounding one.
    Frame(Pitch(46, 5.0));
    EXPECT_EQ(Note(), "DO  4");
    EXPECT_NEAR(CentsShown(), 5, 1);
    EXPECT_EQ(form->Keyboard()->Colours().Current(48), NoteColour[0]);
    form->Controller().Stop();
}

TEST_F(TuningWindow, AScalaFileIsTakenOnItsTonicOrRefusedWithItsReason)
{
    const QString bad = files.path() + "/falling.scl";
    WriteText(bad.toStdString(), "falling\n7\n200.\n400.\n300.\n700.\n900.\n1100.\n2/1\n");
    Pick(Controls().TemperamentList(), "Vallotti");
    EXPECT_FALSE(Controls().ImportScala(bad));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "Les notes de ce fichier Scala ne montent pas depuis l'unisson.");
    EXPECT_EQ(Controls().TemperamentList()->currentText(), "Vallotti") << "the previous temperament stays";
    EXPECT_EQ(form->Settings().Added.Get(kTemperamentName), "vallotti");
    EXPECT_EQ(form->CurrentTuning().Offsets, LaidOn(kTemperaments[5].FromTonic, 0));

    // Pythagorean, as ratios: the same as the built-in one, on any tonic.
    const QString good = files.path() + "/pyth.scl";
    WriteText(good.toStdString(), "! pyth.scl\nPythagorean\n12\n2187/2048\n9/8\n32/27\n81/64\n4/3\n729/512\n3/2\n"
                                  "6561/4096\n27/16\n16/9\n243/128\n2/1\n");
    ASSERT_TRUE(Controls().ImportScala(good));
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(Controls().TemperamentList()->currentText(), kScalaChoiceText);
    EXPECT_EQ(Controls().ScalaLabel()->text(), "Gamme Scala : pyth.scl");
    EXPECT_EQ(form->Settings().Added.Get(kTemperamentName), "scala");
    EXPECT_EQ(form->Settings().Added.Get(kScalaName), good.toStdString());
    Pick(Controls().TonicList(), 2);
    const PitchOffsets expected = LaidOn(kTemperaments[1].FromTonic, 2);
    for (int k = 0; k < 12; ++k)
        EXPECT_NEAR(form->CurrentTuning().Offsets[k], expected[k], 0.001) << k;

    // Back after a restart, read from the file again.
    Close();
    Open();
    EXPECT_EQ(Controls().TemperamentList()->currentText(), kScalaChoiceText);
    EXPECT_EQ(Controls().TonicList()->currentText(), "RE");
    for (int k = 0; k < 12; ++k)
        EXPECT_NEAR(form->CurrentTuning().Offsets[k], expected[k], 0.001) << k;
    // Changing the tonic keeps the file's scale.
    Pick(Controls().TonicList(), 0);
    for (int k = 0; k < 12; ++k)
        EXPECT_NEAR(form->CurrentTuning().Offsets[k], LaidOn(kTemperaments[1].FromTonic, 0)[k], 0.001) << k;

    // Gone by the next start: equal temperament and one message, once the
    // window is up.
    Close();
    QFile::remove(good);
    messages.shown.clear();
    Open();
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0],
              "Le fichier Scala « " + good.toStdString() + " » ne peut pas être lu. Le tempérament égal le remplace.");
    EXPECT_EQ(Controls().TemperamentList()->currentText(), "Égal");
    EXPECT_EQ(form->CurrentTuning().Offsets, PitchOffsets{});
}

TEST_F(TuningWindow, ChoicesComeBackAfterARestartAndUntouchedControlsWriteNothing)
{
    Close();
    EXPECT_EQ(ReadText(ini), kNineLines) << "nothing touched: nine lines";

    WriteText(ini, kNineLines + "futur=7\r\n");
    Open();
    Pick(Controls().TemperamentList(), "Werckmeister");
    Pick(Controls().TonicList(), 7);
    Pick(Controls().TranspositionList(), "MIb + octave");
    // Typed last and never left: closing the window takes it all the same.
    Controls().ReferenceField()->setFocus();
    Controls().ReferenceField()->selectAll();
    QTest::keyClicks(Controls().ReferenceField(), "415.3");
    Close();
    EXPECT_EQ(ReadText(ini), kNineLines + "futur=7\r\ntemperament=werckmeister3\r\ntonique=7\r\ntransposition=21\r\n"
                                          "diapason=415.3\r\n");

    Open();
    EXPECT_EQ(Controls().ReferenceField()->text(), "415.3");
    EXPECT_EQ(form->CurrentTuning().Reference, 415.3);
    EXPECT_EQ(Controls().TemperamentList()->currentText(), "Werckmeister III");
    EXPECT_EQ(Controls().TonicList()->currentText(), "SOL");
    EXPECT_TRUE(Controls().TranspositionList()->currentText().startsWith("MIb + octave"));
    Tuning expected;
    expected.Reference = 415.3;
    expected.Offsets = LaidOn(kTemperaments[3].FromTonic, 7);
    expected.Transposition = 21;
    EXPECT_EQ(form->CurrentTuning(), expected);

    // Unusable values show and use each setting's default, and stay in the
    // file as they were until the user changes them.
    Close();
    const std::string odd = "diapason=999\r\ntemperament=bach\r\ntonique=13\r\ntransposition=1\r\n";
    WriteText(ini, kNineLines + odd);
    Open();
    EXPECT_EQ(Controls().ReferenceField()->text(), "440.0");
    EXPECT_EQ(Controls().TemperamentList()->currentText(), "Égal");
    EXPECT_EQ(Controls().TonicList()->currentText(), "DO");
    EXPECT_EQ(Controls().TranspositionList()->currentText(), "UT (ton réel)");
    EXPECT_EQ(form->CurrentTuning(), Tuning{});
    Close();
    EXPECT_EQ(ReadText(ini), kNineLines + odd);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TuningWindow, HelpSaysWhatEachControlIsFor)
{
    // The plain text drops the formatting, so a phrase is found even where part of it is set in
    // another style.
    const QString help = form->findChild<QTextBrowser*>("RichTextBox1")->toPlainText();
    for (const char* words : {"LA 3 =", "442", "Werckmeister", "Tonique", "Transposition", "SIb", "Scala",
                              "n'est pas le diapason"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(words))) << words;
}

// The window holding a clarinet's SIb, read as its written DO, in
// Werckmeister III; the picture is saved for a look.
TEST_F(TuningWindow, ScreenshotOfATransposedNote)
{
    TypeReference("440.0");
    Pick(Controls().TemperamentList(), "Werckmeister");
    Pick(Controls().TranspositionList(), "SIb");
    form->Controller().Analyse();
    Frame(466.16);
    Frame(466.16);
    // The picture is taken while the analysis still runs. The labels are read after the stop, so
    // they must keep the last frame's reading.
    const QImage shot = form->grab().toImage();
    ASSERT_TRUE(shot.save(TONALUX_SCREENSHOT_TUNING));
    std::printf("window picture: %s\n", TONALUX_SCREENSHOT_TUNING);
    form->Controller().Stop();

    EXPECT_EQ(Note(), "DO  4");
    EXPECT_EQ(form->findChild<QLabel*>("Label8")->text(), "466 Hz") << "what is heard";
    // A widget's geometry is relative to its parent: the key's centre is in keyboard coordinates,
    // and adding the keyboard's corner brings it into the window's, which are the picture's.
    const QPoint key = form->Keyboard()->Key(48)->geometry().center() + form->Keyboard()->geometry().topLeft();
    EXPECT_EQ(shot.pixelColor(key.x(), key.y() + 15), QColor(0, 255, 128)) << "DO's key, DO's colour";
    // The same change of coordinates for the field, from the panel's to the window's, to check
    // that the window does not cut it off.
    const QRect field = Controls().ReferenceField()->geometry().translated(form->Panel().geometry().topLeft());
    EXPECT_TRUE(QRect(QPoint(0, 0), shot.size()).contains(field));
}

} // namespace
} // namespace tonalux
