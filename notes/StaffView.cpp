/*
 * Builds the staff out of child widgets at fixed places, then shows a note by changing just two of
 * them, the oval head and its accidental. Positions from the layout functions pass through Px on
 * their way to Qt. The order of creation in the constructor sets the stacking, so the clefs come
 * first and the accidental last. The children belong to their Qt parent, so nothing here deletes
 * them.
 */
#include "notes/StaffView.h"

#include <QPainter>
#include <QPixmap>

#include "common/Twips.h"
#include "notes/Pictures.h"
#include "notes/NoteLayout.h"
#include "notes/QtColour.h"

namespace tonalux {

namespace {

QRect PxRect(const layout::TwipRect& r) { return {Px(r.left), Px(r.top), Px(r.width), Px(r.height)}; }

QLabel* MakeClef(QWidget* parent, const char* name, const char* picture, const layout::TwipRect& box)
{
    auto* clef = new QLabel(parent);
    clef->setObjectName(name);
    clef->setPixmap(QPixmap(picture));
    clef->setScaledContents(true); // stretched into the box, whatever its proportions
    clef->setGeometry(PxRect(box));
    return clef;
}

// A solid black line of the staff's thickness, centred on its y.
QFrame* MakeLine(QWidget* parent, int k)
{
    const layout::StaffLine line = layout::StaffLineAt(k);
    auto* widget = new QFrame(parent);
    widget->setObjectName(QStringLiteral("Line11(%1)").arg(k));
    widget->setFrameShape(QFrame::NoFrame);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    const int x1 = Px(line.x1);
    const int x2 = Px(line.x2);
    // Both end pixels belong to the line, hence the + 1: x1 = 10 and x2 = 50 give a width of 41.
    widget->setGeometry(x1, Px(line.y) - layout::kStaffLineWidthPx / 2, x2 - x1 + 1, layout::kStaffLineWidthPx);
    return widget;
}


} // namespace

NoteHead::NoteHead(QWidget* parent) : QWidget(parent)
{
    setObjectName("Shape11");
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NoteHead::SetFillColour(Colour colour)
{
    // An unchanged colour asks for no repaint, so callers may set it as often as they like.
    if (colour == fill_)
        return;
    fill_ = colour;
    update();
}

void NoteHead::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(ToQColor(fill_));
    // The 1-pixel pen is centred on the outline, so half of it falls outside. The inset keeps that
    // half inside the widget: at a width of 20 the ellipse runs from 0.5 to 19.5 and its border
    // from 0 to 20.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

StaffView::StaffView(QWidget* parent) : QFrame(parent)
{
    LoadNotePictures();
    setObjectName("Frame11");
    setFrameShape(QFrame::NoFrame);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    setFixedSize(Px(layout::kStaffPanel.width), Px(layout::kStaffPanel.height));

    // Created bottom layer first: later siblings paint over earlier ones.
    MakeClef(this, "Image11(1)", ":/clef_treble.png", layout::kTrebleClef);
    MakeClef(this, "Image11(0)", ":/clef_bass.png", layout::kBassClef);
    for (int k = 1; k <= layout::kStaffLineCount; ++k)
        MakeLine(this, k);

    head_ = new NoteHead(this);
    // The 0 is only a placeholder: ShowNoteHead sets y for each note, while x and the size stay as
    // given here.
    head_->setGeometry(Px(layout::kHeadLeft), 0, Px(layout::kHeadWidth), Px(layout::kHeadHeight));
    head_->hide();

    accidental_ = new QLabel(this);
    accidental_->setObjectName("Label11");
    accidental_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Held against the right edge of its box, so a wider text grows leftwards.
    accidental_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QFont font;
    // Gill Sans MT where it is installed, else the free Gillius lookalike.
    font.setFamilies({"Gill Sans MT", "Gillius ADF No2", "Gillius ADF"});
    font.setPointSizeF(layout::kAccidentalPointSize);
    font.setBold(true);
    accidental_->setFont(font);
    QPalette textPalette = accidental_->palette();
    textPalette.setColor(QPalette::WindowText, Qt::black);
    accidental_->setPalette(textPalette);
    accidental_->setGeometry(Px(layout::kAccidentalLeft), 0, Px(layout::kAccidentalSize), Px(layout::kAccidentalSize));
    accidental_->hide();
}

void StaffView::ShowNoteHead(int octave, int step, std::string_view accidental)
{
    head_->show();
    accidental_->show();
    // A held note keeps its place; a move, even to where a widget stands,
    // makes Qt work out again what covers what at the next paint.
    const int top = layout::NoteHeadTop(octave, step);
    // Compared in pixels, as y() gives them: two tops that come to the same pixel cause no move.
    if (head_->y() != Px(top))
        head_->move(head_->x(), Px(top));
    if (accidental_->y() != Px(layout::AccidentalTop(top)))
        accidental_->move(accidental_->x(), Px(layout::AccidentalTop(top)));
    // A string_view need not end in a zero byte, so its length is passed along.
    const QString text = QString::fromUtf8(accidental.data(), static_cast<qsizetype>(accidental.size()));
    if (accidental_->text() != text)
        accidental_->setText(text);
}

void StaffView::SetNoteHeadColour(Colour colour) { head_->SetFillColour(colour); }

// Place, text and colour survive hiding, so showing the same note again changes nothing but
// visibility.
void StaffView::HideNoteHead()
{
    head_->hide();
    accidental_->hide();
}

} // namespace tonalux
