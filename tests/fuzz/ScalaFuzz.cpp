// The Scala reader on arbitrary text: it never fails, a refusal always says
// why, and a scale it takes, laid on any tonic, names each of its own
// pitches as that note at no distance. The reader of scales of any size
// too: a scale it takes rises from the unison, and each of its degrees
// reads as itself.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tuning/ScalaFile.h"
#include "tuning/TuningSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tonalux;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    ScalaScale scale;
    if (!ParseScalaScale(text, scale, problem)) {
        if (problem.empty())
            std::abort();
    } else {
        if (scale.Pitches.empty() || scale.Pitches.size() > kMaxScaleNotes || scale.Pitches.back() < kMinPeriodCents ||
            scale.Pitches.back() > kMaxPeriodCents)
            std::abort();
        Tuning tuning;
        if (!ApplyScala(scale, 9, {}, tuning, problem))
            std::abort();
        if (tuning.Scale) {
            const int count = static_cast<int>(tuning.Scale->Degrees.size());
            for (int d = 0; d < count; d += 1 + count / 13) {
                const double cents = tuning.Scale->Degrees[d];
                const TunedNote note = tuning.NoteOf(440.0 * std::exp2(cents / 1200.0));
                // Degrees closer than a rounding error may share a name.
                const double next = (d + 1 < count ? tuning.Scale->Degrees[d + 1] : tuning.Scale->Period) - cents;
                const double gap = d > 0 ? std::min(next, cents - tuning.Scale->Degrees[d - 1]) : next;
                if (gap > 1e-6 && (note.Degree != d || std::fabs(note.Cents) > 1e-6))
                    std::abort();
            }
        }
    }
    PitchOffsets fromTonic{};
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
