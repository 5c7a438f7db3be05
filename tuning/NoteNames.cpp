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

// A name's pitch class and the notation it belongs to (so its octave is read
// in that numbering).
struct NameRead {
    int pitchClass;
    bool solfege;
};

// The name at the start of `lower` (lower case), the longest that matches,
// with how many bytes it took.
std::optional<NameRead> ReadName(std::string_view lower, Notation notation, std::size_t& taken)
{
    struct Name {
        std::string_view text;
        int pitchClass;
        bool solfege;
    };
    // Base names; accidentals follow them.
    // Lower case, "RÉ" too: only ASCII letters are lowered.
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
        int pc = name.pitchClass;
        const std::string_view rest = lower.substr(taken);
        if (name.text == "b" && rest.starts_with("b")) {
            // "Bb": the letter names' B flat, whatever the notation in use.
            ++taken;
            return NameRead{10, false};
        }
        if (name.text == "b" && notation == Notation::German)
            pc = 10;
        // German suffixes on letters: cis, dis, fis, gis, ais; es, as, des,
        // ges, ces, ...; and the sharps and flats of every notation.
        if (!name.solfege && rest.starts_with("is") && name.text != "b" && name.text != "h") {
            taken += 2;
            ++pc;
        } else if (!name.solfege && (name.text == "e" || name.text == "a") && rest.starts_with("s")) {
            taken += 1;
            --pc;
        } else if (!name.solfege && rest.starts_with("es") && name.text != "b" && name.text != "h") {
            taken += 2;
            --pc;
        } else if (rest.starts_with("#") || rest.starts_with("\u266f")) {
            taken += rest.starts_with("#") ? 1 : 3;
            ++pc;
        } else if (rest.starts_with("\u266d")) {
            taken += 3;
            --pc;
        } else if (rest.starts_with("b")) {
            // "Bb", "SIb", "Eb": a flat, not the name "B" of another note.
            taken += 1;
            --pc;
        }
        return NameRead{(pc + 12) % 12, name.solfege};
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
    if (notation == Notation::Solfege)
        return NoteText(a);
    return PitchClassName(PitchClass(a), notation) + std::to_string(Octave(a) + 1);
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
    if (rest.empty() || rest.size() > 2)
        return std::nullopt;
    int octave = 0;
    for (const char c : rest) {
        if (c < '0' || c > '9')
            return std::nullopt;
        octave = octave * 10 + (c - '0');
    }
    const int a = (name->solfege ? octave : octave - 1) * 12 + name->pitchClass;
    // An accidental can carry a note across the octave's edge (B#, Cb): the
    // octave number is the name's, as musicians write them.
    if (!IsShownNote(a))
        return std::nullopt;
    return a;
}

} // namespace tonalux
