#pragma once

#include <QString>

#include "control/FrameStages.h"

class QLabel;
class QWidget;

namespace tonalux {

// The black header band across the top of the main window: the note readout,
// the frequency readout, the filler strip with the deviation readout on it,
// the window duration readout and the thin strip over their upper edge. The labels are children of the
// window, created here in stacking order, lowest first.
class Header : public FrequencyReadout {
public:
    explicit Header(QWidget* window);

    void ShowFrequency(const std::string& text) override;
    void ShowDuration(const QString& text);

    QLabel* NoteReadout() const { return note_; }
    QLabel* FrequencyLabel() const { return frequency_; }
    QLabel* DeviationLabel() const { return deviation_; }
    QLabel* DurationLabel() const { return duration_; }

private:
    QLabel* note_;
    QLabel* frequency_;
    QLabel* deviation_;
    QLabel* duration_;
};

} // namespace tonalux
