/*
 * Turns the text of an instrument file into an Instrument, or into a UserText saying why it was
 * refused. ReadInstrumentFile loads the bytes and hands them to ParseInstrument, which walks the
 * lines once: the first that is not blank is the name, and each later one goes to ReadNoteName
 * and, failing that, to ReadHertz. The strings gather in file order and are reversed at the end,
 * since string 1 is written last. The caller's instrument is assigned only once the whole text has
 * been accepted.
 */
#include "tuning/InstrumentFile.h"

#include "common/NumberText.h"
#include "files/SmallFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace tonalux {
namespace {

constexpr const char* kContext = "InstrumentFile";

// Digits with an optional "." and more digits, then optionally "Hz".
std::optional<double> ReadHertz(std::string_view text)
{
    // The unit goes first, so that "73.42 Hz" leaves "73.42" once the blank before it is trimmed;
    // "Hz" alone leaves nothing and is refused below.
    if (text.size() >= 2 && (text.substr(text.size() - 2) == "Hz" || text.substr(text.size() - 2) == "hz"))
        text = TrimBlanks(text.substr(0, text.size() - 2));
    // from_chars would also take a minus sign, "inf" or "nan"; letting only digits and dots
    // through rules them out. A decimal comma is refused here too.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos)
        return std::nullopt;
    double hertz = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), hertz, std::chars_format::fixed);
    // The number must reach the end of the text: "1.2.3" passes the character check, but reading
    // stops after "1.2".
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(hertz))
        return std::nullopt;
    return hertz;
}

bool IsText(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, the UTF-8 bytes of "é" are negative; compared without the cast
        // they would fall below 0x20 and be refused as control characters.
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7F;
    });
}

// Shown in a message: at most 40 bytes of the line, cut before a character's
// continuation bytes.
std::string Quoted(std::string_view line)
{
    if (line.size() <= 40)
        return std::string(line);
    std::size_t cut = 40;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. With "é" at bytes 39 and 40, the cut
    // moves back to 39 and the character is dropped whole.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(line.substr(0, cut)) + "...";
}

// The arguments fill %1 to %3 in order: file name, line number, quoted line. Messages about the
// whole file have no %2, so the default 0 is not displayed.
UserText Problem(const char* source, std::string_view shownName, int line = 0, std::string detail = {})
{
    return {kContext, source, {std::string(shownName), std::to_string(line), std::move(detail)}};
}

} // namespace

// Stops at the first faulty line, so `problem` describes one fault at a time. `names` decides how
// ReadNoteName takes a bare "B": B flat in the German notation, B in the others.
bool ParseInstrument(std::string_view text, std::string_view shownName, Instrument& instrument, UserText& problem,
                     Notation names)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    if (!IsText(text)) {
        problem = Problem(QT_TRANSLATE_NOOP("InstrumentFile",
                                            "Le fichier d'instrument « %1 » n'est pas un fichier texte."),
                          shownName);
        return false;
    }
    Instrument read;
    std::array<StringNote, kMaxStrings> listed{};
    int count = 0;
    int number = 0;
    bool named = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // When the last line has no '\n', end is the text's size and pos lands one past it, which
        // ends the loop.
        pos = end + 1;
        // Blank lines count too, so that the number in a message matches the line's place in the
        // file.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = TrimBlanks(line);
        if (line.empty())
            continue;
        // The name is taken as it stands, even if it reads as a note: a file that starts with "MI
        // 1" gives an instrument of that name.
        if (!named) {
            read.Name = line;
            named = true;
            continue;
        }
        // Checked before the line is read, so listed[count++] stays within its kMaxStrings
        // entries, and a thirteenth string line gets this message whatever it holds.
        if (count == kMaxStrings) {
            problem = Problem(QT_TRANSLATE_NOOP("InstrumentFile",
                                                "Ligne %2 du fichier d'instrument « %1 » : une treizième corde ; "
                                                "un instrument en a 12 au plus."),
                              shownName, number);
            return false;
        }
        StringNote string;
        if (const auto note = ReadNoteName(line, names)) {
            string.Note = *note;
            // Note 45 is 440 Hz and 12 steps double the frequency: MI 1 is 16, so 440 * 2^(-29/12)
            // = 82.41 Hz. This value serves the range check only; string.Hertz stays 0, so the
            // string follows the user's tuning.
            const double hertz = 440.0 * std::exp2((*note - 45) / 12.0);
            if (hertz < kMinStringHertz || hertz > kMaxStringHertz) {
                problem = Problem(QT_TRANSLATE_NOOP("InstrumentFile",
                                                    "Ligne %2 du fichier d'instrument « %1 » : la note « %3 » est "
                                                    "hors de la plage des cordes, de 20 Hz à 5 kHz."),
                                  shownName, number, Quoted(line));
                return false;
            }
        } else if (const auto hertz = ReadHertz(line)) {
            if (*hertz < kMinStringHertz || *hertz > kMaxStringHertz) {
                problem = Problem(QT_TRANSLATE_NOOP("InstrumentFile",
                                                    "Ligne %2 du fichier d'instrument « %1 » : la fréquence « %3 » "
                                                    "est hors de la plage des cordes, de 20 Hz à 5 kHz."),
                                  shownName, number, Quoted(line));
                return false;
            }
            string.Hertz = *hertz;
            // The nearest tempered note at 440 Hz: 73.42 Hz gives 45 - 31 = 14, RE 1. Without
            // this, Note would keep its default of 45.
            string.Note = static_cast<int>(std::lround(45.0 + 12.0 * std::log2(*hertz / 440.0)));
        } else {
            problem = Problem(QT_TRANSLATE_NOOP("InstrumentFile",
                                                "Ligne %2 du fichier d'instrument « %1 » : « %3 » n'est ni une note "
                                                "(comme RE 1, FA# 2 ou SIb2) ni une fréquence en Hz (comme 73.42)."),
                              shownName, number, Quoted(line));
            return false;
        }
        listed[count++] = string;
    }
    // Reached by an empty file and by one made of blank lines alone.
    if (!named) {
        problem = Problem(QT_TRANSLATE_NOOP("InstrumentFile",
                                            "Le fichier d'instrument « %1 » est vide : sa première ligne donne le nom "
                                            "de l'instrument, les suivantes ses cordes."),
                          shownName);
        return false;
    }
    if (count == 0) {
        problem = Problem(QT_TRANSLATE_NOOP("InstrumentFile",
                                            "Le fichier d'instrument « %1 » ne donne aucune corde : après le nom, "
                                            "une note ou une fréquence par ligne."),
                          shownName);
        return false;
    }
    read.Count = count;
    // With six strings, k = 0 takes listed[5], the last line, as string 1, and k = 5 takes
    // listed[0].
    for (int k = 0; k < count; ++k)
        read.Strings[k] = listed[count - 1 - k];
    instrument = std::move(read);
    // Success also clears a message left by an earlier call.
    problem = {};
    return true;
}

bool ReadInstrumentFile(const std::filesystem::path& path, Instrument& instrument, UserText& problem, Notation names)
{
    const std::string name = path.string();
    const UserText cannot = Problem(
        QT_TRANSLATE_NOOP("InstrumentFile", "Le fichier d'instrument « %1 » ne peut pas être lu."), name);
    std::string text;
    switch (ReadSmallFile(path, kMaxInstrumentFile, text)) {
    case SmallFile::Read:
        break;
    case SmallFile::TooLarge:
        problem = Problem(QT_TRANSLATE_NOOP("InstrumentFile",
                                            "Le fichier d'instrument « %1 » est trop grand pour un instrument."),
                          name);
        return false;
    case SmallFile::Missing:
    case SmallFile::CannotRead:
        problem = cannot;
        return false;
    }
    return ParseInstrument(text, name, instrument, problem, names);
}

} // namespace tonalux
