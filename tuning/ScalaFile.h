#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/Translate.h"
#include "tuning/Tuning.h"

namespace tonalux {

// Largest Scala file read; tuning files are a few hundred bytes, and a scale
// of the most notes taken a few tens of kilobytes.
inline constexpr std::size_t kMaxScalaFile = 64 * 1024;
inline constexpr int kMaxScaleNotes = 1200;
inline constexpr double kMinPeriodCents = 1.0;
// Ten octaves: a period beyond the whole range of hearing names no scale a
// player could use, and its degrees would lie outside any keyboard.
inline constexpr double kMaxPeriodCents = 12000.0;

// Reads a Scala tuning file's text ("!" comment lines, a description line,
// the number of notes, then one pitch a line: cents with a ".", or a ratio
// "n/d", or a whole number). Only a scale of 12 notes whose pitches rise from
// the unison to the octave (the twelfth, 1200 cents or 2/1) is taken: true,
// with its offsets from equal temperament counted from its first note in
// `fromTonic`. Otherwise false, with the reason in `problem`.
bool ParseScala(std::string_view text, PitchOffsets& fromTonic, UserText& problem);

// ParseScala on the file at `path`, read up to kMaxScalaFile bytes; a file
// that cannot be read, or is larger, is refused in the same way.
bool ReadScalaFile(const std::filesystem::path& path, PitchOffsets& fromTonic, UserText& problem);

// The same, with the reason in French.
inline bool ParseScala(std::string_view text, PitchOffsets& fromTonic, std::string& problem)
{
    UserText reason;
    const bool taken = ParseScala(text, fromTonic, reason);
    problem = French(reason);
    return taken;
}
inline bool ReadScalaFile(const std::filesystem::path& path, PitchOffsets& fromTonic, std::string& problem)
{
    UserText reason;
    const bool taken = ReadScalaFile(path, fromTonic, reason);
    problem = French(reason);
    return taken;
}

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
// the period a cent at least. False, with the reason, otherwise.
bool ParseScalaScale(std::string_view text, ScalaScale& scale, UserText& problem);
bool ReadScalaScale(const std::filesystem::path& path, ScalaScale& scale, UserText& problem);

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

bool ParseKeyboardMapping(std::string_view text, KeyboardMapping& mapping, UserText& problem);
bool ReadKeyboardMapping(const std::filesystem::path& path, KeyboardMapping& mapping, UserText& problem);

// The layout that names `scale`'s degrees: degree 0 on `tonic` (0 DO .. 11
// SI) of octave 3 at the reference's equal temperament, or, with a
// `mapping`, placed so that the reference key sounds at its frequency.
// False with the reason when the mapping's reference key has no degree.
bool PlaceScale(const ScalaScale& scale, int tonic, const KeyboardMapping* mapping, ScaleLayout& layout,
                UserText& problem);

// The same readers with the reason in French.
template <typename Reader, typename... Args>
bool InFrench(std::string& problem, Reader reader, Args&&... args)
{
    UserText reason;
    const bool taken = reader(std::forward<Args>(args)..., reason);
    problem = French(reason);
    return taken;
}
inline bool ParseScalaScale(std::string_view text, ScalaScale& scale, std::string& problem)
{
    return InFrench(problem, [&](UserText& r) { return ParseScalaScale(text, scale, r); });
}
inline bool ReadScalaScale(const std::filesystem::path& path, ScalaScale& scale, std::string& problem)
{
    return InFrench(problem, [&](UserText& r) { return ReadScalaScale(path, scale, r); });
}
inline bool ParseKeyboardMapping(std::string_view text, KeyboardMapping& mapping, std::string& problem)
{
    return InFrench(problem, [&](UserText& r) { return ParseKeyboardMapping(text, mapping, r); });
}
inline bool ReadKeyboardMapping(const std::filesystem::path& path, KeyboardMapping& mapping, std::string& problem)
{
    return InFrench(problem, [&](UserText& r) { return ReadKeyboardMapping(path, mapping, r); });
}
inline bool PlaceScale(const ScalaScale& scale, int tonic, const KeyboardMapping* mapping, ScaleLayout& layout,
                       std::string& problem)
{
    return InFrench(problem, [&](UserText& r) { return PlaceScale(scale, tonic, mapping, layout, r); });
}

} // namespace tonalux
