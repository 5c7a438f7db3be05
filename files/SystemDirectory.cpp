/*
 * Compares a directory's path text with a fixed list, without looking at the disk.
 */
#include "files/SystemDirectory.h"

#include <array>
#include <string_view>

namespace tonalux {

bool IsSystemProgramDirectory(const std::filesystem::path& directory)
{
    constexpr std::array<std::string_view, 5> kSystemDirectories = {
        "/usr/bin", "/usr/local/bin", "/bin", "/usr/games", "/usr/local/games",
    };
    // Symbolic links are not followed: "/usr/local/../bin/" becomes "/usr/bin/", and the loop
    // drops the final slash.
    std::string normal = directory.lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    for (const std::string_view system : kSystemDirectories)
        if (normal == system)
            return true;
    return false;
}

} // namespace tonalux
