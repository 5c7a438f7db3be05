#pragma once

namespace tonalux {

// Makes the built-in pictures (":/clef_treble.png" and the others) loadable.
// Linking them from a static library drops their self-registration, so every
// view that shows one calls this first; repeated calls do nothing.
void LoadNotePictures();

} // namespace tonalux
