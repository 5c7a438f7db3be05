// Note names typed by hand (an instrument's strings) read in each notation:
// never fails, and a note read has a name, in the notation it was read in,
// that reads back as the same note.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tuning/NoteNames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tonalux;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const Notation notation : {Notation::Solfege, Notation::Letters, Notation::German}) {
        const auto note = ReadNoteName(text, notation);
        if (!note)
            continue;
        // Two digits of octave at most, signed, and an accidental.
        if (*note < -12 * 100 || *note > 12 * 100 || ReadNoteName(NoteName(*note, notation), notation) != note)
            std::abort();
    }
    return 0;
}
