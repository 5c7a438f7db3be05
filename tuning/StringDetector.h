#pragma once

#include <array>
#include <string>

#include "tuning/Instruments.h"
#include "tuning/Tuning.h"

namespace tonalux {

// Which string a frequency is tuning, and how far it is from that string's
// note.
struct StringReading {
    int Number = 0;     // 1 .. the instrument's count; 0 without a frequency
    double Cents = 0.0; // from the string's pitch, unbounded
    bool Shown() const { return Number > 0; }
};

// Follows the string being tuned: the one nearest in cents to the frequency,
// unless the user locks one. Once a string is followed, a neighbour takes
// over only when it is nearer by kHysteresisCents, so a string tuned up
// through the half-way point to its neighbour does not flip between the two;
// the deviation then runs a little past the half-way point. A frame with no
// frequency forgets the string followed: the next one may be another string.
// No instrument (Count 0) reads no string.
class StringDetector {
public:
    static constexpr double kHysteresisCents = 30.0;

    // Follows no string and unlocks.
    void SetInstrument(const Instrument& instrument);
    const Instrument& Current() const { return instrument_; }
    bool Active() const { return instrument_.Count > 0; }

    // Keeps string `number` (1 .. Count) whatever the frequency; 0 follows
    // the nearest again. A number outside the instrument unlocks.
    void Lock(int number);
    int Locked() const { return locked_; }

    StringReading Read(double f, const Tuning& tuning);

    // The string of the last reading that found one, kept through frames
    // without a frequency; 0 before any, or after a new instrument.
    int LastRead() const { return last_; }

    // The cents from string `number`'s pitch to `f`, or 0 without a
    // frequency.
    double CentsFrom(double f, int number, const Tuning& tuning);

private:
    void Prepare(const Tuning& tuning);

    Instrument instrument_;
    int locked_ = 0;
    int followed_ = 0;
    int last_ = 0;
    // Each string's pitch in octaves (log2 of hertz), for the tuning they
    // were worked out for.
    std::array<double, kMaxStrings> octaves_{};
    Tuning preparedFor_;
    bool prepared_ = false;
};

} // namespace tonalux
