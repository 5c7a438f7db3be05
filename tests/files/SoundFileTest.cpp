#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>

#include "files/FileAnalysis.h"
#include "files/SoundFile.h"
#include "tests/files/SoundFiles.h"
#include "tests/files/TempDirectory.h"

namespace tonalux::test {
namespace {

constexpr int kRate = 32768; // the default analysis rate

class SoundFileTest : public TempDirectoryTest {
protected:
    // The rows of `file` analysed at the default settings in one reading.
    std::vector<TrackRow> Analyse(const std::filesystem::path& file, bool fundamental, std::string* error = nullptr)
    {
        PanelSettings panel;
        panel.Fundamental = fundamental;
        FileAnalyser analyser(panel);
        Rows rows;
        const std::string fault = analyser.Analyse(file, rows);
        if (error)
            *error = fault;
        else
            EXPECT_EQ(fault, "") << file;
        return rows.rows;
    }
};

// A header of 44 bytes for 16-bit PCM WAV with its fields given.
std::string WavHeader(std::uint32_t riffSize, std::uint16_t channels, std::uint32_t rate, std::uint32_t dataSize)
{
    std::string h;
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            h += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto u16 = [&](std::uint16_t v) {
        h += static_cast<char>(v & 0xFF);
        h += static_cast<char>(v >> 8);
    };
    h += "RIFF";
    u32(riffSize);
    h += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * channels * 2);
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    h += "data";
    u32(dataSize);
    return h;
}

// The same tone analysed from a 48 kHz stereo file and from a file at the
// analysis rate in mono: resampling and mixing down change nothing a reading
// can see. (The tones lie between the transform's bins: a tone whose period
// divides the window exactly leaves the strongest peak no neighbours to weigh,
// and that reading then keeps its last estimate, from a file as live.)
TEST_F(SoundFileTest, AToneReadsTheSameAt48kHzStereoAsAtTheAnalysisRateInMono)
{
    for (const double f : {110.0, 446.0, 1234.5})
        for (const bool fundamental : {false, true}) {
            const auto stereo = dir_ / "stereo.wav";
            const auto mono = dir_ / "mono.wav";
            WriteSound(stereo, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, Tone(f, 48000, 2, 2.0));
            WriteSound(mono, SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, Tone(f, kRate, 1, 2.0));
            const auto a = Analyse(stereo, fundamental);
            const auto b = Analyse(mono, fundamental);
            const std::string what = std::to_string(f) + (fundamental ? " Hz, fundamental" : " Hz, peak");
            ASSERT_EQ(a.size(), 16u) << what;
            ASSERT_EQ(b.size(), a.size()) << what;
            // From the second window on: the first starts where the resampler's
            // filter starts, at the file's first sample.
            for (std::size_t i = 1; i < a.size(); ++i) {
                EXPECT_DOUBLE_EQ(a[i].start, b[i].start);
                EXPECT_NEAR(a[i].frequency, b[i].frequency, 0.1) << what << ", window " << i;
                EXPECT_NEAR(a[i].frequency, f, 0.02 * f) << what << ", window " << i;
                EXPECT_EQ(a[i].reading.text, b[i].reading.text) << what;
            }
        }
}

struct Format {
    const char* name;
    int format;
    int rate;
};

void PrintTo(const Format& format, std::ostream* out) { *out << format.name; }

class FormatTest : public SoundFileTest, public testing::WithParamInterface<Format> {};

// Every format the analysis promises, written by libsndfile itself: a held
// LA 3 of two seconds reads as LA 3 in both readings, and the fundamental
// tunes it within a few cents (the strongest peak's own error on a pure tone
// reaches some 20 cents wherever it comes from).
TEST_P(FormatTest, AHeldLaReadsAsLa)
{
    const Format format = GetParam();
    const auto file = dir_ / "la";
    WriteSound(file, format.format, format.rate, 2, Tone(440.0, format.rate, 2, 2.0));
    for (const bool fundamental : {false, true}) {
        const auto rows = Analyse(file, fundamental);
        // Lossy codecs pad the end by a few milliseconds at most.
        ASSERT_GE(rows.size(), 15u);
        ASSERT_LE(rows.size(), 16u);
        for (std::size_t i = 1; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].reading.text, "LA  3") << (fundamental ? "fundamental" : "peak") << ", window " << i;
            if (fundamental) {
                EXPECT_LE(std::abs(rows[i].reading.cents), 3.0) << rows[i].frequency;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTest,
    testing::Values(Format{"Wav16bit44k", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100},
                    Format{"Wav8bit22k", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 22050},
                    Format{"WavFloat96k", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 96000},
                    Format{"Aiff24bit48k", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 48000},
                    Format{"Flac44k", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100},
                    Format{"OggVorbis44k", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100},
                    Format{"Opus48k", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000},
                    Format{"Mp3_44k", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100}),
    [](const testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

// A file at the analysis rate in 8 bits is read sample for sample as the
// sound server would record it: nothing between the file and the frame
// changes a sample but the server's own 8-bit rounding.
TEST_F(SoundFileTest, EightBitsAtTheAnalysisRateArriveUnchanged)
{
    // 16-bit samples that are whole 8-bit steps: the ramp 0..255, three times.
    std::string data;
    for (int i = 0; i < 3 * 256; ++i) {
        const auto v = static_cast<std::uint16_t>((i % 256 - 128) * 256);
        data += static_cast<char>(v & 0xFF);
        data += static_cast<char>(v >> 8);
    }
    const auto file = dir_ / "ramp.wav";
    WriteBytes(file, WavHeader(static_cast<std::uint32_t>(36 + data.size()), 1, kRate,
                               static_cast<std::uint32_t>(data.size())) + data);
    SoundReader reader;
    ASSERT_TRUE(reader.Open(file, kRate)) << reader.Error();
    std::vector<std::uint8_t> samples(3 * 256 + 10);
    ASSERT_EQ(reader.Read(samples.data(), samples.size()), 3u * 256);
    // The server's byte for step k of 128 a side: 128 + 127k/128 to the
    // nearest, a half to the even one, in whole numbers.
    const auto serverByte = [](int k) {
        const int twice = 2 * (128 * 128 + 127 * k); // 256 times the level
        int level = twice / 256;
        const int rest = twice % 256;
        if (rest > 128 || (rest == 128 && level % 2 == 1))
            ++level;
        return std::max(level, 0);
    };
    for (std::size_t i = 0; i < 3 * 256; ++i)
        ASSERT_EQ(samples[i], serverByte(static_cast<int>(i % 256) - 128)) << i;
    EXPECT_EQ(reader.Error(), "");
}

// Channels are averaged: opposite channels cancel, a tone in one channel of
// two arrives at half its level.
TEST_F(SoundFileTest, ChannelsAreAveraged)
{
    auto samples = Tone(440.0, kRate, 2, 0.5, 1.0);
    for (std::size_t i = 0; i < samples.size(); i += 2)
        samples[i + 1] = -samples[i];
    WriteSound(dir_ / "opposite.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, kRate, 2, samples);
    for (std::size_t i = 0; i < samples.size(); i += 2)
        samples[i + 1] = 0.0f;
    WriteSound(dir_ / "left.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, kRate, 2, samples);

    std::vector<std::uint8_t> read(kRate / 2);
    SoundReader reader;
    ASSERT_TRUE(reader.Open(dir_ / "opposite.wav", kRate));
    ASSERT_EQ(reader.Read(read.data(), read.size()), read.size());
    EXPECT_EQ(*std::min_element(read.begin(), read.end()), 128);
    EXPECT_EQ(*std::max_element(read.begin(), read.end()), 128);
    ASSERT_TRUE(reader.Open(dir_ / "left.wav", kRate));
    ASSERT_EQ(reader.Read(read.data(), read.size()), read.size());
    EXPECT_EQ(*std::min_element(read.begin(), read.end()), 64);
    EXPECT_EQ(*std::max_element(read.begin(), read.end()), 192);
}

// A WAV file of a second of LA at `rate` with its header's fields as given.
std::string WavBytes(std::uint16_t channels, std::uint32_t rate, std::uint32_t declaredData, std::size_t frames)
{
    std::string data;
    for (std::size_t i = 0; i < frames * channels; ++i) {
        const auto v = static_cast<std::int16_t>(20000 * std::sin(2.0 * std::numbers::pi * 440.0 * (i / channels) / 44100.0));
        data += static_cast<char>(v & 0xFF);
        data += static_cast<char>((v >> 8) & 0xFF);
    }
    return WavHeader(static_cast<std::uint32_t>(36 + declaredData), channels, rate, declaredData) + data;
}

struct BadFile {
    const char* name;
    // Makes the file in the directory and returns its path.
    std::function<std::filesystem::path(const std::filesystem::path& dir)> make;
    const char* reason; // the start of the reason
    bool someRows;      // the sound before the fault is still analysed
};

void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.name; }

class BadFileTest : public SoundFileTest, public testing::WithParamInterface<BadFile> {};

std::filesystem::path Write(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

// Each fault is told in French and ends the file's analysis without a crash
// or a wait; a file cut short still gives the rows of what it holds.
TEST_P(BadFileTest, IsToldWhyAndNothingHangs)
{
    const BadFile& bad = GetParam();
    const auto file = bad.make(dir_);
    for (const bool fundamental : {false, true}) {
        std::string error;
        const auto rows = Analyse(file, fundamental, &error);
        EXPECT_EQ(error.rfind(bad.reason, 0), 0u) << error;
        EXPECT_EQ(!rows.empty(), bad.someRows) << rows.size();
    }
}

const std::size_t kSecond = 44100;

INSTANTIATE_TEST_SUITE_P(
    Faults, BadFileTest,
    testing::Values(
        BadFile{"Missing", [](const auto& dir) { return dir / "absent.wav"; }, "fichier introuvable", false},
        BadFile{"MissingDirectory", [](const auto& dir) { return dir / "absent" / "a.wav"; }, "fichier introuvable",
                false},
        BadFile{"Directory", [](const auto& dir) { return dir; }, "c'est un dossier", false},
        BadFile{"Fifo",
                [](const auto& dir) {
                    const auto fifo = dir / "fifo.wav";
                    ::mkfifo(fifo.c_str(), 0600);
                    return fifo;
                },
                "ce n'est pas un fichier ordinaire", false},
        BadFile{"DevZero", [](const auto&) { return std::filesystem::path("/dev/zero"); },
                "ce n'est pas un fichier ordinaire", false},
        BadFile{"Empty", [](const auto& dir) { return Write(dir / "empty.wav", ""); }, "fichier vide", false},
        BadFile{"Text", [](const auto& dir) { return Write(dir / "text.wav", std::string(3000, 'a')); },
                "ce n'est pas un fichier son reconnu", false},
        BadFile{"HeaderOnly", [](const auto& dir) { return Write(dir / "h.wav", WavHeader(36, 1, 44100, 0)); },
                "aucun son dans le fichier", false},
        BadFile{"Truncated",
                [](const auto& dir) { return Write(dir / "cut.wav", WavBytes(1, 44100, 2 * 2 * kSecond, kSecond / 2)); },
                "fichier tronqué", true},
        BadFile{"LengthFarTooLong",
                [](const auto& dir) { return Write(dir / "long.wav", WavBytes(1, 44100, 4000000000u, kSecond)); },
                "fichier tronqué", true},
        BadFile{"RateOfThreeHertz", [](const auto& dir) { return Write(dir / "r3.wav", WavBytes(1, 3, 2 * kSecond, kSecond)); },
                "fréquence d'échantillonnage invalide (3 Hz)", false},
        BadFile{"RateZero", [](const auto& dir) { return Write(dir / "r0.wav", WavBytes(1, 0, 2 * kSecond, kSecond)); },
                "en-tête du fichier son invalide", false},
        BadFile{"RateHuge",
                [](const auto& dir) { return Write(dir / "rh.wav", WavBytes(1, 2000000000u, 2 * kSecond, kSecond)); },
                "fréquence d'échantillonnage invalide", false},
        BadFile{"NoChannels", [](const auto& dir) { return Write(dir / "c0.wav", WavBytes(0, 44100, 0, 0) + std::string(100, '\0')); },
                "en-tête du fichier son invalide", false},
        BadFile{"FlacCutInTwo",
                [](const auto& dir) {
                    const auto whole = dir / "whole.flac";
                    WriteSound(whole, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, Tone(440.0, 44100, 1, 2.0));
                    std::ifstream in(whole, std::ios::binary);
                    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
                    return Write(dir / "half.flac", bytes.substr(0, bytes.size() / 2));
                },
                "fichier tronqué", true}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// A file its owner alone may read, opened by another user: the open is
// refused, and said so (root reads anything, so the reader runs as nobody).
TEST_F(SoundFileTest, AFileThatMayNotBeReadIsToldSo)
{
    const auto file = dir_ / "private.wav";
    WriteSound(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, Tone(440.0, 44100, 1, 0.5));
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        SoundReader reader;
        const bool opened = reader.Open(file, kRate);
        const std::string said = opened ? "opened" : reader.Error();
        [[maybe_unused]] const auto written = ::write(pipe[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string said;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not become nobody";
    EXPECT_EQ(said, "lecture non autorisée");
}

// Block after block, and the resampler's last samples at the end: a long
// file at another rate gives all its duration at the analysis rate.
TEST_F(SoundFileTest, ALongResampledFileArrivesWhole)
{
    const auto file = dir_ / "long.flac";
    WriteSound(file, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, Tone(440.0, 44100, 2, 20.0, 0.3));
    SoundReader reader;
    ASSERT_TRUE(reader.Open(file, kRate));
    std::vector<std::uint8_t> block(4096);
    std::size_t total = 0;
    for (std::size_t got; (got = reader.Read(block.data(), block.size())) > 0;)
        total += got;
    EXPECT_NEAR(static_cast<double>(total), 20.0 * kRate, 2.0);
    EXPECT_EQ(reader.Error(), "");
}

// A tone just under the top of the band, in the fundamental reading: its
// period lies within a lag of the shortest the band allows, so the search
// must start at that lag, not one later (which reads the octave below).
TEST_F(SoundFileTest, AToneJustUnderTheBandsTopReadsItself)
{
    const struct {
        int rateExp, windowExp, maxFreqExp;
        double f;
    } cases[] = {
        {15, 12, 12, 4000.0}, // a period of 8.19 lags; the shortest is 8
        {15, 12, 13, 7800.0}, // 4.20 lags; 4
        {15, 11, 12, 4000.0}, {14, 12, 12, 4000.0}, // 4.10 lags; 4
        {14, 11, 13, 7800.0}, // 2.10 lags; 2
        {13, 10, 11, 2000.0}, {12, 9, 10, 1000.0}, // 4.10 lags; 4
    };
    for (const auto& c : cases) {
        PanelSettings panel;
        panel.SampleRateExp = static_cast<std::int16_t>(c.rateExp);
        panel.WindowExp = static_cast<std::int16_t>(c.windowExp);
        panel.MaxFreqExp = static_cast<std::int16_t>(c.maxFreqExp);
        panel.Fundamental = true;
        const int rate = panel.SampleRate();
        const std::string what = std::to_string(c.f) + " Hz under " + std::to_string(panel.MaxFrequency()) +
            " Hz at " + std::to_string(rate) + " Hz, " + std::to_string(panel.WindowSize()) + " points";
        const auto file = dir_ / "top.wav";
        WriteSound(file, SF_FORMAT_WAV | SF_FORMAT_FLOAT, rate, 1, Tone(c.f, rate, 1, 1.0));
        FileAnalyser analyser(panel);
        Rows rows;
        ASSERT_EQ(analyser.Analyse(file, rows), "") << what;
        ASSERT_GE(rows.rows.size(), 2u) << what;
        for (std::size_t i = 1; i < rows.rows.size(); ++i)
            EXPECT_NEAR(rows.rows[i].frequency, c.f, c.f * 0.001) << what << ", window " << i;
    }
}

// A file that is not a whole number of windows: the last part, shorter than a
// window, is not analysed, as the live analysis never analyses a window that
// is not full. 0.3 s at 8192 Hz in windows of 1024 (0.125 s) is two windows
// and a part, at the analysis rate and resampled.
TEST_F(SoundFileTest, APartialLastWindowAddsNoRow)
{
    PanelSettings panel;
    panel.SampleRateExp = 13;
    panel.WindowExp = 10;
    for (const int rate : {8192, 44100}) {
        const auto file = dir_ / "short.wav";
        WriteSound(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 1, Tone(440.0, rate, 1, 0.3));
        FileAnalyser analyser(panel);
        Rows rows;
        ASSERT_EQ(analyser.Analyse(file, rows), "") << rate;
        ASSERT_EQ(rows.rows.size(), 2u) << rate;
        EXPECT_EQ(rows.rows.back().start, 0.125) << rate;
    }
}

// A damaged float file: one NaN, or one infinity, in a steady level of 0.5.
// Made finite before resampling, it touches only its own sample at the
// analysis rate and a few small steps around it after resampling; spread by
// the resampler as NaN, it silenced hundreds.
TEST_F(SoundFileTest, ANanOrAnInfinityTouchesOnlyItsOwnPlace)
{
    const struct {
        int rate;
        float bad;
        int worst;       // the 8-bit sample at its place, at the analysis rate
    } cases[] = {{kRate, std::numeric_limits<float>::quiet_NaN(), 128},
                 {kRate, std::numeric_limits<float>::infinity(), 255},
                 {kRate, -std::numeric_limits<float>::infinity(), 1}, // -1: the capture's lowest step
                 {44100, std::numeric_limits<float>::quiet_NaN(), -1},
                 {48000, -std::numeric_limits<float>::infinity(), -1}};
    for (const auto& c : cases) {
        std::vector<float> samples(c.rate, 0.5f);
        samples[static_cast<std::size_t>(c.rate / 2)] = c.bad;
        const auto file = dir_ / "damaged.wav";
        WriteSound(file, SF_FORMAT_WAV | SF_FORMAT_FLOAT, c.rate, 1, samples);
        SoundReader reader;
        ASSERT_TRUE(reader.Open(file, kRate)) << reader.Error();
        std::vector<std::uint8_t> read(kRate + 100);
        read.resize(reader.Read(read.data(), read.size()));
        ASSERT_NEAR(static_cast<double>(read.size()), kRate, 2.0) << c.rate;
        // Past the resampler's start, away from the ends: everything but the
        // damaged place is the level, 192.
        int changed = 0, silent = 0;
        for (std::size_t i = 1000; i + 1000 < read.size(); ++i) {
            changed += std::abs(read[i] - 192) > 8;
            silent += read[i] == 128;
        }
        if (c.worst >= 0) {
            EXPECT_EQ(read[kRate / 2], c.worst) << c.rate << " " << c.bad;
            EXPECT_EQ(changed, 1) << c.rate << " " << c.bad;
        } else {
            EXPECT_LE(changed, 4) << c.rate << " " << c.bad;
            EXPECT_EQ(silent, 0) << c.rate << " " << c.bad;
        }
        EXPECT_EQ(reader.Error(), "");
    }
}

// The full-precision read gives the file's own samples at the analysis rate
// (a tone 50 dB under full scale, far below one 8-bit step), and the 8-bit
// read is EightBitSample of the same values, resampled or not, in any mix of
// the two reads.
TEST_F(SoundFileTest, FullPrecisionSamplesAreTheFilesAndEightBitsAreMadeFromThem)
{
    const auto quiet = Tone(440.0, kRate, 1, 1.0, std::pow(10.0, -50.0 / 20.0));
    for (const int rate : {kRate, 44100}) {
        const auto file = dir_ / "quiet.wav";
        WriteSound(file, SF_FORMAT_WAV | SF_FORMAT_FLOAT, rate, 1, rate == kRate ? quiet : Tone(440.0, rate, 1, 1.0, 0.3));
        SoundReader full, eight;
        ASSERT_TRUE(full.Open(file, kRate));
        ASSERT_TRUE(eight.Open(file, kRate));
        std::vector<float> f(kRate + 100);
        f.resize(full.Read(f.data(), f.size()));
        ASSERT_NEAR(static_cast<double>(f.size()), kRate, 2.0);
        if (rate == kRate) {
            EXPECT_EQ(f, std::vector<float>(quiet.begin(), quiet.end()));
        }
        // Alternately 8-bit and full blocks of odd sizes from the second reader.
        std::size_t at = 0;
        for (int k = 0; at < f.size(); ++k) {
            const std::size_t n = std::min<std::size_t>(f.size() - at, 777);
            if (k % 2 == 0) {
                std::vector<std::uint8_t> b(n);
                ASSERT_EQ(eight.Read(b.data(), n), n);
                for (std::size_t i = 0; i < n; ++i)
                    ASSERT_EQ(b[i], EightBitSample(f[at + i])) << rate << " at " << at + i;
            } else {
                std::vector<float> g(n);
                ASSERT_EQ(eight.Read(g.data(), n), n);
                for (std::size_t i = 0; i < n; ++i)
                    ASSERT_EQ(g[i], f[at + i]) << rate << " at " << at + i;
            }
            at += n;
        }
    }
}

// The file's capture hands each window in full precision with its 8-bit
// samples, and its stream is every sample of the windows, in order, with a
// gap only where a window was handed before the stream had been read.
TEST_F(SoundFileTest, TheFilesCaptureHandsBothPrecisionsAndAStreamWithoutABreak)
{
    const auto file = dir_ / "tone.wav";
    WriteSound(file, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1, Tone(330.0, 44100, 1, 0.5, 0.01));
    SoundReader direct;
    ASSERT_TRUE(direct.Open(file, kRate));
    std::vector<float> expected(kRate);
    expected.resize(direct.Read(expected.data(), expected.size()));

    constexpr int kSize = 1024;
    SoundReader reader;
    ASSERT_TRUE(reader.Open(file, kRate));
    FileCapture capture(reader);
    ASSERT_TRUE(capture.StartCapture(kRate, kSize));
    std::vector<float> stream;
    std::array<std::uint8_t, kSize> samples{};
    std::array<float, kSize> full{};
    std::array<float, 300> piece{};
    std::size_t windows = 0;
    bool gap = true;
    for (; capture.BufferDone(); ++windows) {
        capture.NextFullBuffer(samples.data(), full.data(), kSize);
        for (int i = 0; i < kSize; ++i) {
            ASSERT_EQ(full[i], expected[windows * kSize + i]) << windows << " " << i;
            ASSERT_EQ(samples[i], EightBitSample(full[i])) << windows << " " << i;
        }
        // Read in pieces smaller than a window, the last one short.
        for (std::size_t got; (got = capture.ReadStream(piece.data(), piece.size(), gap)) > 0;) {
            EXPECT_FALSE(gap);
            stream.insert(stream.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got));
        }
    }
    EXPECT_EQ(windows, expected.size() / kSize);
    EXPECT_EQ(stream, std::vector<float>(expected.begin(), expected.begin() + windows * kSize));

    // A window handed while the last one's stream was unread: told once.
    ASSERT_TRUE(reader.Open(file, kRate));
    ASSERT_TRUE(capture.StartCapture(kRate, kSize));
    capture.NextBuffer(samples.data());
    capture.NextBuffer(samples.data());
    EXPECT_EQ(capture.ReadStream(piece.data(), piece.size(), gap), piece.size());
    EXPECT_TRUE(gap);
    EXPECT_EQ(piece[0], expected[kSize]);
    EXPECT_EQ(capture.ReadStream(piece.data(), piece.size(), gap), piece.size());
    EXPECT_FALSE(gap);
}

} // namespace
} // namespace tonalux::test
