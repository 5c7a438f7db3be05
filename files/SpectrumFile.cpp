/*
 * Formats a spectrum as text and hands it to WriteFileSafely in one piece; a failed write becomes
 * a message, not an error for the caller.
 */
#include "files/SpectrumFile.h"

#include <cstdint>
#include <system_error>
#include <utility>

#include "common/NumberText.h"
#include "files/SafeWrite.h"

namespace tonalux {

std::string SpectrumText(int sampleRate, int n, const double* magnitude)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(n) * 16);
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t product = i * sampleRate;
        // Divided in floating point, so the rounding comes last: bin 10 of 4096 at 44100 Hz is
        // 107.67 before WholeText.
        text += WholeText(static_cast<double>(product) / n);
        text += '\t';
        text += WholeText(magnitude[i]);
        text += "\r\n";
    }
    return text;
}

SpectrumFile::SpectrumFile(std::filesystem::path file, Messages& messages)
    : file_(std::move(file)), messages_(messages)
{
}

void SpectrumFile::WriteSpectrum(int sampleRate, int n, const double* magnitude)
{
    std::error_code error;
    if (WriteFileSafely(file_, SpectrumText(sampleRate, n, magnitude), error))
        return;
    // Codes are never removed, so a failure that returns after a successful write stays silent.
    if (told_.insert(error.value()).second)
        messages_.ShowText(WriteFailure(file_, error));
}

} // namespace tonalux
