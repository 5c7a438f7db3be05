#pragma once

#include <array>
#include <string_view>

namespace tonalux {

// Cents from equal temperament for each pitch class, DO first.
using PitchOffsets = std::array<double, 12>;

// The reference pitch's bounds and default, in hertz: the frequency of LA 3.
inline constexpr double kMinReference = 380.0;
inline constexpr double kMaxReference = 480.0;
inline constexpr double kDefaultReference = 440.0;

// A note as the tuning reads a frequency. `Sounding` is the tempered note
// nearest to the frequency; `Written` is the note a transposing instrument
// reads for it (Sounding + transposition), which the readout, the staff, the
// keyboard and the colours show; `Cents` is how far the frequency lies from
// the sounding tempered note, unrounded. A frequency with no note at all gives
// kNoNote for both notes and 0 cents.
struct TunedNote {
    int Sounding;
    int Written;
    double Cents;
};

// How frequencies are named: the pitch of LA 3, the temperament laid on its
// tonic (offsets from equal temperament per pitch class, LA's zero) and the
// transposition in semitones. The default is the equal temperament at 440 Hz
// in concert pitch, which reads every frequency exactly as NoteNumberOf and
// CentsFrom do.
struct Tuning {
    double Reference = kDefaultReference;
    PitchOffsets Offsets{};
    int Transposition = 0;

    // The tempered note nearest to F (the boundary between two neighbours
    // lies halfway between them, in cents; a tie goes to the even note), its
    // written note and the deviation from it.
    TunedNote NoteOf(double F) const;

    bool operator==(const Tuning&) const = default;
};

// A temperament as published: cents from equal temperament for the twelve
// pitch classes counted from its tonic.
struct Temperament {
    std::string_view Key;     // its value in the settings file
    std::string_view Caption; // its name in the panel's list, French (context "Tuning")
    PitchOffsets FromTonic;
};

// The built-in temperaments, equal first.
inline constexpr int kTemperamentCount = 8;
extern const std::array<Temperament, kTemperamentCount> kTemperaments;

// `fromTonic` laid on `tonic` (0 DO .. 11 SI) and shifted so that LA's offset
// is zero: the reference stays the pitch of LA 3 in every temperament.
PitchOffsets LaidOn(const PitchOffsets& fromTonic, int tonic);

// A transposing instrument: the written note is the sounding one plus
// `Semitones`.
struct Transposition {
    int Semitones;
    std::string_view Caption;
};
inline constexpr int kTranspositionCount = 11;
extern const std::array<Transposition, kTranspositionCount> kTranspositions;

} // namespace tonalux
