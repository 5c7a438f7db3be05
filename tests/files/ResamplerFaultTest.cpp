// The reader against a resampler that fails: libsoxr's soxr_process is
// replaced in this program by one that can be told to fail, either with an
// error or by taking and giving nothing, and otherwise calls the real one.
// Either fault must end the read with a reason, not ask again for ever.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <soxr.h>

#include <vector>

#include "files/SoundFile.h"
#include "tests/files/SoundFiles.h"
#include "tests/files/TempDirectory.h"

namespace {

enum class Fault { None, Error, NoProgress };
Fault planted = Fault::None;
// Calls that fail before the real resampler answers again: far more than a
// reader that gives up would make, few enough that one that does not comes
// back (and fails the test) instead of hanging it.
constexpr long kFailingCalls = 100000;
long failingLeft = 0;
long calls = 0;

} // namespace

extern "C" soxr_error_t soxr_process(soxr_t resampler, soxr_in_t in, size_t ilen, size_t* idone, soxr_out_t out,
                                     size_t olen, size_t* odone)
{
    ++calls;
    if (planted != Fault::None && failingLeft > 0) {
        --failingLeft;
        if (idone)
            *idone = 0;
        if (odone)
            *odone = 0;
        return planted == Fault::Error ? "planted fault" : nullptr;
    }
    using Process = soxr_error_t (*)(soxr_t, soxr_in_t, size_t, size_t*, soxr_out_t, size_t, size_t*);
    static const auto real = reinterpret_cast<Process>(::dlsym(RTLD_NEXT, "soxr_process"));
    return real(resampler, in, ilen, idone, out, olen, odone);
}

namespace tonalux::test {
namespace {

class ResamplerFault : public TempDirectoryTest {};

TEST_F(ResamplerFault, EndsTheReadWithAReasonInsteadOfAskingForEver)
{
    const auto file = dir_ / "tone.wav";
    WriteSound(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, Tone(440.0, 44100, 1, 1.0));
    for (const Fault fault : {Fault::None, Fault::Error, Fault::NoProgress}) {
        SoundReader reader;
        ASSERT_TRUE(reader.Open(file, 32768)) << reader.Error();
        planted = fault;
        failingLeft = kFailingCalls;
        calls = 0;
        std::vector<std::uint8_t> samples(40000);
        const std::size_t got = reader.Read(samples.data(), samples.size());
        planted = Fault::None;
        if (fault == Fault::None) {
            EXPECT_NEAR(static_cast<double>(got), 32768.0, 2.0);
            EXPECT_EQ(reader.Error(), "");
            continue;
        }
        EXPECT_EQ(got, 0u) << static_cast<int>(fault);
        EXPECT_LE(calls, 2) << static_cast<int>(fault);
        EXPECT_EQ(reader.Error(), "rééchantillonnage impossible") << static_cast<int>(fault);
    }
}

} // namespace
} // namespace tonalux::test
