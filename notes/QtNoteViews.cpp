#include "notes/QtNoteViews.h"

namespace tonalux {

namespace {

void SetLabelText(QLabel* label, std::string_view text)
{
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Most frames repeat the text; setting it again would relayout the label.
    if (label->text() != shown)
        label->setText(shown);
}

} // namespace

QtNoteViews::QtNoteViews(QLabel* readout, QLabel* deviation, StaffView& staff, KeyboardView& keyboard,
                         FullScreen& fullScreen)
    : readout_(readout),
      deviation_(deviation),
      deviationShown_(deviation->text().toStdString()),
      staff_(staff),
      keyboard_(keyboard),
      fullScreen_(fullScreen)
{
}

void QtNoteViews::SetNoteText(std::string_view text) { SetLabelText(readout_, text); }

void QtNoteViews::SetDeviationText(std::string_view text)
{
    // Checked against a copy kept in place, not the label's own text, so a
    // frame that repeats the deviation builds no text at all.
    if (text == deviationShown_)
        return;
    deviationShown_.assign(text);
    deviation_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void QtNoteViews::ShowNoteHead(int octave, int step, std::string_view accidental)
{
    staff_.ShowNoteHead(octave, step, accidental);
}

void QtNoteViews::SetNoteHeadColour(Colour colour) { staff_.SetNoteHeadColour(colour); }
void QtNoteViews::HideNoteHead() { staff_.HideNoteHead(); }
void QtNoteViews::RestoreKey(int k) { keyboard_.RestoreKey(k); }
void QtNoteViews::RememberKey(int k) { keyboard_.RememberKey(k); }
void QtNoteViews::PaintKey(int k, Colour colour) { keyboard_.PaintKey(k, colour); }
bool QtNoteViews::FullScreenActive() const { return fullScreen_.IsActive(); }
void QtNoteViews::SetFullScreenColour(Colour colour) { fullScreen_.SetColour(colour); }

} // namespace tonalux
