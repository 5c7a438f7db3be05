/*
 * Finds the note number for a frequency, then derives the cents and both texts from it.
 */
#include "notes/NoteReading.h"

#include "notes/NoteTables.h"

namespace tonalux {

NoteReading ReadNote(double f)
{
    NoteReading reading;
    const int a = NoteNumberOf(f);
    // Returning early keeps note at -1, so Shown() is false.
    if (!IsShownNote(a)) {
        reading.text = kNoNoteText;
        return reading;
    }
    reading.note = a;
    reading.cents = CentsFrom(f, a);
    reading.text = NoteText(a);
    // The readout's text without its unit.
    reading.deviation = DeviationText(reading.cents);
    // DeviationText must give at least two characters, or the unsigned size wraps.
    reading.deviation.resize(reading.deviation.size() - 2);
    return reading;
}

} // namespace tonalux
