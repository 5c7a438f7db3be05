#include "notes/NotePresenter.h"

#include "notes/NoteTables.h"
#include "tuning/Instruments.h"

namespace tonalux {

const Tuning NotePresenter::kConcertPitch{};

NotePresenter::NotePresenter(const PanelSettings& panel, NoteViews& views, const Tuning& tuning)
    : panel_(panel), views_(views), tuning_(tuning)
{
}

void NotePresenter::ShowNote(double f, const Tuning& tuning)
{
    // The written note drives everything shown; the deviation is the sounding
    // note's, so it reads the same on any instrument.
    Show(ReadNote(f, tuning), f, tuning);
}

// The string's deviation is read from the steady estimate too, when there
// is one.
void NotePresenter::ShowReading(double f, double steady)
{
    Show(ReadNote(f, tuning_, steady), steady > 0.0 ? steady : f, tuning_);
}

void NotePresenter::Show(const NoteReading& reading, double f, const Tuning& tuning)
{
    const int A = reading.note;

    // Every frame gives the last lit key its own colour back first, so a key
    // held over many frames is remembered with its own colour, never a note's.
    views_.RestoreKey(PrevNote_);

    // A string is read from any frequency, also one whose note is off the
    // keyboard (a five-string bass's low SI).
    const bool strings = strings_ && strings_->Active();
    const StringReading string = strings ? strings_->Read(f, tuning) : StringReading{};
    if (string.Shown()) {
        const int note = strings_->Current().Strings[string.Number - 1].Note + tuning.Transposition;
        views_.ShowString(string.Number, AnyNoteText(note));
    } else {
        views_.HideString();
    }

    if (!reading.Shown()) {
        // PrevNote stays: restoring the same key again next frame is harmless.
        views_.SetNoteText(reading.text);
        if (string.Shown()) {
            views_.SetDeviationText(DeviationText(string.Cents));
            views_.ShowGauge(string.Cents, colours::Grey);
        } else {
            views_.SetDeviationText(reading.deviation);
            views_.HideGauge();
        }
        views_.HideNoteHead();
        if (views_.FullScreenActive())
            views_.SetFullScreenColour(colours::Black);
        views_.EndNote();
        return;
    }

    const int p = PitchClass(A);
    views_.SetNoteText(reading.text);
    views_.SetDeviationText(strings ? DeviationText(string.Cents) : reading.deviation);
    views_.ShowNoteHead(Octave(A), StaffStep[p], Accidentals[p]);
    views_.RememberKey(A);

    const bool colour = panel_.ColourMode;
    views_.SetNoteHeadColour(colour ? NoteColour[p] : colours::Black);
    views_.PaintKey(A, colour ? NoteColour[p] : colours::Grey);
    if (views_.FullScreenActive())
        views_.SetFullScreenColour(colour ? NoteColour[p] : colours::Grey);
    views_.ShowGauge(strings ? string.Cents : reading.cents, colour ? NoteColour[p] : colours::Grey);
    views_.EndNote();

    PrevNote_ = A;
    lastShown_ = A;
}

} // namespace tonalux
