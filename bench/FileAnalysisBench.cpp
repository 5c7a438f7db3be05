// The file analysis's speed and memory, measured:
//
//   build/bench/tonalux_file_bench [work directory, default /tmp]
//
// Makes a 10-minute file from the rendered notes (each note in turn, again
// and again, as 16-bit stereo at 44.1 kHz, by sox), analyses it at the default
// settings in both readings (three runs each, the median kept) and reports
// the real-time factor (seconds of sound per second of processor time, on
// one core) and the shares of decoding (libsndfile), resampling (libsoxr) and
// the rest (mixing down, 8-bit samples, the frame cycle, the note mapping and
// the table's rows). In the same run, on the same file, `aubiopitch -p yin`
// of Debian's aubio-tools, at its defaults and at Tonalux's windows, as an
// anchor (one run each). Then the built program analyses a 1-hour file made the same way,
// with and without the picture, and its peak resident size is reported.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ChildProcess.h"
#include "files/FileAnalysis.h"
#include "tests/data/PitchCases.h"

namespace {

using namespace tonalux;
using namespace tonalux::bench;

constexpr double kTenMinutes = 600.0;

struct Split {
    double total = 0.0;
    double decode = 0.0;
    double resample = 0.0;
};

// Rows formatted as the table's, into one reused string.
struct TableRows : TrackSink {
    std::string text;
    long rows = 0;
    void Row(const TrackRow& row) override
    {
        if (text.size() > 60000)
            text.clear();
        AppendTableRow(text, "notes.wav", row);
        ++rows;
    }
};

Split AnalyseOnce(const std::filesystem::path& file, bool fundamental)
{
    PanelSettings panel;
    panel.Fundamental = fundamental;
    FileAnalyser analyser(panel);
    analyser.SetTiming(true);
    TableRows rows;
    const double start = ThreadSeconds();
    const std::string error = analyser.Analyse(file, rows);
    Split split;
    split.total = ThreadSeconds() - start;
    split.decode = analyser.Reader().DecodeSeconds();
    split.resample = analyser.Reader().ResampleSeconds();
    if (!error.empty() || rows.rows < 4000) {
        std::fprintf(stderr, "analysis failed: %s (%ld rows)\n", error.c_str(), rows.rows);
        std::exit(1);
    }
    return split;
}

Split Median(std::vector<Split> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Split& a, const Split& b) { return a.total < b.total; });
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    const std::filesystem::path work = std::filesystem::path(argc > 1 ? argv[1] : "/tmp") / "tonalux-file-bench";
    std::filesystem::create_directories(work);
    const auto notes = cases::LoadNotes(TONALUX_NOTES_DIR);
    if (notes.empty()) {
        std::fprintf(stderr, "no notes in %s\n", TONALUX_NOTES_DIR);
        return 1;
    }
    {
        std::ofstream raw(work / "notes.raw", std::ios::binary);
        const std::size_t wanted = static_cast<std::size_t>(kTenMinutes) * cases::kNoteRate;
        for (std::size_t written = 0; written < wanted;)
            for (const auto& note : notes) {
                const std::size_t take = std::min(note.samples.size(), wanted - written);
                raw.write(reinterpret_cast<const char*>(note.samples.data()), static_cast<std::streamsize>(take));
                written += take;
                if (written == wanted)
                    break;
            }
    }
    const auto ten = work / "notes-10min.wav";
    const auto hour = work / "notes-60min.wav";
    Shell("sox -D -t raw -r 32768 -e unsigned-integer -b 8 -c 1 '" + (work / "notes.raw").string()
          + "' -r 44100 -b 16 -c 2 '" + ten.string() + "'");
    std::filesystem::remove(work / "notes.raw");

    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each row as it is measured
    std::printf("Ten minutes of the rendered notes, 16-bit stereo at 44.1 kHz (%s), default settings, "
                "processor time on one core (median of 3 runs):\n\n",
                ten.c_str());
    std::printf("| analysis | processor time | real-time factor | decoding | resampling | analysis |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    for (const bool fundamental : {false, true}) {
        std::vector<Split> runs;
        for (int run = 0; run < 3; ++run)
            runs.push_back(AnalyseOnce(ten, fundamental));
        const Split m = Median(runs);
        const double rest = m.total - m.decode - m.resample;
        std::printf("| tonalux --analyse, %s | %.2f s | %.0f | %.0f %% | %.0f %% | %.0f %% |\n",
                    fundamental ? "fundamental" : "strongest peak", m.total, kTenMinutes / m.total,
                    100.0 * m.decode / m.total, 100.0 * m.resample / m.total, 100.0 * rest / m.total);
    }
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } anchors[] = {
        {"aubiopitch -p yin (its defaults: 44.1 kHz, 2048-sample buffer, hop 256)",
         {"aubiopitch", "-p", "yin", "-i", ten.string()}},
        {"aubiopitch -p yin -r 32768 -B 4096 -H 4096 (Tonalux's windows)",
         {"aubiopitch", "-p", "yin", "-r", "32768", "-B", "4096", "-H", "4096", "-i", ten.string()}},
    };
    for (const auto& anchor : anchors) {
        // One run each: the anchor's own cost is far above the variations.
        const ChildCost cost = RunChild(anchor.arguments);
        if (cost.status != 0) {
            std::fprintf(stderr, "%s failed\n", anchor.name);
            return 1;
        }
        const double s = cost.seconds;
        std::printf("| %s | %.2f s | %.0f | | | |\n", anchor.name, s, kTenMinutes / s);
        std::printf("|   its time per second of sound | %.2f ms | | | | |\n", 1000.0 * s / kTenMinutes);
    }

    Shell("sox '" + ten.string() + "' '" + hour.string() + "' repeat 5");
    std::printf("\nOne hour of the same (%s, %.0f MB), the built program, peak resident size:\n\n", hour.c_str(),
                static_cast<double>(std::filesystem::file_size(hour)) / 1e6);
    std::printf("| command | processor time | real-time factor | peak resident size |\n|---|---:|---:|---:|\n");
    const std::string program = TONALUX_PROGRAM;
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } runs[] = {
        {"tonalux --analyse --reading=fundamental", {program, "--analyse", "--reading=fundamental", hour.string()}},
        {"tonalux --analyse --reading=peak", {program, "--analyse", "--reading=peak", hour.string()}},
        {"tonalux --analyse --reading=fundamental --plot=track.png",
         {program, "--analyse", "--reading=fundamental", "--plot=" + (work / "track.png").string(), hour.string()}},
    };
    for (const auto& run : runs) {
        const ChildCost cost = RunChild(run.arguments);
        if (cost.status != 0) {
            std::fprintf(stderr, "%s failed\n", run.name);
            return 1;
        }
        std::printf("| %s | %.1f s | %.0f | %.1f MB |\n", run.name, cost.seconds, 3600.0 / cost.seconds,
                    static_cast<double>(cost.maxResidentKb) / 1024.0);
    }
    std::filesystem::remove(hour);
    std::filesystem::remove(ten);
    return 0;
}
