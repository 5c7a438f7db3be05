// How well each reading names the notes of the rendered instruments and how
// closely it tunes synthetic tones, at the default settings, and how the
// fundamental reads tones at every rate and window the panel offers:
//
//   build/bench/tonalux_pitch_table [tests/data/notes]
//
// A note is analysed as a live run would: its one second in consecutive
// windows of 4096 points, each through the transform and the estimate, the
// history kept from window to window. The note counted is the one shown for
// the window at 0.25 s; "frames" is the share of windows 2 to 8 that show it.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "notes/NoteTables.h"
#include "tests/data/PitchCases.h"

namespace {

using namespace tonalux;
using namespace tonalux::cases;

// Counts for one instrument, or for all of them together. Each note adds one to notes and at most
// one to kinds, from the window at a quarter of a second, whereas frames and framesRight grow with
// every window after a note's first. The two percentages printed therefore have different bases:
// notes for one, windows for the other. The index into kinds is the Reading value cast to int, and
// row prints the four in that order, so the enum's order must match the column titles.
struct Tally {
    int notes = 0;
    std::array<int, 4> kinds{};
    int frames = 0;
    int framesRight = 0;
};

void NoteTable(const std::vector<NoteFile>& notes, bool fundamental)
{
    PanelSettings panel;
    panel.Fundamental = fundamental;
    const int n = panel.WindowSize();
    std::map<std::string, Tally> tallies;
    Tally all;
    for (const NoteFile& note : notes) {
        // A new reader for each note keeps the history of one note from colouring the next.
        FrameReader reader;
        Tally& t = tallies[note.instrument];
        // The integer division drops a last partial window, so Read never runs past the samples.
        const int windows = static_cast<int>(note.samples.size()) / n;
        for (int w = 0; w < windows; ++w) {
            const int shown = NoteNumberOf(reader.Read(note.samples.data() + w * n, n, kNoteRate, panel));
            const Reading kind = Classify(note.Note(), shown);
            // Matches only if a window starts exactly on the quarter second, so n must divide
            // kNoteRate / 4. At 32768 Hz with 4096 points, 32768 / 4 = 8192 gives w = 2. If no
            // window matched, the note would still count in notes but under no kind.
            if (w * n == kNoteRate / 4) {
                ++t.kinds[static_cast<int>(kind)];
                ++all.kinds[static_cast<int>(kind)];
            }
            // The first window is left out because the reader has no earlier window to draw on
            // there.
            if (w >= 1) {
                ++t.frames;
                ++all.frames;
                t.framesRight += kind == Reading::Right;
                all.framesRight += kind == Reading::Right;
            }
        }
        ++t.notes;
        ++all.notes;
    }
    std::printf("\n%s reading\n\n", fundamental ? "Fundamental" : "Strongest-peak");
    std::printf("| instrument | notes | right | octave off | other harmonic | other | frames right |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
    // Dividing by t.notes is sound because a tally is created along with its first note and main
    // stops on an empty list. frames can be zero when notes hold fewer than two windows, hence the
    // max.
    const auto row = [](const std::string& name, const Tally& t) {
        std::printf("| %s | %d | %d (%.0f%%) | %d | %d | %d | %.0f%% |\n", name.c_str(), t.notes, t.kinds[0],
                    100.0 * t.kinds[0] / t.notes, t.kinds[1], t.kinds[2], t.kinds[3],
                    100.0 * t.framesRight / std::max(1, t.frames));
    };
    for (const auto& [name, t] : tallies)
        row(name, t);
    row("all", all);
}

void ToneTable()
{
    struct Family {
        const char* name;
        double fundamental;
        int harmonics;
    };
    const Family families[] = {
        {"pure tone", 1.0, 1}, {"8 harmonics, 1/k", 1.0, 8}, {"weak fundamental (0.1)", 0.1, 8},
        {"missing fundamental", 0.0, 8}};
    const double detunes[] = {-45.0, -29.0, -11.0, 0.0, 13.0, 37.0};
    std::printf("\nSynthetic tones, 65 Hz to 2 kHz in semitones, each detuned by one of -45, -29, -11, 0, +13, +37 "
                "cents: absolute error in cents of the second window's estimate\n\n");
    std::printf("| tone | reading | tones | median | 95th percentile | largest |\n|---|---|---:|---:|---:|---:|\n");
    for (bool fundamental : {false, true}) {
        PanelSettings panel;
        panel.Fundamental = fundamental;
        const int n = panel.WindowSize();
        std::vector<double> everything;
        for (const Family& family : families) {
            std::vector<double> errors;
            // The seed restarts for each family and reading, so the same note gets the same seed
            // in all of them and the rows compare like with like.
            unsigned seed = 1;
            for (int note = 0; note < 84; ++note) {
                // Note 45 is 440 Hz. The limits keep notes 12 (65.4 Hz) to 71 (1975.5 Hz), 60
                // tones per family; they test the pitch before detuning, so the lowest tone
                // actually sounds at about 63.7 Hz.
                const double base = 440.0 * std::pow(2.0, (note - 45) / 12.0);
                if (base < 65.0 || base > 2000.0)
                    continue;
                // As 6 divides 12, notes an octave apart get the same detuning.
                const double f = base * std::pow(2.0, detunes[note % 6] / 1200.0);
                const auto tone = HarmonicTone(f, kNoteRate, 2 * n, family.fundamental, family.harmonics, seed++);
                FrameReader reader;
                // This result is dropped: the call only gives the reader the history that a
                // running analysis would have by its second window.
                reader.Read(tone.data(), n, kNoteRate, panel);
                const double got = reader.Read(tone.data() + n, n, kNoteRate, panel);
                // An estimate that is not positive has no logarithm, so it counts as an error of a
                // whole octave, 1200 cents.
                const double cents = got > 0.0 ? std::abs(1200.0 * std::log2(got / f)) : 1200.0;
                errors.push_back(cents);
                everything.push_back(cents);
            }
            std::printf("| %s | %s | %zu | %.2f | %.2f | %.1f |\n", family.name,
                        fundamental ? "fundamental" : "strongest peak", errors.size(), Percentile(errors, 0.5),
                        Percentile(errors, 0.95), Percentile(errors, 1.0));
        }
        std::printf("| all | %s | %zu | %.2f | %.2f | %.1f |\n", fundamental ? "fundamental" : "strongest peak",
                    everything.size(), Percentile(everything, 0.5), Percentile(everything, 0.95),
                    Percentile(everything, 1.0));
    }
}

void RateTable()
{
    std::printf("\nFundamental reading at every rate and window, on tones a semitone apart from the lowest the window "
                "holds (and at least 65 Hz) to a quarter of the rate or 4200 Hz, each detuned by one of -45, -29, "
                "-11, 0, +13, +37, -3, +23 cents, 8-bit: notes named wrong, and absolute error in cents of one "
                "window's estimate\n\n");
    std::printf("| rate | window | tones | 8 harmonics, 1/k: wrong | median | 95th percentile | largest "
                "| pure tone: wrong | median | 95th percentile | largest |\n");
    std::printf("|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (int rate = 4096; rate <= 32768; rate *= 2)
        for (int n = 256; n <= 4096; n *= 2) {
            const PanelSettings panel = FundamentalPanel(rate, n);
            const auto tones = RateTones(rate, n);
            // front and back need at least one tone for every rate and window. The row stays open
            // here; the loop below adds four cells per kind of tone.
            std::printf("| %d | %d | %zu, %.0f to %.0f Hz", rate, n, tones.size(), tones.front().f, tones.back().f);
            // The order 8, then 1 must follow the column titles.
            for (const int harmonics : {8, 1}) {
                std::vector<double> errors;
                int wrong = 0;
                unsigned seed = 1;
                for (const RateTone& t : tones) {
                    const auto tone = HarmonicTone(t.f, rate, n, 1.0, harmonics, seed++);
                    // One window into a new reader, so these figures show the estimate without any
                    // history, unlike ToneTable.
                    FrameReader reader;
                    const double got = reader.Read(tone.data(), n, rate, panel);
                    // The detunings stay within 50 cents, so the nearest note is still the one the
                    // tone was made from.
                    wrong += NoteNumberOf(got) != t.note;
                    errors.push_back(got > 0.0 ? std::abs(1200.0 * std::log2(got / t.f)) : 1200.0);
                }
                std::printf(" | %d | %.2f | %.2f | %.1f", wrong, Percentile(errors, 0.5), Percentile(errors, 0.95),
                            Percentile(errors, 1.0));
            }
            std::printf(" |\n");
        }
}

void NoiseTable()
{
    struct Sound {
        const char* name;
        double level;
        int smooth;
    };
    const Sound sounds[] = {{"silence", 0.0, 0},          {"white noise, 30 steps", 30.0, 0},
                            {"white noise, 2 steps", 2.0, 0}, {"low noise (8 averages), 30 steps", 30.0, 8},
                            {"low noise (32 averages), 30 steps", 30.0, 32}};
    std::printf("\nNoise and silence after a held LA 3 (440 Hz): notes shown over 40 windows\n\n");
    std::printf("| sound | reading | different notes shown | changes of note |\n|---|---|---:|---:|\n");
    for (const Sound& sound : sounds)
        for (bool fundamental : {false, true}) {
            PanelSettings panel;
            panel.Fundamental = fundamental;
            const int n = panel.WindowSize();
            FrameReader reader;
            const auto tone = HarmonicTone(440.0, kNoteRate, n, 1.0, 6, 7);
            // Leaves the reader holding a note before the noise begins, so the table shows whether
            // that note stays or wanders.
            reader.Read(tone.data(), n, kNoteRate, panel);
            const auto noise = Noise(40 * n, sound.level, sound.smooth, 11);
            std::set<int> shown;
            // -2 marks that no window has been read yet, so the first one is not counted as a
            // change and 40 windows give at most 39. Notes 45, 45, 47, 45 would count as two
            // different notes and two changes.
            int changes = 0, last = -2;
            for (int w = 0; w < 40; ++w) {
                const int note = NoteNumberOf(reader.Read(noise.data() + w * n, n, kNoteRate, panel));
                shown.insert(note);
                changes += last != -2 && note != last;
                last = note;
            }
            std::printf("| %s | %s | %zu | %d |\n", sound.name, fundamental ? "fundamental" : "strongest peak",
                        shown.size(), changes);
        }
}

} // namespace

int main(int argc, char* argv[])
{
    const std::filesystem::path dir = argc > 1 ? argv[1] : TONALUX_NOTES_DIR;
    const auto notes = LoadNotes(dir);
    // Stops before any table, including those that need no note files, and spares NoteTable a
    // division by zero in its last row.
    if (notes.empty()) {
        std::fprintf(stderr, "no notes in %s\n", dir.c_str());
        return 1;
    }
    NoteTable(notes, false);
    NoteTable(notes, true);
    ToneTable();
    RateTable();
    NoiseTable();
    return 0;
}
