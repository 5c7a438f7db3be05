#pragma once

#include <array>

#include "common/Colour.h"
#include "notes/NoteTables.h"

namespace tonalux {

// The colour each key shows and the colour it had before it was lit. Every
// key starts in its own white or black, and so does its saved colour: key 0
// is restored on the very first frame, before anything was lit.
class KeyColours {
public:
    KeyColours();

    Colour Current(int k) const { return current_.at(k); }
    Colour SavedColour(int k) const { return saved_.at(k); }

    // Out-of-range keys are ignored: only 0..83 exist.
    void RestoreKey(int k);
    void RememberKey(int k);
    void PaintKey(int k, Colour colour);

private:
    std::array<Colour, kNoteCount> current_;
    std::array<Colour, kNoteCount> saved_;
};

} // namespace tonalux
