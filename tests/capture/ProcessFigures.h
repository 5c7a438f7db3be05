#pragma once

// What the process holds, read from /proc: for tests that repeat something
// many times and check that nothing grows.

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace tonalux {

inline long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:"))
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Entries of a /proc/self directory, without "." and "..".
inline int ProcEntries(const char* path)
{
    int count = 0;
    if (DIR* dir = opendir(path)) {
        while (const dirent* entry = readdir(dir))
            count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count;
}

inline int OpenFiles() { return ProcEntries("/proc/self/fd") - 1; } // less the directory being read
inline int Threads() { return ProcEntries("/proc/self/task"); }

} // namespace tonalux
