#include "files/SettingsFile.h"
#include "files/SystemDirectory.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/NumberText.h"
#include "common/Translate.h"
#include "files/SafeWrite.h"

namespace tonalux {

namespace {

constexpr int kLineCount = 9;
constexpr int kCorrectionLine = 6; // zero-based
constexpr int kColourLine = 7;
constexpr int kReadingLine = 8; // after the panel's eight: the reading
// Lines looked at after the ninth for the added `name=value` settings: room
// for every pair kept, and as many blank or unusable lines again.
constexpr std::size_t kMaxAddedLines = 2 * AddedSettings::kMaxCount;

// Every line looked at, with its ending, fits inside this; nothing past it is
// read, so a huge or endless file costs no more than a small one.
constexpr std::size_t kMaxRead = (kLineCount + kMaxAddedLines) * (kMaxSettingsLine + 2);

// Opens `file` for reading if it is a regular file. Non-blocking, so a pipe
// left under the settings name cannot hang the start.
int OpenForReading(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string ReadStart(int fd)
{
    std::string bytes;
    std::size_t filled = 0;
    while (filled < kMaxRead) {
        bytes.resize(std::min(kMaxRead, std::max<std::size_t>(2 * filled, 64 * 1024)));
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

// The lines of the file, each ended by CR LF, or by a lone LF or CR from an
// editor elsewhere; a last line without an ending still counts.
std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size() && lines.size() < kLineCount + kMaxAddedLines) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        lines.emplace_back(text.substr(pos, std::min(end - pos, kMaxSettingsLine)));
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    return lines;
}

// Whether ReadNumber finds a number at the start of `line`, rather than
// falling back to 0: blanks anywhere, then a sign and digits with an optional
// point, or "&H" and hexadecimal digits.
bool HoldsNumber(std::string_view line)
{
    std::size_t pos = 0;
    const auto peek = [&]() -> char {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\n'))
            ++pos;
        return pos < line.size() ? line[pos] : '\0';
    };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };

    if (peek() == '&') {
        ++pos;
        const char h = peek();
        if (h != 'H' && h != 'h')
            return false;
        ++pos;
        const char c = peek();
        return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    if (peek() == '+' || peek() == '-')
        ++pos;
    if (isDigit(peek()))
        return true;
    if (peek() != '.')
        return false;
    ++pos;
    return isDigit(peek());
}


std::int16_t ReadPosition(const std::string& line, int bar)
{
    const BarRange range = kBarRanges[bar];
    if (!HoldsNumber(line))
        return kDefaultPositions[bar];
    const double position = RoundEven(ReadNumber(line));
    if (!(position >= range.min && position <= range.max))
        return kDefaultPositions[bar];
    return static_cast<std::int16_t>(position);
}

} // namespace

std::filesystem::path ProgramDirectory()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && executable.has_parent_path())
        return executable.parent_path();
    std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::filesystem::path(".") : current;
}

namespace {

// Whether a new file can be created in `directory`, found by creating one:
// permission bits say nothing for root or on a read-only mount.
bool CanWriteIn(const std::filesystem::path& directory)
{
    std::error_code error;
    return !directory.empty() && WriteFileSafely(directory / ".Tonalux-probe", {}, error)
        && std::filesystem::remove(directory / ".Tonalux-probe", error);
}

} // namespace

std::filesystem::path SettingsLocation(const std::filesystem::path& programDirectory,
                                       const std::filesystem::path& configDirectory)
{
    // Installed in a system directory, the program keeps its files in the
    // user's configuration directory even where it could write beside itself.
    if (!IsSystemProgramDirectory(programDirectory) && CanWriteIn(programDirectory))
        return programDirectory;
    std::error_code error;
    if (!configDirectory.empty()) {
        std::filesystem::create_directories(configDirectory, error);
        if (CanWriteIn(configDirectory))
            return configDirectory;
    }
    return programDirectory;
}

namespace {

// Whether this user may create a file in `directory`, asked of the system
// without trying: access() answers for root and for read-only mounts too.
bool MayWriteIn(const std::filesystem::path& directory)
{
    std::error_code error;
    return !directory.empty() && std::filesystem::is_directory(directory, error)
        && ::access(directory.c_str(), W_OK | X_OK) == 0;
}

} // namespace

std::filesystem::path ReadOnlySettingsLocation(const std::filesystem::path& programDirectory,
                                               const std::filesystem::path& configDirectory)
{
    if (!IsSystemProgramDirectory(programDirectory) && MayWriteIn(programDirectory))
        return programDirectory;
    if (!configDirectory.empty()) {
        // The window would create it: what matters is where it would be made.
        std::error_code error;
        std::filesystem::path existing = configDirectory;
        while (!std::filesystem::exists(existing, error) && existing.has_parent_path()
               && existing.parent_path() != existing)
            existing = existing.parent_path();
        if (MayWriteIn(existing))
            return configDirectory;
    }
    return programDirectory;
}

bool OpenSettings(const std::filesystem::path& file)
{
    const int fd = OpenForReading(file);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

PanelSettings LoadSettings(const std::filesystem::path& file)
{
    PanelSettings settings;
    const int fd = OpenForReading(file);
    if (fd < 0)
        return settings;
    const std::string text = ReadStart(fd);
    ::close(fd);

    const std::vector<std::string> lines = SplitLines(text);
    const int count = static_cast<int>(lines.size());
    for (int bar = 0; bar < kBarCount && bar < count; ++bar)
        settings.Position(static_cast<Bar>(bar)) = ReadPosition(lines[bar], bar);
    if (kCorrectionLine < count)
        settings.CorrectionText = lines[kCorrectionLine];
    if (kColourLine < count)
        settings.ColourMode = ReadNumber(lines[kColourLine]) != 0.0;
    // Only a line that reads as 1 chooses the fundamental: a file of eight
    // lines, or anything else, keeps the strongest peak.
    settings.Fundamental = kReadingLine < count && ReadNumber(lines[kReadingLine]) == 1.0;

    // From the tenth line on: `name=value`, one added setting a line, with
    // blanks around the name and the value, as hands write them. A repeated
    // name keeps its first place and its last value; a line that is not a
    // pair is dropped, and so are new names beyond AddedSettings::kMaxCount.
    for (int line = kLineCount; line < count; ++line) {
        const std::string_view pair = lines[line];
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view name = TrimBlanks(pair.substr(0, equals));
        if (settings.Added.Pairs().size() < AddedSettings::kMaxCount || settings.Added.Get(name))
            settings.Added.Set(name, TrimBlanks(pair.substr(equals + 1)));
    }
    return settings;
}

// The value as its line holds it: up to its first line break, which would
// shift the lines after it.
std::string_view LineValue(std::string_view value) { return value.substr(0, value.find_first_of("\r\n")); }

std::optional<std::string> TooLongSetting(const PanelSettings& settings)
{
    if (LineValue(settings.CorrectionText).size() > kMaxSettingsLine)
        return std::string(kCorrectionSettingName);
    for (const auto& [name, value] : settings.Added.Pairs())
        if (AddedSettings::IsName(name) && name.size() + 1 + LineValue(value).size() > kMaxSettingsLine)
            return name;
    return std::nullopt;
}

UserText TooLongSettingText(const std::filesystem::path& file, const std::string& name)
{
    return {"Settings",
            QT_TRANSLATE_NOOP("Settings", "Les réglages n'ont pas été enregistrés dans %1 : la valeur de « %2 » "
                                          "dépasse %3 octets et serait coupée."),
            {file.string(), name, std::to_string(kMaxSettingsLine)}};
}

bool SaveSettings(const std::filesystem::path& file, const PanelSettings& settings, std::error_code& error)
{
    // A line longer than the reader keeps would come back cut: the file is
    // left as it was instead.
    if (TooLongSetting(settings)) {
        error = std::make_error_code(std::errc::value_too_large);
        return false;
    }
    std::string text;
    for (int bar = 0; bar < kBarCount; ++bar)
        text += std::to_string(settings.Position(static_cast<Bar>(bar))) + "\r\n";
    text += LineValue(settings.CorrectionText);
    text += "\r\n";
    text += settings.ColourMode ? "1\r\n" : "0\r\n";
    text += settings.Fundamental ? "1\r\n" : "0\r\n";
    for (const auto& [name, value] : settings.Added.Pairs()) {
        if (!AddedSettings::IsName(name))
            continue;
        text += name + '=';
        text += LineValue(value);
        text += "\r\n";
    }
    return WriteFileSafely(file, text, error);
}

bool SaveSettings(const std::filesystem::path& file, const PanelSettings& settings)
{
    std::error_code error;
    return SaveSettings(file, settings, error);
}

} // namespace tonalux
