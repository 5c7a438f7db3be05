/*
 * Reads Scala scales and keyboard mappings from text and turns them into pitches the tuning can
 * use. The path functions load a small file and hand its text to the matching parser, which splits
 * it into content lines and checks them in order, stopping at the first fault. ParseScala accepts
 * twelve-note octave scales and gives offsets from equal temperament, while ParseScalaScale
 * accepts other sizes and periods. PlaceScale then combines such a scale with a tonic or a mapping
 * to fix where degree 0 sounds. Results are assigned after the last check, so a refusal leaves the
 * caller's scale, mapping or layout as it was.
 */
#include "tuning/ScalaFile.h"

#include "common/NumberText.h"
#include "files/SmallFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace tonalux {
namespace {

constexpr int kNotes = 12;
// How close the twelfth pitch must come to 1200 cents to be the octave:
// written in cents it may carry rounding in its last places.
constexpr double kOctaveTolerance = 0.001;



// The first word of a line: what the format reads; the rest is a comment.
std::string_view FirstWord(std::string_view line)
{
    line = TrimBlanks(line);
    // Without a blank, find_first_of gives npos and min falls back to the line's full length. An
    // empty line gives an empty word, which the number readers refuse.
    return line.substr(0, std::min(line.size(), line.find_first_of(" \t")));
}

std::optional<std::uint64_t> ReadWhole(std::string_view s)
{
    std::uint64_t value = 0;
    if (s.empty())
        return std::nullopt;
    // For an unsigned value from_chars takes no sign, and a number too large for 64 bits is an
    // error. The end test refuses trailing characters, as in "12a".
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

// A pitch in cents: cents when it holds a ".", otherwise a ratio "n/d" or a
// whole number n (n/1), both above zero.
std::optional<double> ReadPitch(std::string_view word)
{
    if (word.find('.') != std::string_view::npos) {
        // The sign is taken off by hand because the character test below allows none. Negative
        // cents are a valid pitch here; the ascending checks of the parsers refuse them later.
        const bool minus = !word.empty() && word.front() == '-';
        if (!word.empty() && (word.front() == '-' || word.front() == '+'))
            word.remove_prefix(1);
        // Digits and one point only: from_chars alone would take "inf".
        if (word.empty() || word.find_first_not_of("0123456789.") != std::string_view::npos)
            return std::nullopt;
        double cents = 0.0;
        // A second point passes the character test but stops from_chars early, so "1.2.3" fails on
        // the end comparison.
        const auto [end, error] =
            std::from_chars(word.data(), word.data() + word.size(), cents, std::chars_format::fixed);
        if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(cents))
            return std::nullopt;
        return minus ? -cents : cents;
    }
    // The point decides the form: "3/2" becomes 1200 * log2(1.5), about 701.955 cents, and "2"
    // becomes 1200, while "2." would be 2 cents. The zero test below keeps log2 and the division
    // finite.
    const std::size_t slash = word.find('/');
    const auto numerator = ReadWhole(word.substr(0, slash));
    const auto denominator = slash == std::string_view::npos ? std::optional<std::uint64_t>(1)
                                                               : ReadWhole(word.substr(slash + 1));
    if (!numerator || !denominator || *numerator == 0 || *denominator == 0)
        return std::nullopt;
    return 1200.0 * std::log2(static_cast<double>(*numerator) / static_cast<double>(*denominator));
}

// Text, not some other kind of file: no NUL and no control characters but
// tabs and line ends.
bool IsText(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative and fail the
        // comparison, and accented text or a byte-order mark would be refused.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && c != '\t' && c != '\n' && c != '\r';
    });
}

} // namespace

namespace {

UserText Fault(const char* source, std::vector<std::string> args = {}) { return UserText{"ScalaFile", source, std::move(args)}; }

// The lines that are not comments, up to `most`: the description, the count,
// the pitches (or a mapping's numbers). Editors that save UTF-8 may put a
// byte-order mark first.
std::vector<std::string_view> ContentLines(std::string_view text, std::size_t most)
{
    // The views point into `text`, which must outlive them.
    std::vector<std::string_view> lines;
    std::size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (pos < text.size() && lines.size() < most) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        // Blank lines are kept because a scale's description may be empty; dropping one would
        // shift the count into its place.
        if (!TrimBlanks(line).starts_with('!')) // a comment may be indented
            lines.push_back(line);
        pos = end;
        // A carriage return followed by a line feed is one line end. Taking them as two would add
        // an empty line after each line and break the positions the parsers rely on.
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    return lines;
}

// The count and the pitches of a scale of `expected` notes, or of any count
// from 1 to kMaxScaleNotes when `expected` is 0. The first fault met is the
// one reported: a pitch that does not read comes before a missing one.
bool ReadScalaPitches(std::string_view text, int expected, std::vector<double>& cents, UserText& problem)
{
    if (!IsText(text)) {
        problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "Ce fichier n'est pas un fichier Scala : il ne contient pas que du texte."));
        return false;
    }
    // Two lines for the description and the count, then one per pitch. Later lines are not
    // collected, so anything after the last possible pitch is ignored.
    const std::size_t most = 2 + static_cast<std::size_t>(expected > 0 ? expected : kMaxScaleNotes);
    const std::vector<std::string_view> lines = ContentLines(text, most);
    if (lines.size() < 2 || FirstWord(lines[1]).empty()) {
        problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "Ce fichier Scala est vide ou incomplet : il ne donne pas le nombre de ses notes."));
        return false;
    }
    const auto count = ReadWhole(FirstWord(lines[1]));
    if (!count) {
        problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "Le nombre de notes de ce fichier Scala ne se lit pas."));
        return false;
    }
    // The count is compared as 64 bits, before the cast to int below, so a huge number cannot wrap
    // into an accepted one.
    if (expected > 0 && *count != static_cast<std::uint64_t>(expected)) {
        problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "Ce fichier Scala a %1 notes par octave ; seules les gammes de 12 notes sont acceptées."),
                        {std::to_string(*count)});
        return false;
    }
    if (*count < 1 || *count > static_cast<std::uint64_t>(kMaxScaleNotes)) {
        problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "Ce fichier Scala a %1 notes ; une gamme en a de 1 à %2."),
                        {std::to_string(*count), std::to_string(kMaxScaleNotes)});
        return false;
    }
    const int wanted = static_cast<int>(*count);
    // A short file gives fewer pitches than it announces; those present are read first, and the
    // shortage is reported after the loop. With 12 announced and 10 lines in total, `given` is 8.
    const int given = std::min(wanted, static_cast<int>(lines.size()) - 2);
    cents.assign(static_cast<std::size_t>(given), 0.0);
    for (int k = 0; k < given; ++k) {
        // A blank line among the pitches is not skipped: its empty word does not read, and the
        // note is reported by its number counted from 1.
        const auto pitch = ReadPitch(FirstWord(lines[2 + k]));
        if (!pitch) {
            problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "La note %1 de ce fichier Scala ne se lit pas."), {std::to_string(k + 1)});
            return false;
        }
        cents[k] = *pitch;
    }
    if (given < wanted) {
        if (expected > 0)
            problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "Ce fichier Scala annonce 12 notes mais n'en donne que %1."),
                            {std::to_string(given)});
        else
            problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "Ce fichier Scala annonce %1 notes mais n'en donne que %2."),
                            {std::to_string(wanted), std::to_string(given)});
        return false;
    }
    return true;
}

// A small regular file's text; the two texts name its kind in the refusals.
bool ReadScalaText(const std::filesystem::path& path, const char* cannotRead, const char* tooLarge, std::string& text,
                   UserText& problem)
{
    switch (ReadSmallFile(path, kMaxScalaFile, text)) {
    case SmallFile::Read:
        return true;
    case SmallFile::TooLarge:
        problem = Fault(tooLarge, {path.string()});
        return false;
    // A missing file is refused like an unreadable one, since there is no default scale to fall
    // back on.
    case SmallFile::Missing:
    case SmallFile::CannotRead:
        break;
    }
    problem = Fault(cannotRead, {path.string()});
    return false;
}

constexpr const char* kScalaCannotRead = QT_TRANSLATE_NOOP("ScalaFile", "Le fichier Scala « %1 » ne peut pas être lu.");
constexpr const char* kScalaTooLarge = QT_TRANSLATE_NOOP("ScalaFile", "Le fichier Scala « %1 » est trop grand pour une gamme.");

} // namespace

bool ParseScala(std::string_view text, PitchOffsets& fromTonic, UserText& problem)
{
    std::vector<double> cents;
    if (!ReadScalaPitches(text, kNotes, cents, problem))
        return false;
    // The list leaves out the unison, so entry 11 is the twelfth pitch, the octave. A ratio of 2/1
    // gives 1200 and passes.
    if (std::fabs(cents[kNotes - 1] - 1200.0) > kOctaveTolerance) {
        problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "La douzième note de ce fichier Scala n'est pas l'octave (1200 cents ou 2/1)."));
        return false;
    }
    // Entry k is compared with the one before it, the first with the unison at 0, so equal
    // neighbours are refused as well as falling ones. The octave is left to the tolerance test
    // above.
    for (int k = 0; k + 1 < kNotes; ++k)
        if (!(cents[k] > (k == 0 ? 0.0 : cents[k - 1]) && cents[k] < 1200.0)) {
            problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "Les notes de ce fichier Scala ne montent pas de l'unisson à l'octave."));
            return false;
        }
    fromTonic[0] = 0.0;
    // Degree k sits at entry k - 1 because the unison is not listed. A fifth of 701.955 cents is
    // entry 6 and gives degree 7 an offset of 1.955.
    for (int k = 1; k < kNotes; ++k)
        fromTonic[k] = cents[k - 1] - 100.0 * k;
    problem = {};
    return true;
}

bool ReadScalaFile(const std::filesystem::path& path, PitchOffsets& fromTonic, UserText& problem)
{
    std::string text;
    // The && keeps the parser from running on a failed read, so `problem` still holds the file's
    // own refusal.
    return ReadScalaText(path, kScalaCannotRead, kScalaTooLarge, text, problem) && ParseScala(text, fromTonic, problem);
}

bool ScalaScale::TwelveToOctave() const
{
    // The size is tested first, so back() is not reached on an empty scale.
    return Pitches.size() == kNotes && std::fabs(Pitches.back() - 1200.0) <= kOctaveTolerance;
}

bool ParseScalaScale(std::string_view text, ScalaScale& scale, UserText& problem)
{
    std::vector<double> cents;
    if (!ReadScalaPitches(text, 0, cents, problem))
        return false;
    // The rise from 0 must be strict, but no pitch is held to an octave: the last one is the
    // scale's period and may be larger or smaller than 1200. A rising list also makes it the
    // largest, so checking it alone bounds the others.
    for (std::size_t k = 0; k < cents.size(); ++k)
        if (!(cents[k] > (k == 0 ? 0.0 : cents[k - 1]))) {
            problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "Les notes de ce fichier Scala ne montent pas depuis l'unisson."));
            return false;
        }
    // A period under a cent would name no pitch a player could hold.
    if (cents.back() < kMinPeriodCents) {
        problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "La dernière note de ce fichier Scala, sa période, est plus petite qu'un cent."));
        return false;
    }
    if (cents.back() > kMaxPeriodCents) {
        problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "La dernière note de ce fichier Scala, sa période, dépasse dix octaves."));
        return false;
    }
    scale.Pitches = std::move(cents);
    problem = {};
    return true;
}

bool ReadScalaScale(const std::filesystem::path& path, ScalaScale& scale, UserText& problem)
{
    std::string text;
    return ReadScalaText(path, kScalaCannotRead, kScalaTooLarge, text, problem) && ParseScalaScale(text, scale, problem);
}

namespace {

std::optional<int> ReadKey(std::string_view word)
{
    const auto value = ReadWhole(word);
    // The limit is tested before the cast to int, so a large number cannot wrap into the range 0
    // to 127.
    if (!value || *value > 127)
        return std::nullopt;
    return static_cast<int>(*value);
}

} // namespace

bool ParseKeyboardMapping(std::string_view text, KeyboardMapping& mapping, UserText& problem)
{
    if (!IsText(text)) {
        problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "Ce fichier de clavier Scala (.kbm) ne contient pas que du texte."));
        return false;
    }
    // Seven header values come first, then up to one line per key of the pattern. Unlike a scale,
    // there is no description line, so the size is at position 0.
    const std::vector<std::string_view> lines = ContentLines(text, 7 + kMaxScaleNotes);
    if (lines.size() < 7) {
        problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "Ce fichier de clavier Scala (.kbm) est incomplet : il lui manque ses sept premiers nombres."));
        return false;
    }
    KeyboardMapping read;
    // A size of 0 is accepted and leaves the map empty; PlaceScale then gives successive keys
    // successive degrees.
    const auto size = ReadWhole(FirstWord(lines[0]));
    if (!size || *size > static_cast<std::uint64_t>(kMaxScaleNotes)) {
        problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "Ce fichier de clavier Scala (.kbm) a une taille qui ne se lit pas."));
        return false;
    }
    read.Size = static_cast<int>(*size);
    const auto first = ReadKey(FirstWord(lines[1])), last = ReadKey(FirstWord(lines[2]));
    const auto middle = ReadKey(FirstWord(lines[3])), reference = ReadKey(FirstWord(lines[4]));
    if (!first || !last || !middle || !reference) {
        problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "Ce fichier de clavier Scala (.kbm) a une note (de 0 à 127) qui ne se lit pas."));
        return false;
    }
    read.First = *first;
    read.Last = *last;
    read.Middle = *middle;
    read.Reference = *reference;
    const std::string_view frequency = FirstWord(lines[5]);
    double hz = 0.0;
    // The fixed format takes no exponent, so "4.4e2" stops at the "e" and fails the end test.
    // "inf" and "nan" can still be parsed, which is why isfinite follows.
    const auto [end, error] =
        std::from_chars(frequency.data(), frequency.data() + frequency.size(), hz, std::chars_format::fixed);
    if (frequency.empty() || error != std::errc() || end != frequency.data() + frequency.size() ||
        !std::isfinite(hz) || !(hz > 0.0) || hz > 100000.0) {
        problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "Ce fichier de clavier Scala (.kbm) a une fréquence de référence qui ne se lit pas."));
        return false;
    }
    read.Frequency = hz;
    // An octave degree of 0 is accepted; PlaceScale then uses the scale's own note count as the
    // step between patterns.
    const auto octave = ReadWhole(FirstWord(lines[6]));
    if (!octave || *octave > static_cast<std::uint64_t>(kMaxScaleNotes)) {
        problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "Ce fichier de clavier Scala (.kbm) a un degré d'octave qui ne se lit pas."));
        return false;
    }
    read.OctaveDegree = static_cast<int>(*octave);
    const int given = std::min(read.Size, static_cast<int>(lines.size()) - 7);
    // Keys start unmapped, at -1. An "x" leaves its key so, and so do missing lines at the end:
    // size 12 with 10 lines leaves the last two keys without a degree.
    read.Map.assign(static_cast<std::size_t>(read.Size), -1);
    for (int k = 0; k < given; ++k) {
        const std::string_view word = FirstWord(lines[7 + k]);
        if (word == "x" || word == "X")
            continue;
        const auto degree = ReadWhole(word);
        if (!degree || *degree > static_cast<std::uint64_t>(kMaxScaleNotes)) {
            problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "Ce fichier de clavier Scala (.kbm) a une touche %1 qui ne se lit pas."),
                            {std::to_string(k + 1)});
            return false;
        }
        read.Map[k] = static_cast<int>(*degree);
    }
    mapping = std::move(read);
    problem = {};
    return true;
}

bool ReadKeyboardMapping(const std::filesystem::path& path, KeyboardMapping& mapping, UserText& problem)
{
    std::string text;
    return ReadScalaText(path, QT_TRANSLATE_NOOP("ScalaFile", "Le fichier de clavier Scala « %1 » ne peut pas être lu."),
                         QT_TRANSLATE_NOOP("ScalaFile", "Le fichier de clavier Scala « %1 » est trop grand."), text, problem) &&
        ParseKeyboardMapping(text, mapping, problem);
}

bool PlaceScale(const ScalaScale& scale, int tonic, const KeyboardMapping* mapping, ScaleLayout& layout,
                UserText& problem)
{
    // The scale must hold at least one pitch: back() needs it, and `count` is a divisor below.
    const int count = static_cast<int>(scale.Pitches.size());
    ScaleLayout placed;
    placed.Period = scale.Pitches.back();
    placed.Degrees.reserve(static_cast<std::size_t>(count));
    // Degree 0 is the unison, which the pitch list leaves out, and the last pitch becomes the
    // period instead of a degree. Thus 12 pitches give 12 degrees, and a single pitch gives degree
    // 0 alone.
    placed.Degrees.push_back(0.0);
    for (int k = 0; k + 1 < count; ++k)
        placed.Degrees.push_back(scale.Pitches[k]);
    if (!mapping) {
        // The tonic of octave 3 (LA 3 itself for the tonic LA), at the
        // reference's equal temperament.
        placed.AnchorSemitones = (36 + tonic) - 45;
        placed.AnchorPeriod = 3;
    } else {
        // The reference key's degree: through the map, a pattern a formal
        // octave apart; without a map, one degree a key.
        const int offset = mapping->Reference - mapping->Middle;
        // The offset may be negative when the reference key lies below the middle one. It serves
        // as the degree itself when the map is empty.
        long degree = offset;
        if (mapping->Size > 0) {
            // floor, not integer division, which would round toward zero and give a negative
            // index. Reference 57 and middle 60 give offset -3; with size 12 the pattern is -1 and
            // the entry read is 9.
            const int pattern = static_cast<int>(std::floor(static_cast<double>(offset) / mapping->Size));
            const int entry = mapping->Map[static_cast<std::size_t>(offset - pattern * mapping->Size)];
            if (entry < 0) {
                problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "La note de référence de ce fichier de clavier Scala (.kbm) n'a pas de degré."));
                return false;
            }
            // The pattern's shift is counted in scale degrees, not keys. Continuing the example
            // with entry 9 and octave degree 12, the degree is 9 - 12 = -3.
            degree = entry + static_cast<long>(pattern) * (mapping->OctaveDegree > 0 ? mapping->OctaveDegree : count);
        }
        // Floored again so that the remainder is a valid index: degree -3 of a 12-note scale is
        // period -1 and degree 9, which in equal steps is -1200 + 900 = -300 cents.
        const long periods = static_cast<long>(std::floor(static_cast<double>(degree) / count));
        const double cents = periods * placed.Period + placed.Degrees[static_cast<std::size_t>(degree - periods * count)];
        // The reference frequency is moved back by the degree's cents to find degree 0. With 440
        // on key 69, middle key 60 and twelve equal steps, cents is 900 and the anchor about
        // 261.63.
        placed.AnchorHz = mapping->Frequency / std::exp2(cents / 1200.0);
        // A distant reference key and a large period can push exp2 to infinity or to 0, giving an
        // anchor of 0 or infinity; both are refused here.
        if (!std::isfinite(placed.AnchorHz) || !(placed.AnchorHz > 0.0)) {
            problem = Fault(QT_TRANSLATE_NOOP("ScalaFile", "Ce fichier de clavier Scala (.kbm) place la gamme hors de toute fréquence."));
            return false;
        }
        // Degree 0 on the middle key: its period is that key's octave.
        placed.AnchorPeriod = static_cast<int>(std::floor((mapping->Middle - 24) / 12.0));
    }
    layout = std::move(placed);
    problem = {};
    return true;
}

} // namespace tonalux
