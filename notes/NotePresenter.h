#pragma once

#include "control/FrameStages.h"
#include "control/PanelSettings.h"
#include "notes/NoteViews.h"
#include "tuning/NoteReading.h"
#include "tuning/StringDetector.h"
#include "tuning/Tuning.h"

namespace tonalux {

// The last stage of every frame: maps the frequency to a note and shows it on
// the readout, the staff, the keyboard and, when open, the full-screen window.
// Beside the frequency it shows how far that frequency lies from the note, in
// cents, whichever estimate the frame passes in. The tuning names the note:
// the frame's own is the one given here, which its owner keeps up to date.
class NotePresenter : public NoteDisplay {
public:
    NotePresenter(const PanelSettings& panel, NoteViews& views, const Tuning& tuning = kConcertPitch);

    void ShowNote(double f) override { ShowNote(f, tuning_); }
    void ShowNote(double f, const Tuning& tuning);
    // The note of f, its deviation that of `steady` (ReadNote).
    void ShowReading(double f, double steady) override;

    // Equal temperament at 440 Hz, untransposed.
    static const Tuning kConcertPitch;

    // With an instrument (`strings` active) the deviation readout and the
    // gauge measure from the string being tuned, and the string readout
    // names it; the note readout, the staff, the keyboard and the colours
    // show the sounding note all the same. Null, or no instrument: the
    // chromatic reading.
    void SetStrings(StringDetector* strings) { strings_ = strings; }

    // The key lit by the last frame that showed a note; 0 at start.
    int PrevNote() const { return PrevNote_; }
    // The written note of the last frame that showed one; kNoNote before.
    int LastShown() const { return lastShown_; }

private:
    // The note of `reading`; a string, when the instrument has strings, is
    // read from `f` in `tuning`.
    void Show(const NoteReading& reading, double f, const Tuning& tuning);

    const PanelSettings& panel_;
    NoteViews& views_;
    const Tuning& tuning_;
    StringDetector* strings_ = nullptr;
    int PrevNote_ = 0;
    int lastShown_ = -1;
};

} // namespace tonalux
