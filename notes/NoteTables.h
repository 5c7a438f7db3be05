#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/Colour.h"

namespace tonalux {

// Seven octaves of twelve notes, 0 to 83; 45 is the LA at 440 Hz.
inline constexpr int kNoteCount = 84;
// What NoteNumberOf gives when a frequency has no note at all (zero, negative,
// infinite or not a number): outside 0..83, so it shows as "---".
inline constexpr int kNoNote = -1;

// Per pitch class (note number modulo 12), DO first.
inline constexpr std::array<std::string_view, 12> NoteNames{
    "DO", "DO", "RE", "MI", "MI", "FA", "FA", "SOL", "SOL", "LA", "SI", "SI"};
inline constexpr std::array<std::string_view, 12> Accidentals{"", "#", "", "b", "", "", "#", "", "#", "", "b", ""};
// Diatonic step above DO that places the note head; an altered note shares
// its natural neighbour's step.
inline constexpr std::array<std::int32_t, 12> StaffStep{0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 6, 6};
// Once round the colour circle: SOL red, LA yellow, SI green, DO# cyan,
// MIb blue, FA magenta.
inline constexpr std::array<Colour, 12> NoteColour{{
    {0, 255, 128},
    {0, 255, 255},
    {0, 128, 255},
    {0, 0, 255},
    {128, 0, 255},
    {255, 0, 255},
    {255, 0, 128},
    {255, 0, 0},
    {255, 128, 0},
    {255, 255, 0},
    {128, 255, 0},
    {0, 255, 0},
}};

// The readout text when no note is shown.
inline constexpr std::string_view kNoNoteText = "---";

constexpr bool IsShownNote(int a) { return a >= 0 && a < kNoteCount; }
constexpr int PitchClass(int a) { return a % 12; } // a in 0..83
constexpr int Octave(int a) { return a / 12; }     // a in 0..83

// RoundEven((ln(F/440)/ln 2 + 3.75)·12). Any finite F > 0 gives a whole
// number well inside the int range (|result| < 13000), so only F <= 0,
// infinities and NaN need a guard: they give kNoNote.
int NoteNumberOf(double F);

// How far F lies from the equal-tempered pitch of note `a`, 440·2^((a−45)/12),
// in cents: 1200·log2(F / that pitch). For a = NoteNumberOf(F) it lies
// within −50..+50, the same scale position rounded the same way, so the
// deviation and the note shown always agree. F must be finite and above 0.
double CentsFrom(double F, int a);

// The deviation readout: cents rounded to a whole number, halves away from
// zero, with its sign and " c": "+12 c", "-3 c", "0 c".
std::string DeviationText(double cents);

// Name, accidental, two spaces, octave: "LA  3", "DO#  3", "SIb  4".
// `a` must be a shown note (0..83).
std::string NoteText(int a);

} // namespace tonalux
