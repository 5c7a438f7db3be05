#include "tuning/NoteNames.h"

#include <array>
#include <cctype>

#include "files/AddedSettings.h"
#include "notes/NoteTables.h"

namespace tonalux {
namespace {

constexpr std::array<std::string_view, 12> kLetters{"C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B"};
constexpr std::array<std::string_view, 12> kGerman{"C", "Cis", "D", "Es", "E", "F", "Fis", "G", "Gis", "A", "B", "H"};

std::string Lower(std::string_view text)
{
    std::string lower;
    for (const char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A name read: its natural note's pitch class, the accidental's semitones,
// and the notation it belongs to (so its octave is read in that numbering).
// The accidental is kept apart so that it moves the note across the octave's
// edge (B#, Cb) without moving the octave.
struct NameRead {
    int natural;
    int shift;
    bool solfege;
};

// The name at the start of `lower` (lower case), with its accidental, and
// how many bytes it took.
std::optional<NameRead> ReadName(std::string_view lower, Notation notation, std::size_t& taken)
{
    struct Name {
        std::string_view text;
        int pitchClass;
        bool solfege;
    };
    // Lower case, "RÉ" too: only ASCII letters are lowered. "sol" before
    // "si", the solfège names before the letters ("do" is not D, "fa" not F).
    static constexpr std::array<Name, 18> kNames{{
        {"sol", 7, true}, {"do", 0, true}, {"ut", 0, true}, {"re", 2, true}, {"ré", 2, true}, {"rÉ", 2, true},
        {"mi", 4, true},  {"fa", 5, true}, {"la", 9, true}, {"si", 11, true},
        {"c", 0, false},  {"d", 2, false}, {"e", 4, false}, {"f", 5, false}, {"g", 7, false},
        {"a", 9, false},  {"h", 11, false}, {"b", 11, false},
    }};
    for (const Name& name : kNames) {
        if (!lower.starts_with(name.text))
            continue;
        taken = name.text.size();
        const std::string_view rest = lower.substr(taken);
        if (name.text == "b") {
            // "Bb" is the letter names' B flat, whatever the notation in use;
            // "B" alone is the German B flat, the others' B.
            if (rest.starts_with("b")) {
                ++taken;
                return NameRead{11, -1, false};
            }
            if (notation == Notation::German)
                return NameRead{11, -1, false};
        }
        int shift = 0;
        const bool letter = !name.solfege && name.text != "b" && name.text != "h";
        // German suffixes on letters: cis, dis, fis, gis, ais; es, as, des,
        // ges, ces...; and the sharps and flats of every notation.
        if ((letter || name.text == "h") && rest.starts_with("is")) {
            taken += 2;
            shift = 1;
        } else if (letter && (name.text == "e" || name.text == "a") && rest.starts_with("s")) {
            taken += 1;
            shift = -1;
        } else if (letter && rest.starts_with("es")) {
            taken += 2;
            shift = -1;
        } else if (rest.starts_with("#") || rest.starts_with("\u266f")) {
            taken += rest.starts_with("#") ? 1 : 3;
            shift = 1;
        } else if (rest.starts_with("\u266d")) {
            taken += 3;
            shift = -1;
        } else if (rest.starts_with("b")) {
            // "SIb", "Eb": a flat, not the name "B" of another note.
            taken += 1;
            shift = -1;
        }
        return NameRead{name.pitchClass, shift, name.solfege};
    }
    return std::nullopt;
}

} // namespace

std::string_view NotationKey(Notation notation)
{
    switch (notation) {
    case Notation::Letters:
        return "lettres";
    case Notation::German:
        return "allemand";
    case Notation::Solfege:
        break;
    }
    return "solfege";
}

std::optional<Notation> NotationFromKey(std::string_view key)
{
    for (const Notation n : {Notation::Solfege, Notation::Letters, Notation::German})
        if (NotationKey(n) == key)
            return n;
    return std::nullopt;
}

Notation DefaultNotation(std::string_view language)
{
    if (language == "en")
        return Notation::Letters;
    if (language == "de")
        return Notation::German;
    return Notation::Solfege;
}

Notation ChooseNotation(const AddedSettings& added, std::string_view language)
{
    if (const auto value = added.Get(kNotationSetting))
        if (const auto notation = NotationFromKey(*value))
            return *notation;
    return DefaultNotation(language);
}

std::string PitchClassName(int pitchClass, Notation notation)
{
    const int pc = ((pitchClass % 12) + 12) % 12;
    switch (notation) {
    case Notation::Letters:
        return std::string(kLetters[pc]);
    case Notation::German:
        return std::string(kGerman[pc]);
    case Notation::Solfege:
        break;
    }
    return std::string(NoteNames[pc]) + std::string(Accidentals[pc]);
}

std::string NoteName(int a, Notation notation)
{
    const int pitchClass = ((a % 12) + 12) % 12;
    const int octave = (a - pitchClass) / 12;
    if (notation == Notation::Solfege)
        return PitchClassName(pitchClass, notation) + "  " + std::to_string(octave);
    return PitchClassName(pitchClass, notation) + std::to_string(octave + 1);
}

std::optional<int> ReadNoteName(std::string_view text, Notation notation)
{
    std::string lower = Lower(text);
    std::string_view rest = lower;
    const auto skipBlanks = [&rest] {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
    };
    skipBlanks();
    std::size_t taken = 0;
    const auto name = ReadName(rest, notation, taken);
    if (!name)
        return std::nullopt;
    rest.remove_prefix(taken);
    skipBlanks();
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
        rest.remove_suffix(1);
    bool minus = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        minus = rest.front() == '-';
        rest.remove_prefix(1);
    }
    // One or two digits: no instrument reaches past octave 9 or below -9.
    if (rest.empty() || rest.size() > 2)
        return std::nullopt;
    int octave = 0;
    for (const char c : rest) {
        if (c < '0' || c > '9')
            return std::nullopt;
        octave = octave * 10 + (c - '0');
    }
    if (minus)
        octave = -octave;
    // The octave is the name's, as musicians write B#, Cb.
    const int base = name->solfege ? octave : octave - 1;
    const int note = base * 12 + name->natural + name->shift;
    // Only notes whose name has an octave of two digits in every notation
    // (solfège counts one lower), so that whatever is read can be written.
    if (note < -98 * 12 || note >= 99 * 12)
        return std::nullopt;
    return note;
}

} // namespace tonalux
