#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tonalux {

// Settings added after the panel's nine lines of the settings file: one
// `name=value` pair each, in the file's order. Every pair read is kept,
// whether or not this version knows its name, so a later version's settings
// survive a run of an earlier one. Each feature reads and writes its own names
// and decides what an unusable value means (its default).
class AddedSettings {
public:
    // Most pairs a settings file gives: well beyond what the program and any
    // hand's additions write, so a file never loses the program's own
    // settings to others'. The program's own Set always stores.
    static constexpr std::size_t kMaxCount = 1024;

    // Whether `name` can name a setting: 1 to 64 ASCII letters, digits, '_',
    // '-' or '.'.
    static bool IsName(std::string_view name);

    // The value stored under `name`, if any.
    std::optional<std::string> Get(std::string_view name) const;

    // Stores `value` (up to its first line break) under `name`, in the pair's
    // place when it exists, at the end otherwise. An invalid name is not
    // stored.
    void Set(std::string_view name, std::string_view value);

    // Removes `name`; nothing when it is absent.
    void Erase(std::string_view name);

    const std::vector<std::pair<std::string, std::string>>& Pairs() const { return pairs_; }

    bool operator==(const AddedSettings&) const = default;

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

} // namespace tonalux
