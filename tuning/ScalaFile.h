#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/Translate.h"
#include "tuning/Tuning.h"

namespace tonalux {

// Largest Scala file read; tuning files are a few hundred bytes.
inline constexpr std::size_t kMaxScalaFile = 64 * 1024;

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

} // namespace tonalux
