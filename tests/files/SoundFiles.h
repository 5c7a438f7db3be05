#pragma once

// Sound files made by the tests: written with libsndfile from samples made
// here, or converted by sox from the rendered notes.

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/FileAnalysis.h"

namespace tonalux::test {

// `seconds` of a sine at `f` hertz and amplitude `level` (full scale 1),
// the same in every one of `channels`, interleaved.
inline std::vector<float> Tone(double f, int rate, int channels, double seconds, double level = 0.7)
{
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[i * channels + c] =
                static_cast<float>(level * std::sin(2.0 * std::numbers::pi * f * static_cast<double>(i) / rate));
    return samples;
}

// Writes interleaved samples as a file of libsndfile `format`.
inline void WriteSound(const std::filesystem::path& file, int format, int rate, int channels,
                       const std::vector<float>& samples)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!out)
        throw std::runtime_error("cannot write " + file.string() + ": " + sf_strerror(nullptr));
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const sf_count_t written = sf_writef_float(out, samples.data(), frames);
    sf_close(out);
    if (written != frames)
        throw std::runtime_error("short write to " + file.string());
}

// Runs a shell command; throws when it fails, so a missing tool fails the
// test instead of skipping it.
inline void RunCommand(const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

// Every row of a file's analysis.
struct Rows : TrackSink {
    std::vector<TrackRow> rows;
    void Row(const TrackRow& row) override { rows.push_back(row); }
};

} // namespace tonalux::test
