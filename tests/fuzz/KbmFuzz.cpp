// The Scala keyboard mapping reader on arbitrary text: it never fails, a
// refusal always says why, and a mapping it takes places a scale at a finite
// frequency or says why it cannot, and then names frequencies without fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "tuning/ScalaFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tonalux;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    KeyboardMapping mapping;
    std::string problem;
    if (!ParseKeyboardMapping(text, mapping, problem)) {
        if (problem.empty())
            std::abort();
        return 0;
    }
    if (!problem.empty() || static_cast<int>(mapping.Map.size()) != mapping.Size || !(mapping.Frequency > 0.0))
        std::abort();
    static const ScalaScale kScales[] = {
        {{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200}},
        {{203.91, 386.31, 498.04, 701.96, 884.36, 1088.27, 1200.0}},
        {{1901.955}},
    };
    for (const ScalaScale& scale : kScales) {
        ScaleLayout layout;
        if (!PlaceScale(scale, 0, &mapping, layout, problem)) {
            if (problem.empty())
                std::abort();
            continue;
        }
        if (!std::isfinite(layout.AnchorHz) || !(layout.AnchorHz > 0.0))
            std::abort();
        Tuning tuning;
        tuning.Scale = std::make_shared<ScaleLayout>(layout);
        for (const double f : {mapping.Frequency, 27.5, 440.0, 4186.0, 1e-300, 1e300}) {
            const TunedNote note = tuning.NoteOf(f);
            if (note.Degree >= static_cast<int>(layout.Degrees.size()) || !std::isfinite(note.Cents))
                std::abort();
        }
    }
    return 0;
}
