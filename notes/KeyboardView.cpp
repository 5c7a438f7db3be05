#include "notes/KeyboardView.h"

#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

#include "common/Twips.h"
#include "notes/Pictures.h"
#include "notes/NoteLayout.h"
#include "notes/QtColour.h"

namespace tonalux {

KeyButton::KeyButton(int k, QWidget* parent) : QPushButton(parent), face_(layout::NaturalKeyColour(k))
{
    setObjectName(QStringLiteral("Clavier(%1)").arg(k));
    const layout::TwipRect r = layout::KeyRect(k);
    setGeometry(Px(r.left), Px(r.top), Px(r.width), Px(r.height));
    // The edge and the face cover the whole key, so the wood and the panel
    // under a key that changes colour are not painted again first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void KeyButton::SetFaceColour(Colour colour)
{
    if (colour == face_)
        return;
    face_ = colour;
    update();
}

// Drawn here rather than by the style: the styles shade or ignore a button's
// background, and a key must show its colour exactly.
void KeyButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QBrush face(ToQColor(face_));
    qDrawWinButton(&painter, rect(), palette(), isDown(), &face);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

KeyboardView::KeyboardView(QWidget* parent) : QFrame(parent)
{
    LoadNotePictures();
    setObjectName("Frame1");
    setFrameShape(QFrame::NoFrame);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    setFixedSize(Px(layout::kKeyboardPanel.width), Px(layout::kKeyboardPanel.height));

    // Bottom layer: the wood at its natural size; the panel clips what
    // overhangs.
    wood_ = new QLabel(this);
    wood_->setObjectName("Image4");
    wood_->setPixmap(QPixmap(":/wood.png"));
    wood_->setGeometry(0, 0, layout::kWoodWidthPx, layout::kWoodHeightPx);
    wood_->setCursor(QCursor(QPixmap(":/hand.png"), layout::kHandHotX, layout::kHandHotY));

    // White keys before black ones, so the black keys lie on top.
    for (const bool black : {false, true})
        for (int k = 0; k < kNoteCount; ++k)
            if (layout::IsBlackKey(k) == black)
                keys_[k] = new KeyButton(k, this);
}

void KeyboardView::ShowKey(int k)
{
    if (IsShownNote(k))
        keys_[k]->SetFaceColour(colours_.Current(k));
}

void KeyboardView::RestoreKey(int k)
{
    colours_.RestoreKey(k);
    if (held_ != k)
        ShowHeldKey();
    held_ = k;
}

void KeyboardView::ShowHeldKey()
{
    if (held_ < 0)
        return;
    const int k = held_;
    held_ = -1;
    ShowKey(k);
}

void KeyboardView::RememberKey(int k) { colours_.RememberKey(k); }

void KeyboardView::PaintKey(int k, Colour colour)
{
    colours_.PaintKey(k, colour);
    if (held_ == k)
        held_ = -1;
    ShowKey(k);
}

} // namespace tonalux
