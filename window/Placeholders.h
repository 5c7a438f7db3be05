#pragma once

#include "control/FrameStages.h"

namespace tonalux {

// Stand-ins until the note views and the spectrum export exist.
class SilentNoteDisplay : public NoteDisplay {
public:
    void ShowNote(double) override {}
};

class NoSpectrumWriter : public SpectrumWriter {
public:
    void WriteSpectrum(int, int, const double*) override {}
};

} // namespace tonalux
