// The instrument file reader on arbitrary text: it never fails, a refusal
// always says why and names a line within the text, and an instrument it
// takes has 1 to 12 strings, each a note or a frequency in range, whose
// pitches the string detector reads back as those strings.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tuning/InstrumentFile.h"
#include "tuning/StringDetector.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tonalux;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Instrument instrument;
    UserText problem;
    if (!ParseInstrument(text, "f", instrument, problem)) {
        if (French(problem).empty() || instrument.Count != 0)
            std::abort();
        return 0;
    }
    if (!French(problem).empty() || instrument.Count < 1 || instrument.Count > kMaxStrings)
        std::abort();
    StringDetector detector;
    detector.SetInstrument(instrument);
    const Tuning concert;
    for (int k = 1; k <= instrument.Count; ++k) {
        const double pitch = StringPitch(instrument.Strings[k - 1], concert);
        if (!(pitch >= kMinStringHertz - 1e-9 && pitch <= kMaxStringHertz + 1e-9))
            std::abort();
        detector.Lock(k);
        const StringReading reading = detector.Read(pitch, concert);
        if (reading.Number != k || std::fabs(reading.Cents) > 1e-9)
            std::abort();
        detector.Lock(0);
        detector.Read(0.0, concert);
        // Unlocked, a string's own pitch reads as a string at that pitch.
        const StringReading free = detector.Read(pitch, concert);
        if (free.Number < 1 || std::fabs(free.Cents) > 1e-9)
            std::abort();
    }
    return 0;
}
