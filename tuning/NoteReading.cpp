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
    reading.text = tuned.Degree >= 0 ? DegreeText(tuned.Degree, tuned.Period) : NoteText(a);
    reading.deviation = DeviationText(reading.cents);
    return reading;
}

std::string DegreeText(int degree, int period)
{
    // Read like a note and its octave: the degree, a degree sign, two spaces,
    // the period.
    return std::to_string(degree) + "\u00b0  " + std::to_string(period);
}

NoteReading ReadNote(double f, const Tuning& tuning, double steady)
{
    NoteReading reading = ReadNote(f, tuning);
    if (!reading.Shown() || !(steady > 0.0) || !std::isfinite(steady))
        return reading;
    const int note = tuning.NoteOf(f).Sounding;
    TunedNote read = tuning.NoteOf(steady);
    if (read.Sounding != note) {
        // Past the boundary with a neighbour: the deviation stops at the last
        // place that still names the note shown, sought between the two.
        double inside = f, outside = steady;
        for (int k = 0; k < 48; ++k) {
            const double middle = std::sqrt(inside * outside);
            (tuning.NoteOf(middle).Sounding == note ? inside : outside) = middle;
        }
        read = tuning.NoteOf(inside);
    }
    reading.cents = read.Cents;
    reading.deviation = DeviationText(reading.cents);
    return reading;
}

double WrittenNotePitch(int written, const Tuning& tuning)
{
    const int sounding = written - tuning.Transposition;
    if (tuning.Scale)
        return tuning.Reference * std::pow(2.0, (sounding - 45.0) / 12.0);
    const double offset = tuning.Offsets[static_cast<std::size_t>(((sounding % 12) + 12) % 12)] / 100.0;
    if (tuning.Stretched)
        return tuning.Reference * std::pow(2.0, (sounding + offset + tuning.StretchAt(sounding) / 100.0 - 45.0) / 12.0);
    return tuning.Reference * std::pow(2.0, (sounding + offset - 45.0) / 12.0);
}

} // namespace tonalux
