#pragma once

#include <string_view>

#include "common/Colour.h"

namespace tonalux {

// What ShowNote drives: the note readout and its deviation, the staff, the
// keyboard and the full-screen colour window. The widgets in the program, a
// recorder in tests.
class NoteViews {
public:
    virtual ~NoteViews() = default;

    // Note readout.
    virtual void SetNoteText(std::string_view text) = 0;
    // Deviation readout beside the frequency: "+12 c", or empty with no note.
    virtual void SetDeviationText(std::string_view text) = 0;
    // Deviation gauge: the readout's deviation, unrounded, drawn in `colour`.
    virtual void ShowGauge(double cents, Colour colour) = 0;
    virtual void HideGauge() = 0;

    // String readout, with an instrument: the string followed (1 is the
    // highest) and its note's text; hidden in the chromatic reading and
    // without a frequency.
    virtual void ShowString(int number, std::string_view note)
    {
        static_cast<void>(number);
        static_cast<void>(note);
    }
    virtual void HideString() {}

    // Staff: place and show the head and its accidental ("#", "b" or "").
    virtual void ShowNoteHead(int octave, int step, std::string_view accidental) = 0;
    virtual void SetNoteHeadColour(Colour colour) = 0;
    // Hides the head and the accidental; their place and text stay.
    virtual void HideNoteHead() = 0;

    // Keyboard, keys 0..83.
    virtual void RestoreKey(int k) = 0;  // paint key k with its saved colour
    virtual void RememberKey(int k) = 0; // save key k's current colour
    virtual void PaintKey(int k, Colour colour) = 0;

    // Full-screen colour window.
    virtual bool FullScreenActive() const = 0;
    virtual void SetFullScreenColour(Colour colour) = 0;

    // The frame's note is all given: views that hold a change back until
    // then show it now.
    virtual void EndNote() {}
};

} // namespace tonalux
