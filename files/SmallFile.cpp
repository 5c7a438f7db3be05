/*
 * Loads a file into a string through one descriptor: the type check is made on what was actually
 * opened, then the reads go on until end of file or a full buffer. Whatever the outcome, the
 * descriptor is closed, and `text` is left empty on refusal.
 */
#include "files/SmallFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tonalux {

SmallFile ReadSmallFile(const std::filesystem::path& path, std::size_t most, std::string& text)
{
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? SmallFile::Missing : SmallFile::CannotRead;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return SmallFile::CannotRead;
    }
    // With `most` at 10, an 11-byte file fills 11 and is too large; a 10-byte file stops at 10.
    text.assign(most + 1, '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            text.clear();
            return SmallFile::CannotRead;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (filled > most) {
        text.clear();
        return SmallFile::TooLarge;
    }
    text.resize(filled);
    return SmallFile::Read;
}

} // namespace tonalux
