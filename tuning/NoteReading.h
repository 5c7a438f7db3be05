#pragma once

#include <string>

#include "tuning/Tuning.h"

namespace tonalux {

// What the note readouts show for a frequency in a tuning: the written note,
// its text and the sounding note's deviation in cents, as one value. The
// window's note presenter and the file analysis both take it from here, so a
// file reads exactly as the window's readouts.
struct NoteReading {
    int note = -1;         // the written note, 0..83, when a note is shown
    double cents = 0.0;    // deviation from the sounding note; 0 without a note
    std::string text;      // "LA  3", or "---" without a note
    std::string deviation; // the cents readout, "+23 c", "0 c"; empty without a note
    bool Shown() const { return note >= 0; }
};

NoteReading ReadNote(double f, const Tuning& tuning);

// The note of f with the deviation of `steady`, a finer estimate of the same
// sound, from that note: never past the boundary with a neighbour, so it
// never points at another note than the one shown. A steady estimate that
// is not above 0 leaves f's own deviation.
NoteReading ReadNote(double f, const Tuning& tuning, double steady);

// The readout of a scale's degree: "7°  3" is degree 7 of period 3.
std::string DegreeText(int degree, int period);

// The frequency of the tempered note written as `written` in `tuning`.
double WrittenNotePitch(int written, const Tuning& tuning);

} // namespace tonalux
