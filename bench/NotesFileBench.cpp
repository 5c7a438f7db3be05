// The held notes of files, measured:
//
//   build/bench/tonalux_notes_file_bench [work directory, default /tmp]
//
// Makes a 10-minute file of the rendered notes (each note in turn, again and
// again, 16-bit stereo at 44.1 kHz, by sox), reads its held notes at the
// default settings (three runs, the median kept) and reports the real-time
// factor on one core (seconds of sound per second of processor time) and how
// many notes were found. Then the built program's `--analyse --notes` on a
// 1-hour file made the same way, with and without the picture: processor
// time and peak resident size.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ChildProcess.h"
#include "pitchtrack/FileNotes.h"
#include "tests/data/PitchCases.h"

namespace {

using namespace tonalux;
using namespace tonalux::bench;

constexpr double kTenMinutes = 600.0;

// Rows formatted as the table's, into one reused string.
struct Rows : HeldNoteSink {
    std::string text;
    long rows = 0;
    void Note(const HeldNote& note) override
    {
        if (text.size() > 60000)
            text.clear();
        AppendHeldNoteRow(text, "notes.wav", note, Tuning{});
        ++rows;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    const std::filesystem::path work = std::filesystem::path(argc > 1 ? argv[1] : "/tmp") / "tonalux-notes-bench";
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

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    PanelSettings panel;
    FileNotesAnalyser analyser(panel);
    std::vector<double> times;
    long found = 0;
    for (int run = 0; run < 3; ++run) {
        Rows rows;
        const double start = ThreadSeconds();
        const std::string error = analyser.Analyse(ten, rows);
        times.push_back(ThreadSeconds() - start);
        if (!error.empty()) {
            std::fprintf(stderr, "analysis failed: %s\n", error.c_str());
            return 1;
        }
        found = rows.rows;
    }
    std::sort(times.begin(), times.end());
    std::printf("Ten minutes of the rendered notes (%zu files of 1 s, in turn), 16-bit stereo at 44.1 kHz, "
                "default settings, one core, median of 3:\n\n",
                notes.size());
    std::printf("| analysis | processor time | real-time factor | held notes |\n|---|---:|---:|---:|\n");
    std::printf("| held notes (--analyse --notes) | %.2f s | %.0f | %ld |\n", times[1], kTenMinutes / times[1], found);

    Shell("sox '" + ten.string() + "' '" + hour.string() + "' repeat 5");
    std::printf("\nOne hour of the same, the built program:\n\n");
    std::printf("| command | processor time | real-time factor | peak resident size |\n|---|---:|---:|---:|\n");
    const std::string program = TONALUX_PROGRAM;
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } runs[] = {
        {"tonalux --analyse --notes", {program, "--analyse", "--notes", hour.string()}},
        {"tonalux --analyse --notes --plot=notes.png",
         {program, "--analyse", "--notes", "--plot=" + (work / "notes.png").string(), hour.string()}},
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
