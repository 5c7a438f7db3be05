#pragma once

#include <QWidget>

#include <cmath>

#include "common/Colour.h"
#include "control/FrameStages.h"

class QPainter;
class QTimer;

namespace tonalux {

// How far the frame's frequency lies from its note, drawn in the header
// strip: a scale from -50 to +50 cents with a marker at the deviation and a
// bar from the centre to it, and under it a strobe band. The stripes drift
// right when the note is sharp and left when it is flat, a quarter of a
// stripe period a second per cent (what a strobe tuner's disc does at LA 3,
// where a cent is a beat of a quarter hertz), so a tenth of a cent still
// shows as a slow drift and an exact note stands still. Nothing is drawn
// before the first note or while no note is shown.
//
// The stripes move between frames: a timer repaints the band from the latest
// deviation each time it has moved a device pixel, reading the time from
// `clock`, but no more than 15 times a second: each step wakes the program
// and repaints, and at a screen's own rate those wakeups would cost more
// than the rest of the window's work. A frame's repaint shows the stripes
// where they stand too, and the timer's next step counts from it, so that
// steps between frames are the only ones that wake the program. When frames
// stop coming (the analysis stopped) the band comes to rest after kRestMs.
//
// The centre lights, and the stripes turn to its white, while the deviation
// is within the tolerance. Between frames the marker glides to the new
// deviation, critically damped, and lands on it exactly after the glide's
// time: kGlideMs, or half the time between the last two frames when they
// come faster. Its steps repaint the scale alone, each when the marker has
// moved a device pixel.
class CentsGauge : public QWidget {
public:
    // Widget-local layout, in device-independent pixels. Column k covers
    // [k, k + 1); -50, 0 and +50 cents fall on the middles of columns 3, 103
    // and 203.
    static constexpr int kWidth = 206;
    static constexpr int kHeight = 23;
    static constexpr double kCentreX = 103.5;
    static constexpr double kPixelsPerCent = 2.0;
    static constexpr int kScaleTop = 0;
    static constexpr int kScaleBottom = 14; // exclusive
    static constexpr int kMarkerTop = 2;
    static constexpr int kMarkerBottom = 12; // exclusive
    static constexpr double kMarkerWidth = 3.0;
    static constexpr int kStrobeTop = 15;
    static constexpr int kStrobeBottom = 23; // exclusive
    static constexpr int kStripePeriod = 20;

    // The centre lights while the deviation is within this many cents, by
    // default (SetTolerance).
    static constexpr double kInTuneCents = 3.0;
    // The marker's glide: how long it takes, and the time between its steps.
    static constexpr double kGlideMs = 60.0;
    static constexpr int kGlideStepMs = 15;
    // Stripe periods per second for each cent, up to kFastestCents, where a
    // step moves the stripes by under half a period still: faster, the eye
    // could no longer tell which way they drift.
    static constexpr double kPeriodsPerSecondPerCent = 0.25;
    static constexpr double kFastestCents = 25.0;
    // Time between strobe steps.
    static constexpr int kShortestStepMs = 66;
    static constexpr int kLongestStepMs = 1000;
    // Longer than the slowest frames (a 1000 ms refresh, or a 1000 ms window).
    static constexpr double kRestMs = 2000.0;

    // Ticks and the unlit centre.
    static constexpr Colour kScaleInk{80, 80, 80};
    static constexpr Colour kLitCentre = colours::White;

    CentsGauge(QWidget* parent, const Clock& clock);

    // The frame's deviation in cents, unrounded, and the colour of its
    // marker, bar and stripes.
    void ShowGauge(double cents, Colour colour);
    void HideGauge();

    // The in-tune tolerance in cents.
    void SetTolerance(double cents);
    double Tolerance() const { return tolerance_; }

    bool Shown() const { return shown_; }
    double Cents() const { return cents_; }
    bool StrobeRunning() const;
    // Where the marker stands now, in cents: Cents() once the glide is over.
    double MarkerCents() const { return MarkerAt(clock_.NowMs()); }
    bool Gliding() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double StripeSpeed() const; // pixels a second, signed
    int StepMs() const;         // how long the stripes take to move a device pixel, within the limits
    void AdvanceStrobe(double nowMs);
    void OnStrobeTick();
    int StripeStep() const; // the phase in whole device pixels
    int MarkerStep() const { return MarkerStepAt(MarkerAt(clock_.NowMs())); }
    int MarkerStepAt(double cents) const; // the marker's left edge in whole device pixels
    bool InTune() const { return std::abs(cents_) <= tolerance_; }
    double MarkerAt(double nowMs) const;
    double MarkerSpeedAt(double nowMs) const; // cents a millisecond
    void OnGlideTick();
    void PaintScale(QPainter& painter, const QColor& colour, double marker) const;
    void PaintStrobe(QPainter& painter, const QColor& colour) const;
    QRect ScaleRect() const { return {0, kScaleTop, kWidth, kScaleBottom - kScaleTop}; }
    QRect StrobeRect() const { return {0, kStrobeTop, kWidth, kStrobeBottom - kStrobeTop}; }

    const Clock& clock_;
    QTimer* timer_;
    QTimer* glideTimer_;
    double tolerance_ = kInTuneCents;
    // The glide: from `glideFrom_` at speed glideSpeed_ (cents a ms) at
    // glideAtMs_, settling on cents_ after glideMs_.
    double glideFrom_ = 0.0;
    double glideSpeed_ = 0.0;
    double glideAtMs_ = -1e300;
    double glideMs_ = 0.0;
    int paintedMarkerStep_ = 0;
    bool shown_ = false;
    double cents_ = 0.0;
    Colour colour_ = colours::Grey;
    double phase_ = 0.0;         // pixels, 0 .. kStripePeriod
    double phaseAtMs_ = 0.0;     // the time the phase stands for
    double lastGaugeMs_ = -1e300; // when the latest deviation came
    int paintedStripeStep_ = 0;
    // Device pixels per pixel and the time between steps, as of the latest
    // frame: asking the window for its scale costs more than a step's paint.
    double ratio_ = 1.0;
    int stepMs_ = kLongestStepMs;
};

} // namespace tonalux
