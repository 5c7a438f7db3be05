/*
 * Moves each key's colour between a current and a saved array, so painting can be undone.
 */
#include "notes/KeyColours.h"

#include "notes/NoteLayout.h"

namespace tonalux {

KeyColours::KeyColours()
{
    for (int k = 0; k < kNoteCount; ++k)
        current_[k] = saved_[k] = layout::NaturalKeyColour(k);
}

void KeyColours::RestoreKey(int k)
{
    if (IsShownNote(k))
        current_[k] = saved_[k];
}

// Call before PaintKey; afterwards it would save the lit colour, and RestoreKey would bring that
// back.
void KeyColours::RememberKey(int k)
{
    if (IsShownNote(k))
        saved_[k] = current_[k];
}

void KeyColours::PaintKey(int k, Colour colour)
{
    if (IsShownNote(k))
        current_[k] = colour;
}

} // namespace tonalux
