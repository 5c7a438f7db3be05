#pragma once

#include <QLabel>

#include <string>

#include "notes/CentsGauge.h"
#include "notes/FullScreenWindow.h"
#include "notes/KeyboardView.h"
#include "notes/NoteViews.h"
#include "notes/StaffView.h"

namespace tonalux {

// A readout label and a copy of the text it shows, as it came. Most frames
// repeat the text: compared with the copy, a repeated text builds nothing and
// does not relayout the label.
class ShownLabel {
public:
    explicit ShownLabel(QLabel* label) : label_(label), shown_(label->text().toStdString()) {}
    void SetText(std::string_view text);

private:
    QLabel* label_;
    std::string shown_;
};

// The note views on their widgets: the note readout label, the deviation
// readout label and its gauge, the staff, the keyboard and the full-screen
// window.
class QtNoteViews : public NoteViews {
public:
    // `string`: the string readout, shown with an instrument; null for none.
    QtNoteViews(QLabel* readout, QLabel* deviation, CentsGauge& gauge, StaffView& staff, KeyboardView& keyboard,
                FullScreen& fullScreen, QLabel* string = nullptr);

    void SetNoteText(std::string_view text) override;
    void SetDeviationText(std::string_view text) override;
    void ShowGauge(double cents, Colour colour) override;
    void HideGauge() override;
    void ShowString(int number, std::string_view note) override;
    void HideString() override;
    void ShowNoteHead(int octave, int step, std::string_view accidental) override;
    void SetNoteHeadColour(Colour colour) override;
    void HideNoteHead() override;
    void RestoreKey(int k) override;
    void RememberKey(int k) override;
    void PaintKey(int k, Colour colour) override;
    bool FullScreenActive() const override;
    void SetFullScreenColour(Colour colour) override;
    void EndNote() override;

private:
    ShownLabel readout_;
    ShownLabel deviation_;
    CentsGauge& gauge_;
    StaffView& staff_;
    KeyboardView& keyboard_;
    FullScreen& fullScreen_;
    QLabel* string_;
    // What the string readout shows: most frames repeat it.
    int stringNumber_ = 0;
    std::string stringNote_;
};

} // namespace tonalux
