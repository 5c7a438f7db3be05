// The Scala reader on arbitrary text: it never fails, a refusal always says
// why, and a scale it takes, laid on any tonic, names each of its own
// pitches as that note at no distance.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tuning/ScalaFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tonalux;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PitchOffsets fromTonic{};
    std::string problem;
    if (!ParseScala(text, fromTonic, problem)) {
        if (problem.empty())
            std::abort();
        return 0;
    }
    if (!problem.empty() || fromTonic[0] != 0.0)
        std::abort();
    for (int tonic = 0; tonic < 12; ++tonic) {
        Tuning tuning;
        tuning.Offsets = LaidOn(fromTonic, tonic);
        for (int n = 0; n < 84; n += 5) {
            const double cents = 100.0 * (n - 45) + tuning.Offsets[n % 12];
            if (!std::isfinite(cents))
                std::abort();
            const TunedNote note = tuning.NoteOf(440.0 * std::exp2(cents / 1200.0));
            if (note.Sounding != n || std::fabs(note.Cents) > 1e-6)
                std::abort();
        }
    }
    return 0;
}
