#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tuning/Tuning.h"

namespace tonalux {

// Largest Scala file read; tuning files are a few hundred bytes, and a scale
// of the most notes taken a few tens of kilobytes.
inline constexpr std::size_t kMaxScalaFile = 64 * 1024;
inline constexpr int kMaxScaleNotes = 1200;
inline constexpr double kMinPeriodCents = 1.0;

// Reads a Scala tuning file's text ("!" comment lines, a description line,
// the number of notes, then one pitch a line: cents with a ".", or a ratio
// "n/d", or a whole number). Only a scale of 12 notes whose pitches rise from
// the unison to the octave (the twelfth, 1200 cents or 2/1) is taken: true,
// with its offsets from equal temperament counted from its first note in
// `fromTonic`. Otherwise false, with the French reason in `problem`.
bool ParseScala(std::string_view text, PitchOffsets& fromTonic, std::string& problem);

// ParseScala on the file at `path`, read up to kMaxScalaFile bytes; a file
// that cannot be read, or is larger, is refused in the same way.
bool ReadScalaFile(const std::filesystem::path& path, PitchOffsets& fromTonic, std::string& problem);

// A Scala scale of any size: its pitches in cents above the unison (degree
// 0, which the file leaves out), rising; the last is the period, 2/1 or any
// other.
struct ScalaScale {
    std::vector<double> Pitches;
    // Twelve notes whose last is the octave: a temperament, read as
    // ParseScala reads it.
    bool TwelveToOctave() const;
};

// Reads a Scala file of 1 to kMaxScaleNotes notes, rising from the unison,
// the period a cent at least. False, with the French reason, otherwise.
bool ParseScalaScale(std::string_view text, ScalaScale& scale, std::string& problem);
bool ReadScalaScale(const std::filesystem::path& path, ScalaScale& scale, std::string& problem);

// A Scala keyboard mapping (.kbm): its map size, first and last keys, the
// middle key (where degree 0 lies), the reference key and its frequency, the
// degree of the formal octave and the map (a degree per key of the pattern,
// -1 for an "x"). Keys are MIDI numbers: 69 is LA 3.
struct KeyboardMapping {
    int Size = 0;
    int First = 0;
    int Last = 127;
    int Middle = 60;
    int Reference = 69;
    double Frequency = 440.0;
    int OctaveDegree = 0;
    std::vector<int> Map;
};

bool ParseKeyboardMapping(std::string_view text, KeyboardMapping& mapping, std::string& problem);
bool ReadKeyboardMapping(const std::filesystem::path& path, KeyboardMapping& mapping, std::string& problem);

// The layout that names `scale`'s degrees: degree 0 on `tonic` (0 DO .. 11
// SI) of octave 3 at the reference's equal temperament, or, with a
// `mapping`, placed so that the reference key sounds at its frequency.
// False with the reason when the mapping's reference key has no degree.
bool PlaceScale(const ScalaScale& scale, int tonic, const KeyboardMapping* mapping, ScaleLayout& layout,
                std::string& problem);

} // namespace tonalux
