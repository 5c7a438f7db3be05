#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "tuning/Tuning.h"

namespace tonalux {

// Most strings an instrument has.
inline constexpr int kMaxStrings = 12;

// One string's pitch: a note of the scale (LA 3 = 45, any number, so a low
// SI of a five-string bass is -1), sounding, which the user's tuning gives a
// frequency; or, from an instrument file, a frequency in hertz that no tuning
// moves.
struct StringNote {
    int Note = 45;
    double Hertz = 0.0; // above 0: this frequency, whatever the tuning

    bool operator==(const StringNote&) const = default;
};

// An instrument's strings, numbered as players number them: Strings[0] is
// string 1, the highest; Count of them are used.
struct Instrument {
    std::string Name;
    int Count = 0;
    std::array<StringNote, kMaxStrings> Strings{};

    bool operator==(const Instrument&) const = default;
};

// A built-in instrument: its settings key, its name in the list (a source
// text of the "Instruments" translations), and its
// strings as a player lists them, from the last string to string 1 (the
// lowest first on a guitar), in the note spelling of the readouts.
struct InstrumentPreset {
    std::string_view Key;
    std::string_view Caption;
    std::string_view Strings;
};

// The chromatic reading first (no strings), then the instruments; the
// piano, last, has no strings either.
inline constexpr int kPresetCount = 19;
extern const std::array<InstrumentPreset, kPresetCount> kInstrumentPresets;

// The preset's instrument; no strings for the chromatic reading.
Instrument FromPreset(const InstrumentPreset& preset);

// The index in kInstrumentPresets of `key`, if it names one.
std::optional<int> PresetIndex(std::string_view key);

// A note as written in a text, "RE 1", "FA# 2", "SIb2", "ré 3": the name,
// an optional "#" or "b", blanks allowed before the octave, which may be
// negative. Its number on the note scale, or nothing when the text is not a
// note. Every spelling of a note the program reads goes through here.
std::optional<int> ReadNoteName(std::string_view text);

// The note text of any note number, in the readouts' spelling: "MI  1",
// "SI  -1" (the octave counted down below DO 0).
std::string AnyNoteText(int note);

// The frequency of `string` in `tuning`: its note's tempered pitch at the
// tuning's reference (strings are sounding notes, so the transposition does
// not move them), or its own frequency.
double StringPitch(const StringNote& string, const Tuning& tuning);

} // namespace tonalux
