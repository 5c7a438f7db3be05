#pragma once

#include <string>

namespace tonalux {

// What the note readouts show for a frequency: the note, its text and the
// deviation in cents, as one value. Whoever shows a note without the window
// (the file analysis) takes it from here, so it reads exactly as the window.
struct NoteReading {
    int note = -1;        // 0..83 when a note is shown, otherwise outside
    double cents = 0.0;   // deviation from that note; 0 without a note
    std::string text;     // "LA  3", or "---" without a note
    std::string deviation; // "+23", "-3", "0"; empty without a note
    bool Shown() const { return note >= 0; }
};

NoteReading ReadNote(double f);

} // namespace tonalux
