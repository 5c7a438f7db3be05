// The settings loader on arbitrary file contents: every position lands in its
// bar's range, the correction holds no line break, the added settings have
// valid names, and what is loaded saves and loads back unchanged, the tuning
// those lines describe included.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/SettingsFile.h"
#include "tuning/TuningSettings.h"

namespace {

// A directory of this process's own, removed when the fuzzer exits.
struct Scratch {
    std::filesystem::path dir;
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

std::filesystem::path ScratchDirectory()
{
    // In memory where the machine offers it: every save syncs to disk.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                                                 : std::filesystem::temp_directory_path();
    const auto dir = base / ("tonalux-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tonalux;
    static const Scratch scratch{ScratchDirectory()};
    const std::filesystem::path& dir = scratch.dir;
    const auto input = dir / "input.ini";
    const auto saved = dir / kSettingsFileName;
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    const PanelSettings loaded = LoadSettings(input);
    for (int bar = 0; bar < kBarCount; ++bar) {
        const auto position = loaded.Position(static_cast<Bar>(bar));
        if (position < kBarRanges[bar].min || position > kBarRanges[bar].max)
            std::abort();
    }
    if (loaded.CorrectionText.find_first_of("\r\n") != std::string::npos ||
        loaded.CorrectionText.size() > kMaxSettingsLine)
        std::abort();

    if (!SaveSettings(saved, loaded))
        std::abort();
    const PanelSettings again = LoadSettings(saved);
    for (int bar = 0; bar < kBarCount; ++bar)
        if (again.Position(static_cast<Bar>(bar)) != loaded.Position(static_cast<Bar>(bar)))
            std::abort();
    if (again.CorrectionText != loaded.CorrectionText || again.ColourMode != loaded.ColourMode ||
        again.Fundamental != loaded.Fundamental)
        std::abort();
    // The added settings: valid names, no line break, and back unchanged.
    if (loaded.Added.Pairs().size() > AddedSettings::kMaxCount)
        std::abort();
    for (const auto& [name, value] : loaded.Added.Pairs())
        if (!AddedSettings::IsName(name) || value.find_first_of("\r\n") != std::string::npos)
            std::abort();
    if (!(again.Added == loaded.Added))
        std::abort();

    // The tuning lines give a usable tuning, the same after the round trip.
    // A Scala file named here could be anything on the machine: that
    // reader is fuzzed on its own.
    PanelSettings first = loaded, second = again;
    first.Added.Erase(kScalaName);
    second.Added.Erase(kScalaName);
    std::string problem;
    const Tuning tuning = TuningFromSettings(first, problem);
    if (!(tuning.Reference >= kMinReference && tuning.Reference <= kMaxReference) ||
        !(tuning == TuningFromSettings(second, problem)))
        std::abort();
    bool offered = false;
    for (const Transposition& t : kTranspositions)
        offered = offered || t.Semitones == tuning.Transposition;
    if (!offered || tuning.Offsets[9] != 0.0)
        std::abort();
    return 0;
}
