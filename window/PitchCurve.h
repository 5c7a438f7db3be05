#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QStaticText>
#include <QString>

#include <array>
#include <limits>

#include "pitchtrack/PitchHistory.h"

namespace tonalux {

// The time ticks' texts laid out once, for a view that draws the curve anew
// many times a second: laying a text out costs more than drawing a strip of
// the curve. A few seconds' worth are kept, the oldest giving way.
class TickTexts {
public:
    // In `font`, which stays the same from one call to the next.
    const QStaticText& For(long long seconds, const QFont& font);

private:
    static constexpr int kKept = 16;
    std::array<long long, kKept> seconds_{};
    std::array<QStaticText, kKept> texts_{}; // empty until made
    int next_ = 0;
};

// What one picture of the pitch curve shows: the history's points from
// `end - seconds` to `end`, on the note lines of `axis`, labelled by
// `names` (the note readout's texts), with the spectrum under it when
// `spectrum` is on. `scratch` is the caller's picture for the spectrum,
// kept between drawings.
struct CurveScene {
    const PitchHistory& history;
    const NoteAxis& axis;
    const std::array<QString, NoteAxis::kNotes>& names;
    double end = 0.0;
    double seconds = 10.0;
    bool colour = true;
    bool spectrum = false;
    QImage* scratch = nullptr;
    // The vertical range in places (CurvePlace), or NaN to follow the points
    // shown (CurveRange).
    double bottom = std::numeric_limits<double>::quiet_NaN();
    double top = std::numeric_limits<double>::quiet_NaN();
    // Nothing of the points before this time is drawn: a redraw of the last
    // strip only.
    double drawFrom = -std::numeric_limits<double>::infinity();
    // Whether the held notes' names are drawn (DrawHeldNoteNames otherwise).
    bool noteNames = true;
    // The ticks' texts kept between drawings, or none.
    TickTexts* ticks = nullptr;
};

// The labels' column on the left of the curve, in pixels.
inline constexpr int kCurveLabels = 64;

// Draws the scene into `area` of `painter` (within the painter's clip): the note lines and labels, the
// time ticks, the spectrum if asked, then the curve, in the colour of each
// point's nearest note (grey when not in colour), broken where the track has
// gaps, and the held notes' names above them. The live window and the
// picture of `--analyse --notes --plot` both draw with it.
void DrawPitchCurve(QPainter& painter, const QRectF& area, const CurveScene& scene);

// The range the scene's points call for: a semitone and a half of room
// around them, at least an octave, on whole semitones.
void CurveRange(const CurveScene& scene, double& bottom, double& top);

// The plot's part of `area`, right of the labels.
QRectF CurvePlot(const QRectF& area);

// The held notes' names over their notes, in the scene's range: drawn over a
// kept picture of the rest, which scrolls without them.
void DrawHeldNoteNames(QPainter& painter, const QRectF& area, const CurveScene& scene);

// The place of `hz` on the curve's vertical axis, in semitones above the
// equal-tempered note 0 at LA 440.
double CurvePlace(double hz);

} // namespace tonalux
