#pragma once

#include "control/FrameStages.h"
#include "control/PanelSettings.h"
#include "notes/NoteViews.h"

namespace tonalux {

// The last stage of every frame: maps the frequency to a note and shows it on
// the readout, the staff, the keyboard and, when open, the full-screen window.
// Beside the frequency it shows how far that frequency lies from the note, in
// cents, whichever estimate the frame passes in.
class NotePresenter : public NoteDisplay {
public:
    NotePresenter(const PanelSettings& panel, NoteViews& views);

    void ShowNote(double f) override;

    // The key lit by the last frame that showed a note; 0 at start.
    int PrevNote() const { return PrevNote_; }

private:
    const PanelSettings& panel_;
    NoteViews& views_;
    int PrevNote_ = 0;
};

} // namespace tonalux
