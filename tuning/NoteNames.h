#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tonalux {

class AddedSettings;

// How notes are named.
//   Solfege: DO DO# RE MIb MI FA FA# SOL SOL# LA SIb SI, octaves counted so
//            that LA 3 is 440 Hz, written "LA  3" (two spaces).
//   Letters: C C# D Eb E F F# G G# A Bb B, scientific octaves (A4 is
//            440 Hz), written "A4", "Bb4", "C#5".
//   German:  C Cis D Es E F Fis G Gis A B H, the same octaves: "B4" is the
//            B flat, "H4" the B.
enum class Notation { Solfege, Letters, German };

// The added setting that chooses it: "solfege", "lettres" or "allemand";
// absent or anything else gives the interface language's.
inline constexpr const char* kNotationSetting = "notation";

std::string_view NotationKey(Notation notation);
std::optional<Notation> NotationFromKey(std::string_view key);

// The names a language's musicians read: letters for English, German names
// for German, solfège for French, Spanish, Italian and any other.
Notation DefaultNotation(std::string_view language);

// notation= when it names one, otherwise the language's.
Notation ChooseNotation(const AddedSettings& added, std::string_view language);

// The name of a pitch class (0 DO/C .. 11 SI/B), without octave: "SIb",
// "Bb", "B".
std::string PitchClassName(int pitchClass, Notation notation);

// The text of note `a` (45 is the LA/A at 440 Hz) as the note readout shows
// it: "LA  3", "A4", "H4". Any note number, also off the keyboard: a
// five-string bass's low SI is "SI  -1", "B0". Everything that names a note
// for the user names it here.
std::string NoteName(int a, Notation notation);

// The note a text names, in any of the notations: "LA  3", "la3", "SIb 4",
// "RÉ 3", "A4", "Bb4", "C#5", "H4", "Cis5", "Es4", "B♭4", "SI -1"; blanks
// around and between name and octave are ignored, case too, and the octave
// may carry a sign. "B" alone is the only name two notations read
// differently: B♭ in German, B in the others, so `notation` decides it. An
// octave is read in the text's own notation's numbering (solfège one lower);
// an accidental does not change it (SI# 2 is DO 3). Empty when the text is
// not a note, or one whose name in some notation would need a third digit of
// octave (DO 99 is C100). Every note the program reads from a text is read here.
std::optional<int> ReadNoteName(std::string_view text, Notation notation = Notation::Solfege);

} // namespace tonalux
