/*
 * Keeps one B per piano key, reads and writes the values as text, and derives the tuning's stretch
 * from them. Parse and Text are the two directions of the file format, and the path functions wrap
 * them with file access. StretchOf asks BOf for the B of the LAs, so a few measured keys are
 * enough to place the whole keyboard. A B of 0 marks an unmeasured key throughout, which is why
 * Set and the line reader refuse it.
 */
#include "tuning/PianoProfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "files/SafeWrite.h"
#include "files/SmallFile.h"

namespace tonalux {
namespace {

// Set and ReadKeyLine share this bound, so a value that Set accepts can also be read back from the
// file.
constexpr double kMaxB = 0.1;
// Valid for keys that pass IsKey: key -3 is slot 0 and LA 3, 45, is slot 48. A key below the range
// would wrap to a huge index.
constexpr std::size_t Index(int key) { return static_cast<std::size_t>(key - kLowestKey); }
constexpr bool IsKey(int key) { return key >= kLowestKey && key <= kHighestKey; }

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// "key B", blanks between, nothing else before the comment.
bool ReadKeyLine(std::string_view body, int& key, double& B)
{
    body = Trimmed(body);
    const std::size_t gap = body.find_first_of(" \t");
    if (gap == std::string_view::npos)
        return false;
    const std::string_view first = body.substr(0, gap);
    const std::string_view second = Trimmed(body.substr(gap));
    const auto [keyEnd, keyError] = std::from_chars(first.data(), first.data() + first.size(), key);
    if (keyError != std::errc() || keyEnd != first.data() + first.size() || !IsKey(key))
        return false;
    // The number must use up the rest of the text, so "45 0.00042 x" is refused. from_chars also
    // accepts "inf" and "nan", hence the isfinite test.
    const auto [bEnd, bError] = std::from_chars(second.data(), second.data() + second.size(), B);
    return bError == std::errc() && bEnd == second.data() + second.size() && std::isfinite(B) && B > 0.0 &&
        B <= kMaxB;
}

} // namespace

double PianoProfile::Measured(int key) const { return IsKey(key) ? keys_[Index(key)].B : 0.0; }

void PianoProfile::Set(int key, double B)
{
    // A value out of range is ignored without notice and the former B stays. The comment on the
    // key's line is kept when its B changes.
    if (IsKey(key) && std::isfinite(B) && B > 0.0 && B <= kMaxB)
        keys_[Index(key)].B = B;
}

void PianoProfile::Clear(int key)
{
    // Replacing the whole entry drops the line's comment along with its B.
    if (IsKey(key))
        keys_[Index(key)] = {};
}

bool PianoProfile::Empty() const { return MeasuredCount() == 0; }

int PianoProfile::MeasuredCount() const
{
    return static_cast<int>(std::count_if(keys_.begin(), keys_.end(), [](const KeyLine& k) { return k.B > 0.0; }));
}

double PianoProfile::BOf(int key) const
{
    key = std::clamp(key, kLowestKey, kHighestKey);
    if (keys_[Index(key)].B > 0.0)
        return keys_[Index(key)].B;
    // Both searches stop at a measured key or one step outside the keyboard; the range test comes
    // first in each loop so that Index is not given a bad key.
    int below = key, above = key;
    while (below >= kLowestKey && keys_[Index(below)].B <= 0.0)
        --below;
    while (above <= kHighestKey && keys_[Index(above)].B <= 0.0)
        ++above;
    if (below < kLowestKey && above > kHighestKey)
        return 0.0;
    if (below < kLowestKey)
        return keys_[Index(above)].B;
    if (above > kHighestKey)
        return keys_[Index(below)].B;
    // Halfway between 0.0004 at key 45 and 0.0064 at key 49, key 47 has t = 0.5 and gets 0.0016,
    // their geometric mean.
    const double t = static_cast<double>(key - below) / (above - below);
    return std::exp((1.0 - t) * std::log(keys_[Index(below)].B) + t * std::log(keys_[Index(above)].B));
}

std::string PianoProfile::Text() const
{
    std::string out;
    for (const std::string& line : kept_)
        out += line + "\n";
    char number[64];
    for (int key = kLowestKey; key <= kHighestKey; ++key) {
        const KeyLine& k = keys_[Index(key)];
        if (k.B <= 0.0)
            continue;
        // Enough digits to read back the same double.
        std::snprintf(number, sizeof number, "%d %.17g", key, k.B);
        out += number;
        if (!k.comment.empty())
            out += " " + k.comment;
        out += "\n";
    }
    return out;
}

bool PianoProfile::Parse(std::string_view text, int& badLines)
{
    badLines = 0;
    if (text.size() > kMaxPianoProfile || text.find('\0') != std::string_view::npos)
        return false;
    // Lines are gathered in a separate profile, so a refused text leaves this one untouched. Empty
    // text is accepted and gives an empty profile.
    PianoProfile read;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        pos = end + 1;
        const std::size_t hash = line.find('#');
        const std::string_view body = line.substr(0, hash);
        int key = 0;
        double B = 0.0;
        if (Trimmed(body).empty()) {
            read.kept_.emplace_back(line);
        } else if (ReadKeyLine(body, key, B)) {
            // When a key appears on several lines, the last one wins, comment included.
            read.keys_[Index(key)] = {B, hash == std::string_view::npos ? std::string() : std::string(line.substr(hash))};
        } else {
            read.kept_.emplace_back(line);
            ++badLines;
        }
    }
    *this = std::move(read);
    return true;
}

bool ReadPianoProfile(const std::filesystem::path& path, PianoProfile& profile, UserText& problem)
{
    problem = {};
    const UserText cannot{"PianoProfile", QT_TRANSLATE_NOOP("PianoProfile", "Le profil de piano « %1 » ne peut pas être lu."),
                          {path.string()}};
    std::string text;
    switch (ReadSmallFile(path, kMaxPianoProfile, text)) {
    case SmallFile::Missing:
        profile = PianoProfile{};
        return true;
    case SmallFile::CannotRead:
        problem = cannot;
        return false;
    case SmallFile::TooLarge:
        // Longer than any profile: the same refusal as a profile that does
        // not read.
        text.assign(kMaxPianoProfile + 1, ' ');
        break;
    case SmallFile::Read:
        break;
    }
    // Lines that do not read are no failure here: they stay among the profile's kept lines and
    // their count is dropped.
    int bad = 0;
    if (!profile.Parse(text, bad)) {
        problem = {"PianoProfile", QT_TRANSLATE_NOOP("PianoProfile", "Le fichier « %1 » n'est pas un profil de piano."),
                   {path.string()}};
        return false;
    }
    return true;
}

bool WritePianoProfile(const std::filesystem::path& path, const PianoProfile& profile, std::error_code& error)
{
    return WriteFileSafely(path, profile.Text(), error);
}

KeyStretch StretchOf(const PianoProfile& profile, int octaves)
{
    KeyStretch stretch{};
    if (profile.Empty())
        return stretch;
    if (!IsOctaveKind(octaves))
        octaves = kDefaultOctaveKind;
    // For kind 4, partial 4 of the lower LA meets partial 2 of the upper one. With B at 0.0004 for
    // both, the octave comes out about 4.1 cents wider than 1200; with B at 0 it would be exact.
    const int lower = octaves, upper = octaves / 2;
    // A partial's height over the first partial, on a string of inharmonicity B.
    const auto partial = [](int n, double B) { return n * std::sqrt((1.0 + B * n * n) / (1.0 + B)); };
    // The first partial of each LA, in octaves above LA 3 (log2 of its ratio).
    constexpr int kLas = (81 - kLowestKey) / 12 + 1; // -3, 9, ..., 81
    std::array<double, kLas> la{};
    // LA 3 is entry 4 and stays at 0. The two loops walk away from it, each LA resting on its
    // neighbour nearer home, so the order of the steps matters.
    const int home = (45 - kLowestKey) / 12;
    for (int m = home + 1; m < kLas; ++m) {
        const int below = kLowestKey + 12 * (m - 1), above = below + 12;
        la[m] = la[m - 1] + std::log2(partial(lower, profile.BOf(below)) / partial(upper, profile.BOf(above)));
    }
    for (int m = home - 1; m >= 0; --m) {
        const int below = kLowestKey + 12 * m, above = below + 12;
        la[m] = la[m + 1] - std::log2(partial(lower, profile.BOf(below)) / partial(upper, profile.BOf(above)));
    }
    for (int key = kLowestKey; key <= kHighestKey; ++key) {
        // Key 81 and the keys above it have no LA beyond them, so they are held to the last
        // octave, whose step is carried on.
        const int m = std::min((key - kLowestKey) / 12, kLas - 2);
        const double step = (la[m + 1] - la[m]) / 12.0;
        const double octavesUp = la[m] + step * (key - (kLowestKey + 12 * m));
        // Equal temperament is taken away to leave the deviation. If LA 4 is 4.1 cents wide, key
        // 57 gets 4.1 and key 51, halfway, about 2.05.
        stretch[Index(key)] = 1200.0 * octavesUp - 100.0 * (key - 45);
    }
    return stretch;
}

} // namespace tonalux
