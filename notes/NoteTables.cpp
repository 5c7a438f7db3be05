#include "notes/NoteTables.h"

#include <cmath>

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
    return static_cast<int>(RoundEven(ScalePosition(F)));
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
