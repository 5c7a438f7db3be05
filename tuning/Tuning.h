#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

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
//
// In a scale of other than twelve notes to the octave, `Degree` is the
// nearest of its degrees (0 .. Degrees-1) in period `Period`, `Cents` is the
// distance from it, and Sounding is the twelve-tone note nearest that degree,
// which the staff and the keyboard show.
struct TunedNote {
    int Sounding;
    int Written;
    double Cents;
    int Degree = -1; // -1: a twelve-tone note
    int Degrees = 0;
    int Period = 0;
};

// A piano's keys, numbered as notes: its lowest LA to its top DO.
inline constexpr int kLowestKey = -3;
inline constexpr int kHighestKey = 84;
inline constexpr int kPianoKeys = kHighestKey - kLowestKey + 1;
// Each key's target in cents from equal temperament, kLowestKey first.
using KeyStretch = std::array<double, kPianoKeys>;

// A scale that is not twelve notes to the octave, as a Scala file gives it:
// its degrees' cents above degree 0 (the first 0, rising, all below the
// period) and its period in cents. Degree 0 of period AnchorPeriod sounds
// AnchorSemitones equal-tempered semitones from the reference, or at AnchorHz
// when that is above 0 (a keyboard mapping placed it).
struct ScaleLayout {
    std::vector<double> Degrees;
    double Period = 1200.0;
    double AnchorSemitones = 0.0;
    double AnchorHz = 0.0;
    int AnchorPeriod = 3;

    bool operator==(const ScaleLayout&) const = default;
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
    // A piano's stretched targets, added to the offsets, when Stretched.
    bool Stretched = false;
    KeyStretch Stretch{};
    // A scale that is not twelve notes to the octave names the notes instead
    // of the offsets and the stretch, when set.
    std::shared_ptr<const ScaleLayout> Scale;

    // The tempered note nearest to F (the boundary between two neighbours
    // lies halfway between them, in cents; a tie goes to the even note), its
    // written note and the deviation from it.
    TunedNote NoteOf(double F) const;

    // The stretch of key `n` in cents: a key's own, the lowest key's below
    // it, the top octave's steps continued above it; 0 unless Stretched.
    double StretchAt(int n) const;

    // Where degree 0 of the scale's AnchorPeriod sounds, in hertz.
    double ScaleAnchor() const;

    bool operator==(const Tuning& other) const
    {
        return Reference == other.Reference && Offsets == other.Offsets && Transposition == other.Transposition &&
            Stretched == other.Stretched && Stretch == other.Stretch &&
            (Scale == other.Scale || (Scale && other.Scale && *Scale == *other.Scale));
    }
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
