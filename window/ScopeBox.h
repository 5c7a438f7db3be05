#pragma once

#include <array>

#include <QPoint>
#include <QWidget>

#include "analysis/Fourier.h"
#include "control/FrameStages.h"

namespace tonalux {

// The waveform trace: the current frame's samples as green dots on black.
//
// The area keeps no picture of its own. Qt draws only in paintEvent, so a
// frame's dots wait in a fixed array until the next paint shows them, and
// that paint uses them up: any later repaint (the area uncovered, the window
// exposed) shows only the black background until another frame plots.
class ScopeBox : public QWidget, public Trace {
public:
    explicit ScopeBox(QWidget* parent = nullptr);

    void ClearTrace() override;
    void PlotPoint(int i, int n, std::uint8_t s) override;

    // Dots waiting for the next paint.
    int PendingDots() const { return count_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QPoint, kMaxWindow> dots_{};
    int count_ = 0;
};

} // namespace tonalux
