#include "notes/NoteTables.h"

#include <cmath>
#include <limits>

#include "common/NumberText.h"

namespace tonalux {

namespace {

// F's place on the note scale: 45 at 440 Hz, one per semitone.
double ScalePosition(double F) { return (std::log(F / 440.0) / std::log(2.0) + 3.75) * 12.0; }

} // namespace

int NoteNumberOf(double F)
{
    if (!(F > 0.0) || !std::isfinite(F))
        return kNoNote;
    // Below about 2e-321 Hz, F / 440 rounds to 0 and the position to minus
    // infinity, which no int holds: the lowest note number stands for it.
    const double position = RoundEven(ScalePosition(F));
    if (!(position > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(position);
}

double CentsFrom(double F, int a) { return (ScalePosition(F) - a) * 100.0; }

std::string DeviationText(double cents)
{
    // WholeText rounds and writes the minus; a deviation that rounds to 0
    // has no sign at all.
    std::string text = std::round(cents) > 0.0 ? "+" : "";
    text += WholeText(cents);
    text += " c";
    return text;
}

std::string NoteText(int a)
{
    std::string text(NoteNames[PitchClass(a)]);
    text += Accidentals[PitchClass(a)];
    text += "  ";
    text += WholeText(Octave(a));
    return text;
}

} // namespace tonalux
