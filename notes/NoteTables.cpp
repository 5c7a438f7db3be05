#include "notes/NoteTables.h"

#include <cmath>

#include "common/NumberText.h"

namespace tonalux {

int NoteNumberOf(double F)
{
    if (!(F > 0.0) || !std::isfinite(F))
        return kNoNote;
    const double n = RoundEven((std::log(F / 440.0) / std::log(2.0) + 3.75) * 12.0);
    return static_cast<int>(n);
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
