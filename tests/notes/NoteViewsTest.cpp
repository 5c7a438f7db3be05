/*
 * Checks the grand staff and the piano keyboard down to single pixels, with frequencies sent
 * through the real presenter. The usual path is ShowNote with a frequency, a fresh Shot of one
 * panel, then a comparison of chosen pixels with the colour the note should give; the fixed layout
 * is read from geometry and child order. A Shot is a picture of one moment, so a later frame needs
 * a new one. Many probe points are picked to miss staff lines, clefs or neighbouring keys, so
 * moving a widget means choosing them again.
 */
#include <QFontInfo>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "NotesQtFixture.h"

namespace tonalux {
namespace {

using StaffTest = NotesWindowTest;

TEST_F(StaffTest, TheGrandStaffHasItsLinesOfEachKind)
{
    EXPECT_EQ(staff->objectName(), "Frame11");
    EXPECT_EQ(staff->geometry(), QRect(8, 156, 165, 309));
    const QImage shot = Shot(staff);
    EXPECT_EQ(shot.pixel(60, 2), qRgb(255, 255, 255)); // white panel, no border
    EXPECT_EQ(shot.pixel(0, 0), qRgb(255, 255, 255));

    struct LineCase {
        int k, y, x1, x2;
    };
    // Ledger lines below, the bass staff, the middle ledger line, the treble
    // staff and ledger lines above, in pixels.
    const LineCase lines[] = {{1, 288, 88, 124},  {5, 240, 88, 124},  {6, 228, 16, 149},  {10, 180, 16, 149},
                              {11, 168, 88, 124}, {12, 156, 16, 149}, {16, 108, 16, 149}, {17, 96, 88, 124},
                              {24, 12, 88, 124}};
    for (const LineCase& c : lines) {
        SCOPED_TRACE(c.k);
        auto* line = Child<QWidget>(staff, QStringLiteral("Line11(%1)").arg(c.k));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->geometry(), QRect(c.x1, c.y - 1, c.x2 - c.x1 + 1, 3));
        for (const int x : {c.x1, (c.x1 + c.x2) / 2, c.x2})
            for (const int y : {c.y - 1, c.y, c.y + 1})
                EXPECT_EQ(shot.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
        // White just past the right end and just above the stroke: a line drawn too long or too
        // thick would show here.
        EXPECT_EQ(shot.pixel(c.x2 + 2, c.y), qRgb(255, 255, 255));
        EXPECT_EQ(shot.pixel((c.x1 + c.x2) / 2, c.y - 3), qRgb(255, 255, 255));
    }
    // The table samples nine lines; this makes sure that all 24 exist and are visible.
    for (int k = 1; k <= 24; ++k)
        EXPECT_TRUE(Child<QWidget>(staff, QStringLiteral("Line11(%1)").arg(k))->isVisible()) << k;
}

TEST_F(StaffTest, TheClefsAreStretchedIntoTheirBoxes)
{
    struct ClefCase {
        const char* name;
        QRect box;
    };
    const QImage shot = Shot(staff);
    for (const ClefCase& c : {ClefCase{"Image11(1)", QRect(16, 88, 40, 91)}, ClefCase{"Image11(0)", QRect(16, 160, 40, 96)}}) {
        SCOPED_TRACE(c.name);
        auto* clef = Child<QLabel>(staff, c.name);
        ASSERT_NE(clef, nullptr);
        EXPECT_EQ(clef->geometry(), c.box);
        EXPECT_TRUE(clef->hasScaledContents());
        // The pixmap keeps its own size and is scaled only when drawn. Both boxes halve its width,
        // but they squeeze its height to 91 and 96 pixels, so the proportions are not kept.
        EXPECT_EQ(clef->pixmap().size(), QSize(80, 190));
        // The drawing shows: dark ink away from the staff lines' rows.
        int ink = 0;
        // Lines are 12 pixels apart and three thick, so remainders 11, 0 and 1 are line rows: 107,
        // 108 and 109 for the line at 108. Counting them would let the staff pass for a clef.
        for (int y = c.box.top(); y <= c.box.bottom(); ++y)
            for (int x = c.box.left(); x <= c.box.right(); ++x)
                if ((y - 12) % 12 > 1 && (y - 12) % 12 < 11 && Dark(shot.pixel(x, y)))
                    ++ink;
        EXPECT_GT(ink, 60);
    }
}

TEST_F(StaffTest, AccidentalHeadLinesAndClefsAreStackedInThatOrder)
{
    const QObjectList& order = staff->children();
    // Qt keeps children in stacking order, lowest first, so a smaller index means the widget lies
    // underneath.
    const auto at = [&](const char* name) { return order.indexOf(staff->findChild<QObject*>(name)); };
    EXPECT_LT(at("Image11(1)"), at("Line11(1)"));
    EXPECT_LT(at("Image11(0)"), at("Line11(1)"));
    EXPECT_LT(at("Line11(24)"), at("Shape11"));
    EXPECT_LT(at("Shape11"), at("Label11"));

    // SOL 3 sits on treble line k = 13: the head covers the line.
    presenter->ShowNote(FrequencyOf(43));
    const QImage shot = Shot(staff);
    // The head's top is at 138 and it is 13 rows high, so its middle row is 144, the same as 300 -
    // 12 * 13 for the line.
    EXPECT_EQ(staff->Head()->geometry().center().y(), 144);
    EXPECT_EQ(shot.pixel(106, 144), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(140, 144), qRgb(0, 0, 0)); // the line beyond the head
}

TEST_F(StaffTest, HeadAndAccidentalGoToTheirNote)
{
    struct HeadCase {
        int note;
        int headTop;
        int accidentalTop;
        const char* accidental;
    };
    // One step of the scale moves the head 6 pixels, half the line spacing, and an octave 42. From
    // DO 3 at 162, SIb 4 is an octave and six steps up: 162 - 42 - 36 = 84. The accidental's box
    // starts 9 pixels above the head.
    const HeadCase cases[] = {
        {0, 288, 279, ""},   // DO 0 hangs below the lowest ledger line
        {36, 162, 153, ""},  // DO 3 on the middle ledger line
        {37, 162, 153, "#"}, // DO# 3 shares its place
        {43, 138, 129, ""},  // SOL 3
        {45, 132, 123, ""},  // LA 3, 440 Hz
        {58, 84, 75, "b"},   // SIb 4
        {83, 0, -9, ""},     // SI 6 at the top, its accidental box beyond it
    };
    NoteHead* head = Child<NoteHead>(staff, "Shape11");
    QLabel* accidental = Child<QLabel>(staff, "Label11");
    ASSERT_TRUE(head && accidental);
    EXPECT_FALSE(head->isVisible());
    EXPECT_FALSE(accidental->isVisible());
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(c.note);
        presenter->ShowNote(FrequencyOf(c.note));
        EXPECT_TRUE(head->isVisible());
        EXPECT_TRUE(accidental->isVisible());
        EXPECT_EQ(head->geometry(), QRect(96, c.headTop, 21, 13));
        EXPECT_EQ(accidental->geometry(), QRect(64, c.accidentalTop, 29, 29));
        EXPECT_EQ(accidental->text(), c.accidental);
        const QImage shot = Shot(staff);
        // The head is 21 by 13 with its left edge at 96, so this is its centre, well inside the
        // border.
        EXPECT_EQ(shot.pixel(106, c.headTop + 6), ToQColor(NoteColour[c.note % 12]).rgb());
        EXPECT_TRUE(Dark(shot.pixel(96, c.headTop + 6))) << "black border";
    }
}

TEST_F(StaffTest, TheAccidentalIsBoldAndEndsLeftOfTheHead)
{
    QLabel* accidental = Child<QLabel>(staff, "Label11");
    ASSERT_NE(accidental, nullptr);
    // QFontInfo tells which font was really matched, while font() gives only what was asked for;
    // the family may be either of two, the requested size is fixed.
    const QFontInfo font(accidental->font());
    EXPECT_TRUE(font.family() == "Gill Sans MT" || font.family().startsWith("Gillius ADF")) << font.family().toStdString();
    EXPECT_TRUE(font.bold());
    EXPECT_DOUBLE_EQ(accidental->font().pointSizeF(), 15.75);
    EXPECT_TRUE(accidental->alignment() & Qt::AlignRight);
    EXPECT_FALSE(accidental->autoFillBackground());

    presenter->ShowNote(FrequencyOf(37)); // DO#, head at 162
    const QImage shot = Shot(staff);
    // With no ink found, right stays at -1 and the first check below fails.
    int left = 1000, right = -1;
    // The rows take in the accidental's whole box, 153 to 181. Column 56 is the first one past the
    // clefs and 95 the last before the head, so neither counts as ink.
    for (int y = 140; y < 182; ++y)
        for (int x = 56; x < 96; ++x)
            if (y % 12 > 1 && y % 12 < 11 && Dark(shot.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(right, 84);  // pushed to the right of its box
    EXPECT_LT(right, 96);  // but clear of the head
    EXPECT_GE(left, 64);
}

TEST_F(StaffTest, ANoNoteFrameHidesTheHeadUntilTheNextNote)
{
    presenter->ShowNote(FrequencyOf(37));
    presenter->ShowNote(0.0);
    NoteHead* head = staff->Head();
    EXPECT_FALSE(head->isVisible());
    EXPECT_FALSE(staff->Accidental()->isVisible());
    EXPECT_EQ(head->y(), 162); // place and text kept
    EXPECT_EQ(staff->Accidental()->text(), "#");
    EXPECT_EQ(readout->text(), "---");
    const QImage hidden = Shot(staff);
    // Three rows into the head, not at its middle: row 168 is the middle ledger line, which is
    // black with or without a head.
    EXPECT_EQ(hidden.pixel(106, 162 + 3), qRgb(255, 255, 255));

    presenter->ShowNote(440.0);
    EXPECT_TRUE(head->isVisible());
    EXPECT_EQ(head->y(), 132);
    EXPECT_EQ(readout->text(), "LA  3");
}

using KeyboardTest = NotesWindowTest;

struct KeyCase {
    int k;
    int x;
    bool black;
};
// White keys are 17 wide but 16 apart, so neighbours share a column: key 14 is the ninth white
// one, at 12 + 8 * 16 = 140. Tests below pick keys 45 and 46 as entries 5 and 6, so keep the
// order.
const KeyCase kKeys[] = {{0, 12, false}, {1, 20, true},   {2, 28, false},   {13, 132, true},
                         {14, 140, false}, {45, 428, false}, {46, 440, true}, {83, 780, false}};

// A point on the face of key k that no other key covers.
QPoint FacePoint(const KeyCase& c) { return c.black ? QPoint(c.x + 6, 68 + 20) : QPoint(c.x + 8, 68 + 60); }

TEST_F(KeyboardTest, KeysStandWhereTheirNotesAreAndShowTheirColours)
{
    EXPECT_EQ(keyboard->objectName(), "Frame1");
    EXPECT_EQ(keyboard->geometry(), QRect(184, 316, 809, 149));
    const QImage shot = Shot(keyboard);
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.k);
        auto* key = Child<QPushButton>(keyboard, QStringLiteral("Clavier(%1)").arg(c.k));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->geometry(), c.black ? QRect(c.x, 68, 13, 41) : QRect(c.x, 68, 17, 69));
        EXPECT_EQ(shot.pixel(FacePoint(c)), c.black ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        // A raised edge: light on the top left, dark on the bottom right.
        EXPECT_NE(shot.pixel(key->geometry().bottomRight()), shot.pixel(key->geometry().topLeft()));
        // Black keys lie on the white ones they overlap.
        if (c.black) {
            // Key 1 covers columns 20 to 32 and white key 0 covers 12 to 28, so the centre at 26
            // lies on both; childAt returns the topmost.
            EXPECT_EQ(keyboard->childAt(key->geometry().center()), key);
        }
    }
    for (int k = 0; k < kNoteCount; ++k)
        EXPECT_NE(keyboard->findChild<QPushButton*>(QStringLiteral("Clavier(%1)").arg(k)), nullptr) << k;
}

TEST_F(KeyboardTest, TheLitKeyShowsTheNoteColourAndGoesBackWhenTheNoteMoves)
{
    presenter->ShowNote(440.0);
    QImage shot = Shot(keyboard);
    EXPECT_EQ(shot.pixel(FacePoint(kKeys[5])), qRgb(255, 255, 0));
    presenter->ShowNote(FrequencyOf(46));
    shot = Shot(keyboard);
    EXPECT_EQ(shot.pixel(FacePoint(kKeys[5])), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(FacePoint(kKeys[6])), qRgb(128, 255, 0));

    panel.ColourMode = false;
    // The setting is read when a frame is shown, so the same note has to be shown again to turn
    // grey.
    presenter->ShowNote(FrequencyOf(46));
    EXPECT_EQ(Shot(keyboard).pixel(FacePoint(kKeys[6])), qRgb(128, 128, 128));
    // Note 46 is written on SI 3, whose head's top lies at 1890 twips (126 px):
    // 6 px into it, it is black.
    EXPECT_EQ(Shot(staff).pixel(106, 132), qRgb(0, 0, 0));

    presenter->ShowNote(-1.0);
    shot = Shot(keyboard);
    for (const KeyCase& c : kKeys)
        EXPECT_EQ(shot.pixel(FacePoint(c)), c.black ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << c.k;
}

// A note held over many frames restores its key and lights it again each
// frame; the key's face, unchanged, is not painted again for it.
TEST_F(KeyboardTest, AKeyLitOverManyFramesIsNotPaintedAgainUntilItChanges)
{
    // Counts the paint events sent to the watched key and passes them on, so the key still draws
    // itself.
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            count += event->type() == QEvent::Paint;
            return QObject::eventFilter(watched, event);
        }
    } paints;
    // An unexposed window may get no paint events, and a count of zero would then prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    presenter->ShowNote(440.0);
    // Lets the repaint from the first lighting happen before the filter is installed, so that it
    // is not counted.
    QApplication::processEvents();
    keyboard->Key(45)->installEventFilter(&paints);
    for (int frame = 0; frame < 5; ++frame) {
        presenter->ShowNote(440.0);
        // Events are handled after every frame, so a repaint asked for by any one of them would
        // reach the filter.
        QApplication::processEvents();
    }
    EXPECT_EQ(paints.count, 0);
    EXPECT_EQ(Shot(keyboard).pixel(FacePoint(kKeys[5])), qRgb(255, 255, 0));
    presenter->ShowNote(FrequencyOf(46));
    QApplication::processEvents();
    EXPECT_GE(paints.count, 1);
    EXPECT_EQ(Shot(keyboard).pixel(FacePoint(kKeys[5])), qRgb(255, 255, 255));
}

TEST_F(KeyboardTest, TheWoodShowsAtNaturalSizeBehindTheKeysWithAHandCursor)
{
    auto* wood = Child<QLabel>(keyboard, "Image4");
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->geometry(), QRect(0, 0, 815, 242));
    EXPECT_FALSE(wood->hasScaledContents());
    EXPECT_EQ(keyboard->children().indexOf(wood), 0); // lowest
    // The keys start at column 12 and row 68, so this point has only wood under the mouse.
    EXPECT_EQ(keyboard->childAt(3, 3), wood);
    EXPECT_EQ(keyboard->childAt(FacePoint(kKeys[0])), keyboard->findChild<QWidget*>("Clavier(0)"));

    const QImage picture = QImage(":/wood.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(815, 242));
    const QImage shot = Shot(keyboard);
    EXPECT_EQ(shot.size(), QSize(809, 149)); // the panel clips the overhang
    for (const QPoint p : {QPoint(0, 0), QPoint(400, 30), QPoint(808, 148), QPoint(5, 140)})
        EXPECT_EQ(shot.pixel(p), picture.pixel(p)) << p.x() << "," << p.y();

    const QCursor cursor = wood->cursor();
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(12, 0));
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
    EXPECT_NE(keyboard->findChild<QWidget*>("Clavier(0)")->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(KeyboardTest, ClickingAKeyOnlyPressesIt)
{
    presenter->ShowNote(440.0);
    auto* key = Child<QPushButton>(keyboard, "Clavier(31)");
    ASSERT_NE(key, nullptr);
    // The key's centre is (8, 34), so the face point is (8, 54), below the black keys, which are
    // only 41 high.
    const QPoint face = key->rect().center() + QPoint(0, 20);
    QTest::mousePress(key, Qt::LeftButton, {}, face);
    EXPECT_TRUE(key->isDown());
    const QImage pressed = Shot(key);
    EXPECT_EQ(pressed.pixel(face), qRgb(255, 255, 255));
    QTest::mouseRelease(key, Qt::LeftButton, {}, face);
    EXPECT_FALSE(key->isDown());
    const QImage released = Shot(key);
    // The edge sinks while pressed: its top left darkens.
    EXPECT_LT(qGray(pressed.pixel(0, 0)), qGray(released.pixel(0, 0)));
    EXPECT_EQ(key->window()->focusWidget(), key); // the window is not active offscreen
    for (int k = 0; k < kNoteCount; ++k)
        EXPECT_EQ(keyboard->Colours().Current(k), (k == 45 ? Colour{255, 255, 0} : layout::NaturalKeyColour(k))) << k;
    EXPECT_EQ(readout->text(), "LA  3");
    // The next frame restores the key of PrevNote, so the click must not have changed it to 31.
    EXPECT_EQ(presenter->PrevNote(), 45);
}

} // namespace
} // namespace tonalux
