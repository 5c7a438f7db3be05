#include "tuning/NoteReading.h"

#include <cmath>

#include "notes/NoteTables.h"

namespace tonalux {

NoteReading ReadNote(double f, const Tuning& tuning)
{
    // As the note presenter: the written note is shown, the deviation is the
    // sounding note's.
    NoteReading reading;
    const TunedNote tuned = tuning.NoteOf(f);
    const int a = tuned.Written;
    if (!IsShownNote(a)) {
        reading.text = kNoNoteText;
        return reading;
    }
    reading.note = a;
    reading.cents = tuned.Cents;
    reading.text = NoteName(a, tuning.Names);
    reading.deviation = DeviationText(reading.cents);
    return reading;
}

double WrittenNotePitch(int written, const Tuning& tuning)
{
    const int sounding = written - tuning.Transposition;
    const double offset = tuning.Offsets[static_cast<std::size_t>(((sounding % 12) + 12) % 12)] / 100.0;
    return tuning.Reference * std::pow(2.0, (sounding + offset - 45.0) / 12.0);
}

} // namespace tonalux
