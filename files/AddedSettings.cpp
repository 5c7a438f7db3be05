/*
 * Keeps the pairs in a vector searched from the front, so their order survives edits. Set refuses
 * bad names and overwrites a match in place, which keeps each name unique.
 */
#include "files/AddedSettings.h"

#include <algorithm>

namespace tonalux {

bool AddedSettings::IsName(std::string_view name)
{
    if (name.empty() || name.size() > 64)
        return false;
    // Plain range tests ignore the locale and refuse '='.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
            c == '.';
    });
}

std::optional<std::string> AddedSettings::Get(std::string_view name) const
{
    for (const auto& [n, v] : pairs_)
        if (n == name)
            return v;
    return std::nullopt;
}

void AddedSettings::Set(std::string_view name, std::string_view value)
{
    if (!IsName(name))
        return;
    // Without a line break, find_first_of gives npos and substr keeps the whole value.
    value = value.substr(0, value.find_first_of("\r\n"));
    for (auto& [n, v] : pairs_)
        if (n == name) {
            v = value;
            return;
        }
    pairs_.emplace_back(name, value);
}

void AddedSettings::Erase(std::string_view name)
{
    std::erase_if(pairs_, [&](const auto& pair) { return pair.first == name; });
}

} // namespace tonalux
