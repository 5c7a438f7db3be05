#include "tuning/ScalaFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tonalux {
namespace {

constexpr int kNotes = 12;
// How close the twelfth pitch must come to 1200 cents to be the octave:
// written in cents it may carry rounding in its last places.
constexpr double kOctaveTolerance = 0.001;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The first word of a line: what the format reads; the rest is a comment.
std::string_view FirstWord(std::string_view line)
{
    line = Trimmed(line);
    return line.substr(0, std::min(line.size(), line.find_first_of(" \t")));
}

std::optional<std::uint64_t> ReadWhole(std::string_view s)
{
    std::uint64_t value = 0;
    if (s.empty())
        return std::nullopt;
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
        const bool minus = !word.empty() && word.front() == '-';
        if (!word.empty() && (word.front() == '-' || word.front() == '+'))
            word.remove_prefix(1);
        // Digits and one point only: from_chars alone would take "inf".
        if (word.empty() || word.find_first_not_of("0123456789.") != std::string_view::npos)
            return std::nullopt;
        double cents = 0.0;
        const auto [end, error] =
            std::from_chars(word.data(), word.data() + word.size(), cents, std::chars_format::fixed);
        if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(cents))
            return std::nullopt;
        return minus ? -cents : cents;
    }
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
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && c != '\t' && c != '\n' && c != '\r';
    });
}

} // namespace

bool ParseScala(std::string_view text, PitchOffsets& fromTonic, UserText& problem)
{
    if (!IsText(text)) {
        problem = UserText{"ScalaFile", QT_TRANSLATE_NOOP("ScalaFile", "Ce fichier n'est pas un fichier Scala : il ne contient pas que du texte."), {}};
        return false;
    }
    // The lines that are not comments: the description, the count, the pitches.
    // Editors that save UTF-8 may put a byte-order mark first.
    std::vector<std::string_view> lines;
    std::size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (pos < text.size() && lines.size() < 2 + kNotes) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        if (!Trimmed(line).starts_with('!')) // a comment may be indented
            lines.push_back(line);
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    if (lines.size() < 2 || FirstWord(lines[1]).empty()) {
        problem = UserText{"ScalaFile", QT_TRANSLATE_NOOP("ScalaFile", "Ce fichier Scala est vide ou incomplet : il ne donne pas le nombre de ses notes."), {}};
        return false;
    }
    const auto count = ReadWhole(FirstWord(lines[1]));
    if (!count) {
        problem = UserText{"ScalaFile", QT_TRANSLATE_NOOP("ScalaFile", "Le nombre de notes de ce fichier Scala ne se lit pas."), {}};
        return false;
    }
    if (*count != kNotes) {
        problem = UserText{"ScalaFile",
                           QT_TRANSLATE_NOOP("ScalaFile", "Ce fichier Scala a %1 notes par octave ; seules les gammes de 12 notes sont acceptées."),
                           {std::to_string(*count)}};
        return false;
    }
    // The first fault met is the one reported: a pitch that does not read
    // comes before a missing one.
    const int given = static_cast<int>(lines.size()) - 2;
    std::array<double, kNotes> cents{};
    for (int k = 0; k < given; ++k) {
        const auto pitch = ReadPitch(FirstWord(lines[2 + k]));
        if (!pitch) {
            problem = UserText{"ScalaFile", QT_TRANSLATE_NOOP("ScalaFile", "La note %1 de ce fichier Scala ne se lit pas."),
                               {std::to_string(k + 1)}};
            return false;
        }
        cents[k] = *pitch;
    }
    if (given < kNotes) {
        problem = UserText{"ScalaFile", QT_TRANSLATE_NOOP("ScalaFile", "Ce fichier Scala annonce 12 notes mais n'en donne que %1."),
                           {std::to_string(given)}};
        return false;
    }
    if (std::fabs(cents[kNotes - 1] - 1200.0) > kOctaveTolerance) {
        problem = UserText{"ScalaFile", QT_TRANSLATE_NOOP("ScalaFile", "La douzième note de ce fichier Scala n'est pas l'octave (1200 cents ou 2/1)."), {}};
        return false;
    }
    for (int k = 0; k + 1 < kNotes; ++k)
        if (!(cents[k] > (k == 0 ? 0.0 : cents[k - 1]) && cents[k] < 1200.0)) {
            problem = UserText{"ScalaFile", QT_TRANSLATE_NOOP("ScalaFile", "Les notes de ce fichier Scala ne montent pas de l'unisson à l'octave."), {}};
            return false;
        }
    fromTonic[0] = 0.0;
    for (int k = 1; k < kNotes; ++k)
        fromTonic[k] = cents[k - 1] - 100.0 * k;
    problem = {};
    return true;
}

bool ReadScalaFile(const std::filesystem::path& path, PitchOffsets& fromTonic, UserText& problem)
{
    const UserText cannot{"ScalaFile", QT_TRANSLATE_NOOP("ScalaFile", "Le fichier Scala « %1 » ne peut pas être lu."),
                          {path.string()}};
    // Non-blocking, so a pipe under that name cannot hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        problem = cannot;
        return false;
    }
    std::string text(kMaxScalaFile + 1, '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            problem = cannot;
            return false;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (filled > kMaxScalaFile) {
        problem = UserText{"ScalaFile", QT_TRANSLATE_NOOP("ScalaFile", "Le fichier Scala « %1 » est trop grand pour une gamme."),
                           {path.string()}};
        return false;
    }
    text.resize(filled);
    return ParseScala(text, fromTonic, problem);
}

} // namespace tonalux
