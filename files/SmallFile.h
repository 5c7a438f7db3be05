#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace tonalux {

enum class SmallFile { Read, Missing, CannotRead, TooLarge };

// Reads the whole text of a regular file of at most `most` bytes: the
// readers of the files a user names (scales, keyboard mappings, instruments,
// piano profiles). It opens without blocking, so a pipe or a device under
// that name is refused instead of waited on, and it reads one byte past
// `most` to tell a file too large. `text` holds the file only when Read.
SmallFile ReadSmallFile(const std::filesystem::path& path, std::size_t most, std::string& text);

} // namespace tonalux
