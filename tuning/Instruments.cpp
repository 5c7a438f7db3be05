/*
 * Holds the built-in instruments and turns written notes into numbers on a scale where 12 steps
 * make an octave and LA 3 is 45. FromPreset cuts a preset's list at the commas, passes each piece
 * to ReadNoteName and stores the notes in reverse, string 1 first. StringPitch then gives a
 * string's frequency, while AnyNoteText goes from a number back to text.
 */
#include "tuning/Instruments.h"

#include <cmath>

#include "common/NumberText.h"
#include "common/Translate.h"
#include "notes/NoteTables.h"
#include "tuning/NoteReading.h"

namespace tonalux {

// Standard tunings as published, in the readouts' octaves (LA 3 = 440 Hz, so
// a guitar's low MI is MI 1, 82.41 Hz). The banjo's short fifth string comes
// first, as banjo players list it.
const std::array<InstrumentPreset, kPresetCount> kInstrumentPresets{{
    {"chromatique", QT_TRANSLATE_NOOP("Instruments", "Chromatique"), ""},
    {"guitare", QT_TRANSLATE_NOOP("Instruments", "Guitare"), "MI 1, LA 1, RE 2, SOL 2, SI 2, MI 3"},
    {"guitare_demi_ton", QT_TRANSLATE_NOOP("Instruments", "Guitare, un demi-ton plus bas"), "MIb 1, SOL# 1, DO# 2, FA# 2, SIb 2, MIb 3"},
    {"guitare_drop_d", QT_TRANSLATE_NOOP("Instruments", "Guitare, drop D (RE)"), "RE 1, LA 1, RE 2, SOL 2, SI 2, MI 3"},
    {"guitare_dadgad", QT_TRANSLATE_NOOP("Instruments", "Guitare, DADGAD"), "RE 1, LA 1, RE 2, SOL 2, LA 2, RE 3"},
    {"guitare_open_g", QT_TRANSLATE_NOOP("Instruments", "Guitare, open G (SOL)"), "RE 1, SOL 1, RE 2, SOL 2, SI 2, RE 3"},
    {"guitare_open_d", QT_TRANSLATE_NOOP("Instruments", "Guitare, open D (RE)"), "RE 1, LA 1, RE 2, FA# 2, LA 2, RE 3"},
    {"guitare7", QT_TRANSLATE_NOOP("Instruments", "Guitare 7 cordes"), "SI 0, MI 1, LA 1, RE 2, SOL 2, SI 2, MI 3"},
    {"basse4", QT_TRANSLATE_NOOP("Instruments", "Basse 4 cordes"), "MI 0, LA 0, RE 1, SOL 1"},
    {"basse5", QT_TRANSLATE_NOOP("Instruments", "Basse 5 cordes"), "SI -1, MI 0, LA 0, RE 1, SOL 1"},
    {"ukulele", QT_TRANSLATE_NOOP("Instruments", "Ukulélé (SOL aigu)"), "SOL 3, DO 3, MI 3, LA 3"},
    {"ukulele_grave", QT_TRANSLATE_NOOP("Instruments", "Ukulélé (SOL grave)"), "SOL 2, DO 3, MI 3, LA 3"},
    {"violon", QT_TRANSLATE_NOOP("Instruments", "Violon"), "SOL 2, RE 3, LA 3, MI 4"},
    {"alto", QT_TRANSLATE_NOOP("Instruments", "Alto"), "DO 2, SOL 2, RE 3, LA 3"},
    {"violoncelle", QT_TRANSLATE_NOOP("Instruments", "Violoncelle"), "DO 1, SOL 1, RE 2, LA 2"},
    {"contrebasse", QT_TRANSLATE_NOOP("Instruments", "Contrebasse"), "MI 0, LA 0, RE 1, SOL 1"},
    {"mandoline", QT_TRANSLATE_NOOP("Instruments", "Mandoline"), "SOL 2, RE 3, LA 3, MI 4"},
    {"banjo", QT_TRANSLATE_NOOP("Instruments", "Banjo 5 cordes (open G)"), "SOL 3, RE 2, SOL 2, SI 2, RE 3"},
    // No strings to follow: piano mode reads its keys itself.
    {"piano", QT_TRANSLATE_NOOP("Instruments", "Piano"), ""},
}};

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Changes ASCII letters only, whatever the locale. The bytes of "é" come back unchanged, which is
// why SolfegeName lists both cases of RÉ.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The solfège name at the start of `text`, without regard to case; "RÉ" and
// "ré" are RE. Its pitch class and how many bytes it takes, or nothing.
std::optional<std::pair<int, std::size_t>> SolfegeName(std::string_view text)
{
    // Semitones above DO. No name here is the start of another, so the order of the entries does
    // not affect the match.
    static constexpr std::array<std::pair<std::string_view, int>, 9> kNames{{
        {"SOL", 7}, {"DO", 0}, {"RE", 2}, {"R\xC3\x89", 2}, {"R\xC3\xA9", 2},
        {"MI", 4}, {"FA", 5}, {"LA", 9}, {"SI", 11},
    }};
    for (const auto& [name, pitchClass] : kNames) {
        // Passing over a name longer than the text keeps text[i] within bounds below.
        if (text.size() < name.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = Upper(text[i]) == Upper(name[i]) || text[i] == name[i];
        if (same)
            return std::pair{pitchClass, name.size()};
    }
    return std::nullopt;
}

} // namespace

std::optional<int> ReadNoteName(std::string_view text)
{
    text = Trimmed(text);
    const auto name = SolfegeName(text);
    if (!name)
        return std::nullopt;
    // The accidental moves the number, not the pitch class, so it can cross the octave: "DOb 3" is
    // 36 - 1 = 35, the same as SI 2.
    int note = name->first;
    text.remove_prefix(name->second);
    if (!text.empty() && text.front() == '#') {
        ++note;
        text.remove_prefix(1);
    } else if (!text.empty() && (text.front() == 'b' || text.front() == 'B')) {
        --note;
        text.remove_prefix(1);
    }
    // "SIb 2" and "SIb2" both give 24 + 10 = 34. A blank before the accidental is not allowed: in
    // "FA # 2" the "#" is left in the octave and the text is refused.
    text = Trimmed(text);
    bool minus = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        minus = text.front() == '-';
        text.remove_prefix(1);
    }
    // One or two digits: no instrument reaches past octave 9 or below -9.
    if (text.empty() || text.size() > 2)
        return std::nullopt;
    int octave = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        octave = octave * 10 + (c - '0');
    }
    // The minus applies to the octave alone: "SI -1" is -12 + 11 = -1, one semitone below DO 0.
    return 12 * (minus ? -octave : octave) + note;
}

std::string AnyNoteText(int note)
{
    // The remainder keeps the sign of the note, so -1 % 12 is -1; adding 12 and reducing again
    // gives 11, SI.
    const int pitchClass = ((note % 12) + 12) % 12;
    // The difference is a multiple of 12, so the division is exact below 0 too: (-1 - 11) / 12 =
    // -1, where -1 / 12 would give 0.
    const int octave = (note - pitchClass) / 12;
    std::string text(NoteNames[pitchClass]);
    text += Accidentals[pitchClass];
    text += "  ";
    text += WholeText(octave);
    return text;
}

Instrument FromPreset(const InstrumentPreset& preset)
{
    Instrument instrument;
    // The source text as the table has it; no translation happens here.
    instrument.Name = preset.Caption;
    // Listed from the last string to the first: string 1 is the last.
    std::string_view rest = preset.Strings;
    std::array<int, kMaxStrings> listed{};
    int count = 0;
    while (!rest.empty() && count < kMaxStrings) {
        // After the last comma find gives npos, and substr(0, npos) takes all that remains.
        const std::size_t comma = rest.find(',');
        // A piece that is not a note leaves no gap, so Count is the number of notes read; an empty
        // list gives 0.
        if (const auto note = ReadNoteName(rest.substr(0, comma)))
            listed[count++] = *note;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    instrument.Count = count;
    // The order is reversed by place, not sorted by pitch: "SOL 3, DO 3, MI 3, LA 3" makes LA 3
    // (45) string 1 and SOL 3 (43) string 4, though DO 3 is lower. Hertz stays 0, so the tuning
    // sets the pitch.
    for (int k = 0; k < count; ++k)
        instrument.Strings[k].Note = listed[count - 1 - k];
    return instrument;
}

std::optional<int> PresetIndex(std::string_view key)
{
    // The comparison is exact, case included.
    for (int k = 0; k < kPresetCount; ++k)
        if (kInstrumentPresets[k].Key == key)
            return k;
    return std::nullopt;
}

double StringPitch(const StringNote& string, const Tuning& tuning)
{
    // A frequency of its own wins over the tuning. Otherwise the transposition is added because
    // WrittenNotePitch subtracts it again: with a transposition of 2, note 45 goes in as 47 and
    // sounds as 45.
    if (string.Hertz > 0.0)
        return string.Hertz;
    // The note's pitch as the readouts name it, written as it sounds.
    return WrittenNotePitch(string.Note + tuning.Transposition, tuning);
}

} // namespace tonalux
