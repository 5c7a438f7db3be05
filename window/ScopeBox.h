#pragma once

#include <array>

#include <QImage>
#include <QPoint>
#include <QSize>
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
//
// A frame plots up to 4096 dots some ten times a second, so where a dot
// lands is looked up, not worked out again: the columns of the n points and
// the rows of the 256 sample values are made whenever the area's size or n
// changes. The waiting dots are also set in a black image of the area, so
// that a paint on the screen copies the image instead of filling the area
// and drawing the dots one by one; the paint clears them from the image.
//
// A frame asks for the repaint of the band its dots span and of the band
// the dots shown before it spanned, not of the whole area: what lies
// outside them is black on the screen already, and a quiet sound's trace
// then copies a few rows instead of the whole area.
class ScopeBox : public QWidget, public Trace {
public:
    explicit ScopeBox(QWidget* parent = nullptr);

    void ClearTrace() override;
    void PlotPoint(int i, int n, std::uint8_t s) override;
    void PlotTrace(const std::uint8_t* samples, int n) override;

    // Dots waiting for the next paint.
    int PendingDots() const { return count_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The pixel of sample i of n, value s, at the area's current size.
    QPoint Place(int i, int n, std::uint8_t s) const;
    void MakePlaces(int n);
    // A dot waits for the paint, and shows in the image.
    void Keep(QPoint dot);
    void SetPixel(QPoint dot, QRgb colour);
    // Gives the waiting dots' pixels in the image back their black.
    void EraseDots();
    // The waiting dots now include those in `band`: it is repainted.
    void Pending(const QRect& band);

    std::array<QPoint, kMaxWindow> dots_{};
    int count_ = 0;
    // What the waiting dots span, and where dots painted before may still
    // stand on the screen.
    QRect pendingBand_;
    QRect shownBand_;

    std::array<int, kMaxWindow> columns_{};
    std::array<int, 256> rows_{};
    int placesN_ = 0;
    QSize placesSize_;

    QImage picture_; // black, but for the waiting dots; the area's size
    QRgb* pixels_ = nullptr;
    int stride_ = 0; // pixels a row
    QSize pictureSize_;
};

} // namespace tonalux
