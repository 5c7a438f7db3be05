#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "common/Translate.h"
#include "tuning/Instruments.h"

namespace tonalux {

// Largest instrument file read: a name and twelve lines.
inline constexpr std::size_t kMaxInstrumentFile = 16 * 1024;

// The frequencies a string of an instrument file may have, in hertz.
inline constexpr double kMinStringHertz = 20.0;
inline constexpr double kMaxStringHertz = 5000.0;

// Reads an instrument file's text: its first line the instrument's name, then
// one string a line from the last string to string 1 (the lowest first on a
// guitar), each a note ("RE 1", "FA# 2", "SIb2", as ReadNoteName reads them)
// or a frequency in hertz ("73.42", "73.42 Hz"), between kMinStringHertz and
// kMaxStringHertz (a note at 440 Hz tuning). Blank lines are skipped; a
// byte order mark and CR LF line ends are allowed. True with the instrument;
// false with the French reason in `problem`, which names the file as
// `shownName` and the line at fault.
bool ParseInstrument(std::string_view text, std::string_view shownName, Instrument& instrument, UserText& problem);

// ParseInstrument on the file at `path`, read up to kMaxInstrumentFile bytes;
// a file that cannot be read, or is larger, is refused in the same way.
bool ReadInstrumentFile(const std::filesystem::path& path, Instrument& instrument, UserText& problem);

} // namespace tonalux
