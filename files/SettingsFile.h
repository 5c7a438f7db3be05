#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "common/Translate.h"
#include "control/PanelSettings.h"

namespace tonalux {

inline constexpr const char* kSettingsFileName = "Tonalux.ini";
inline constexpr const char* kSpectrumFileName = "Spectre.xls";

// Longest line the settings reader keeps, in bytes; the rest of a longer line
// is dropped. Only the correction text could ever need more than a few.
inline constexpr std::size_t kMaxSettingsLine = 4096;

// The directory that holds the running executable, or the current directory
// when the system will not say.
std::filesystem::path ProgramDirectory();

// Where both files live: `programDirectory` when a file can be created in it
// and it is not a system program directory (IsSystemProgramDirectory);
// otherwise `configDirectory` (the user's configuration directory, created if
// missing) when a file can be created there; otherwise `programDirectory`,
// where an existing settings file can at least still be read.
std::filesystem::path SettingsLocation(const std::filesystem::path& programDirectory,
                                       const std::filesystem::path& configDirectory);

// The directory SettingsLocation chooses, found without creating or writing
// anything, for a run that only reads the settings (the file analysis): the
// program's directory when it is not a system directory and this user may
// write in it; otherwise the configuration directory when it, or the nearest
// directory above it that exists, may be written in; otherwise the program's
// directory.
std::filesystem::path ReadOnlySettingsLocation(const std::filesystem::path& programDirectory,
                                               const std::filesystem::path& configDirectory);

// True when `file` is a regular file that can be opened for reading.
bool OpenSettings(const std::filesystem::path& file);

// The settings in `file`. Never fails: a missing or unreadable file, a missing
// line, or a position that is not a number or lies outside its bar's range
// gives that value's default. Line 7 (the correction) is kept verbatim, up to
// kMaxSettingsLine bytes. Line 9 chooses the fundamental reading when it
// reads as 1; without it, or with anything else, the strongest peak. Lines 10
// on are the added settings, `name=value` each (PanelSettings::Added).
PanelSettings LoadSettings(const std::filesystem::path& file);

// Writes the eight lines of the panel and the ninth of the reading ("1" the
// fundamental, "0" the strongest peak) of `settings` to `file`, then one
// `name=value` line per added setting, replacing it whole or not at all. The
// correction text is written as its bytes (UTF-8 from the window), up to its
// first line break. False, with the reason in `error`, when the file
// could not be written, or, with std::errc::value_too_large and the file
// untouched, when a line would be longer than kMaxSettingsLine and so come
// back cut (TooLongSetting).
bool SaveSettings(const std::filesystem::path& file, const PanelSettings& settings, std::error_code& error);
bool SaveSettings(const std::filesystem::path& file, const PanelSettings& settings);

// The name of the first setting whose line would be longer than
// kMaxSettingsLine ("Correction" for the correction text), if any.
inline constexpr const char* kCorrectionSettingName = "Correction";
std::optional<std::string> TooLongSetting(const PanelSettings& settings);

// What the user is told when SaveSettings refused `file` for the setting
// `name`.
UserText TooLongSettingText(const std::filesystem::path& file, const std::string& name);

} // namespace tonalux
