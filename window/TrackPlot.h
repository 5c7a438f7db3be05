#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "tuning/NoteNames.h"

namespace tonalux {

// One analysed window as the picture needs it.
struct TrackPoint {
    float start = 0.0f;     // seconds
    std::int16_t note = -1; // the note shown, or outside 0..83 for none
    float cents = 0.0f;     // deviation from that note
};

// The frequency, in hertz, of the note shown as `note`: the picture's labels
// on the right.
using NotePitch = std::function<double(int note)>;

inline constexpr int kPlotWidth = 1600;
inline constexpr int kPlotHeight = 900;

// The pitch track of one file: time across; pitch up on a logarithmic axis
// with a line and a label per note (in `names`) over the range the track covers;
// a short bar per window with a note, across the time the window covers, in
// its pitch class's colour (grey when `colour` is off), placed by its note and
// its deviation; below, the deviation in cents of the same windows.
// `duration` is the time the axis spans and `window` one window's, in
// seconds. Drawn on an image, so
// no display is needed (text needs a QGuiApplication, offscreen will do).
QImage DrawTrack(const std::vector<TrackPoint>& points, double duration, double window, bool colour,
                 const QString& title, const NotePitch& pitch, Notation names = Notation::Solfege);

} // namespace tonalux
