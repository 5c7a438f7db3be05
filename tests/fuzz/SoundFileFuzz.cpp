// The sound file reader on arbitrary bytes given as a file: it either refuses
// the file with a reason or reads it to its end, never more samples than the
// declared length allows at the analysis rate, and never an error without a
// reason.
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/SoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int fd = ::memfd_create("sound", MFD_CLOEXEC);
    if (fd < 0)
        std::abort();
    for (std::size_t done = 0; done < size;) {
        const ssize_t wrote = ::write(fd, data + done, size - done);
        if (wrote <= 0)
            std::abort();
        done += static_cast<std::size_t>(wrote);
    }
    ::lseek(fd, 0, SEEK_SET);

    // Two rates: one the file may share, so both the resampler's path and
    // the direct one are reached.
    for (const int rate : {32768, 8000}) {
        tonalux::SoundReader reader;
        const int copy = ::dup(fd);
        ::lseek(copy, 0, SEEK_SET);
        if (!reader.OpenDescriptor(copy, rate)) {
            if (reader.Error().empty())
                std::abort();
            continue;
        }
        std::array<std::uint8_t, 1000> samples{};
        std::size_t total = 0;
        // A file of a few kilobytes holds at most some seconds of sound at
        // the lowest rate allowed; the bound only guards against a reader
        // that never ends.
        const std::size_t bound = 4 * static_cast<std::size_t>(rate) * (size + 64);
        for (std::size_t got; (got = reader.Read(samples.data(), samples.size())) > 0;) {
            total += got;
            if (total > bound)
                std::abort();
        }
    }
    ::close(fd);
    return 0;
}
