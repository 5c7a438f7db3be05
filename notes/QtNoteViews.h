#pragma once

#include <QLabel>

#include <string>

#include "notes/FullScreenWindow.h"
#include "notes/KeyboardView.h"
#include "notes/NoteViews.h"
#include "notes/StaffView.h"

namespace tonalux {

// The note views on their widgets: the note readout label, the deviation
// readout label, the staff, the keyboard and the full-screen window.
class QtNoteViews : public NoteViews {
public:
    QtNoteViews(QLabel* readout, QLabel* deviation, StaffView& staff, KeyboardView& keyboard, FullScreen& fullScreen);

    void SetNoteText(std::string_view text) override;
    void SetDeviationText(std::string_view text) override;
    void ShowNoteHead(int octave, int step, std::string_view accidental) override;
    void SetNoteHeadColour(Colour colour) override;
    void HideNoteHead() override;
    void RestoreKey(int k) override;
    void RememberKey(int k) override;
    void PaintKey(int k, Colour colour) override;
    bool FullScreenActive() const override;
    void SetFullScreenColour(Colour colour) override;

private:
    QLabel* readout_;
    QLabel* deviation_;
    std::string deviationShown_; // the deviation label's text, as it came
    StaffView& staff_;
    KeyboardView& keyboard_;
    FullScreen& fullScreen_;
};

} // namespace tonalux
