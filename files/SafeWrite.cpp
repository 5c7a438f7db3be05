#include "files/SafeWrite.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tonalux {

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// A name no other writer uses: the process id and a counter, hidden beside
// the target. A name left by a crashed run is skipped, not reused.
int CreateTemporary(const std::filesystem::path& file, std::filesystem::path& temporary)
{
    static std::atomic<unsigned> counter{0};
    const std::string stem = "." + file.filename().string() + "." + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = file.parent_path() / (stem + std::to_string(counter++) + ".tmp");
        // 0666 under the user's umask: the same mode a plain create gives.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO; // no progress and no reason given
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The rename itself reaches the disk only with its directory; a failure here
// loses nothing the user can see, so it is not reported.
void SyncDirectory(const std::filesystem::path& directory)
{
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool WriteFileSafely(const std::filesystem::path& file, std::string_view bytes, std::error_code& error)
{
    error.clear();
    std::filesystem::path temporary;
    const int fd = CreateTemporary(file, temporary);
    if (fd < 0) {
        error = LastError();
        return false;
    }

    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok)
        error = LastError();
    if (::close(fd) != 0 && ok) {
        error = LastError();
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
        error = LastError();
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncDirectory(file.parent_path());
    return true;
}

UserText WriteFailure(const std::filesystem::path& file, const std::error_code& error)
{
    return {"Messages", QT_TRANSLATE_NOOP("Messages", "Impossible d'écrire le fichier %1 : %2"),
            {file.string(), error.message()}};
}

std::string WriteFailureText(const std::filesystem::path& file, const std::error_code& error)
{
    return French(WriteFailure(file, error));
}

} // namespace tonalux
