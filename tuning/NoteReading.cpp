#include "tuning/NoteReading.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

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
    reading.text = NoteText(a);
    reading.deviation = DeviationText(reading.cents);
    return reading;
}

NoteReading ReadNote(double f, const Tuning& tuning, double steady)
{
    NoteReading reading = ReadNote(f, tuning);
    if (!reading.Shown() || !(steady > 0.0) || !std::isfinite(steady))
        return reading;
    // On the note scale of Tuning::NoteOf: one per tempered semitone, note
    // n at n plus its offset.
    const int a = reading.note - tuning.Transposition;
    const auto place = [&](int n) { return n + tuning.Offsets[static_cast<std::size_t>(((n % 12) + 12) % 12)] / 100.0; };
    const double p = (std::log(steady / tuning.Reference) / std::log(2.0) + 3.75) * 12.0;
    if (!std::isfinite(p))
        return reading;
    const double low = 50.0 * (place(a - 1) - place(a));
    const double high = 50.0 * (place(a + 1) - place(a));
    reading.cents = std::clamp((p - place(a)) * 100.0, low, high);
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
