/*
 * Passes each note-view call on to the widget that draws it. The text readouts compare what comes
 * in with a copy of what they last showed and touch their labels when it differs, because frames
 * mostly repeat it. The gauge, staff, keyboard and full-screen window are held by reference, so
 * they must outlive this object. Key changes go straight to the keyboard, and EndNote, called
 * last, has it show the result.
 */
#include "notes/QtNoteViews.h"

#include <QCoreApplication>

namespace tonalux {

void ShownLabel::SetText(std::string_view text)
{
    // The copy starts as the label's own text, so it stays true as long as nothing else sets that
    // label.
    if (text == shown_)
        return;
    shown_.assign(text);
    label_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

QtNoteViews::QtNoteViews(QLabel* readout, QLabel* deviation, CentsGauge& gauge, StaffView& staff,
                         KeyboardView& keyboard, FullScreen& fullScreen, QLabel* string)
    : readout_(readout),
      deviation_(deviation),
      gauge_(gauge),
      staff_(staff),
      keyboard_(keyboard),
      fullScreen_(fullScreen),
      string_(string)
{
}

void QtNoteViews::SetNoteText(std::string_view text) { readout_.SetText(text); }

void QtNoteViews::SetDeviationText(std::string_view text) { deviation_.SetText(text); }
void QtNoteViews::ShowGauge(double cents, Colour colour) { gauge_.ShowGauge(cents, colour); }
void QtNoteViews::HideGauge() { gauge_.HideGauge(); }

void QtNoteViews::ShowString(int number, std::string_view note)
{
    if (!string_)
        return;
    // The number starts at 0 and strings count from 1, so the first string is written whatever its
    // note.
    if (number != stringNumber_ || note != stringNote_) {
        stringNumber_ = number;
        stringNote_.assign(note);
        string_->setText(QCoreApplication::translate("Header", "corde %1").arg(number) + '\n' +
                         QString::fromUtf8(note.data(), static_cast<qsizetype>(note.size())));
    }
    // Tested even when the text repeats: HideString keeps the text and its copy, so the same
    // string coming back needs just this. isHidden tells the label's own state, whereas isVisible
    // would also be false under a hidden parent.
    if (string_->isHidden())
        string_->show();
}

void QtNoteViews::HideString()
{
    if (string_ && !string_->isHidden())
        string_->hide();
}

void QtNoteViews::ShowNoteHead(int octave, int step, std::string_view accidental)
{
    staff_.ShowNoteHead(octave, step, accidental);
}

void QtNoteViews::SetNoteHeadColour(Colour colour) { staff_.SetNoteHeadColour(colour); }
void QtNoteViews::HideNoteHead() { staff_.HideNoteHead(); }
// A key held lit over frames is restored and lit again in each: its face
// changes at the end of the note only if it is not lit again, so it is not
// repainted twice a frame for nothing.
void QtNoteViews::RestoreKey(int k) { keyboard_.RestoreKey(k); }
void QtNoteViews::RememberKey(int k) { keyboard_.RememberKey(k); }
void QtNoteViews::PaintKey(int k, Colour colour) { keyboard_.PaintKey(k, colour); }
bool QtNoteViews::FullScreenActive() const { return fullScreen_.IsActive(); }
void QtNoteViews::SetFullScreenColour(Colour colour) { fullScreen_.SetColour(colour); }
void QtNoteViews::EndNote() { keyboard_.ShowHeldKey(); }

} // namespace tonalux
