#pragma once

#include <filesystem>

namespace tonalux {

// True for the directories a packaged or system-wide installed program lives
// in: /usr/bin, /usr/local/bin, /bin, /usr/games and /usr/local/games. Tonalux
// never writes its files into one of them, even when it could (run as root):
// they go to the user's configuration directory, so the system's directories
// hold only what was installed there and removing the program leaves nothing.
bool IsSystemProgramDirectory(const std::filesystem::path& directory);

} // namespace tonalux
