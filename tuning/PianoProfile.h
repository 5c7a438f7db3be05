#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/Translate.h"
#include "tuning/Tuning.h"

namespace tonalux {

// Largest profile file read; one line a key makes a few kilobytes.
inline constexpr std::size_t kMaxPianoProfile = 64 * 1024;

// A piano's measured inharmonicity, key by key: keys numbered as notes (LA 3
// is 45), from kLowestKey, the lowest LA, to kHighestKey, the top DO.
//
// Its file is plain text, one line a key: the key's number and its B, for
// example "45 0.00042"; "#" starts a comment. A line that does not read so,
// and every comment, is kept as it was when the file is written again, the
// key lines after them in key order.
class PianoProfile {
public:
    // B of `key`; 0 when it has not been measured.
    double Measured(int key) const;
    // Keeps `B` (above 0) as `key`'s measurement.
    void Set(int key, double B);
    void Clear(int key);
    bool Empty() const;
    int MeasuredCount() const;

    // B of `key` as the stretch uses it: a measured key's own; between two
    // measured keys, linear in log B; beyond the outermost ones, theirs.
    // 0 when nothing is measured.
    double BOf(int key) const;

    // The file's text, and the text read back: false when the text is not a
    // profile at all (binary, too large); a line that does not read is kept
    // and counted in `badLines`.
    std::string Text() const;
    bool Parse(std::string_view text, int& badLines);

    bool operator==(const PianoProfile&) const = default;

private:
    struct KeyLine {
        double B = 0.0;
        std::string comment; // what followed the number on its line, "#" on
        bool operator==(const KeyLine&) const = default;
    };
    std::array<KeyLine, kPianoKeys> keys_{};
    std::vector<std::string> kept_;
};

// Reads `path` into `profile`. A missing file is an empty profile (true); a
// file that cannot be read, or is not text, gives false and the reason.
bool ReadPianoProfile(const std::filesystem::path& path, PianoProfile& profile, UserText& problem);
inline bool ReadPianoProfile(const std::filesystem::path& path, PianoProfile& profile, std::string& problem)
{
    UserText reason;
    const bool read = ReadPianoProfile(path, profile, reason);
    problem = French(reason);
    return read;
}
// Writes `profile` to `path` with the settings file's safe write.
bool WritePianoProfile(const std::filesystem::path& path, const PianoProfile& profile, std::error_code& error);

// The octave the stretch makes pure: partial `Lower` of an LA against partial
// Lower/2 of the LA above.
inline constexpr int kDefaultOctaveKind = 4;
constexpr bool IsOctaveKind(int kind) { return kind == 2 || kind == 4 || kind == 6; }

// Each key's target, in cents from equal temperament, for `profile`: LA 3
// at the reference; the LA of each octave up and down placed so that
// partial `octaves` of the lower LA and partial octaves/2 of the upper one
// sound together, each with its own B; the keys between two LAs at twelve
// equal steps of that octave; above the top LA, the last octave's steps go
// on. An empty profile gives equal temperament, every key at 0.
KeyStretch StretchOf(const PianoProfile& profile, int octaves);

} // namespace tonalux
