#pragma once

// What the process holds, read from /proc: for tests that repeat something
// many times and check that nothing grows.

#include <dirent.h>
#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace tonalux {

// A "Name:  N kB" line of /proc/self/status, in KiB; -1 when absent.
inline long StatusKiB(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':')
            return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
    return -1;
}

inline long ResidentKiB() { return StatusKiB("VmRSS"); }

// What the C library's allocator holds, in KiB, over all its arenas: what the
// program has allocated and not freed, and what the allocator has taken from
// the system for it (freed memory it keeps for later included). Growth of the
// second alone is the allocator keeping memory, not a leak.
struct HeapKiB {
    long inUse;
    long held;
};

inline HeapKiB Heap()
{
    const struct mallinfo2 info = mallinfo2();
    return {static_cast<long>((info.uordblks + info.hblkhd) / 1024), static_cast<long>((info.arena + info.hblkhd) / 1024)};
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
