#pragma once

#include <QString>

#include "control/FrameStages.h"

class QLabel;
class QWidget;

namespace tonalux {

class CentsGauge;

// The black header band across the top of the main window: the note readout,
// the frequency readout, the filler strip with the deviation readout on it,
// the deviation gauge beside it, the window duration readout and the thin
// strip over their upper edge. They are children of the window, created here
// in stacking order, lowest first; the gauge's strobe reads the time from
// `clock`.
class Header : public FrequencyReadout {
public:
    Header(QWidget* window, const Clock& clock);

    void ShowFrequency(const std::string& text) override;
    void ShowDuration(const QString& text);

    QLabel* NoteReadout() const { return note_; }
    QLabel* FrequencyLabel() const { return frequency_; }
    QLabel* DeviationLabel() const { return deviation_; }
    QLabel* StringLabel() const { return string_; }
    QLabel* DurationLabel() const { return duration_; }
    CentsGauge* Gauge() const { return gauge_; }

private:
    QLabel* note_;
    QLabel* frequency_;
    QLabel* deviation_;
    QLabel* string_;
    CentsGauge* gauge_;
    QLabel* duration_;
};

} // namespace tonalux
