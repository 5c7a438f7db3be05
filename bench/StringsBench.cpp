// The note stage of a frame, chromatic and following a guitar's strings:
//
//   build/bench/tonalux_strings_bench
//
// Each iteration is one frame's ShowNote on views that draw nothing, for a
// frequency that walks over the guitar's range, so the strings' reading is
// measured beside the note mapping it joins in the same frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string_view>

#include "control/PanelSettings.h"
#include "notes/NotePresenter.h"
#include "notes/NoteViews.h"
#include "tuning/Instruments.h"
#include "tuning/StringDetector.h"

namespace {

using namespace tonalux;

struct QuietViews : NoteViews {
    void SetNoteText(std::string_view text) override { benchmark::DoNotOptimize(text.data()); }
    void SetDeviationText(std::string_view text) override { benchmark::DoNotOptimize(text.data()); }
    void ShowGauge(double cents, Colour) override { benchmark::DoNotOptimize(cents); }
    void HideGauge() override {}
    void ShowString(int number, std::string_view note) override
    {
        benchmark::DoNotOptimize(number);
        benchmark::DoNotOptimize(note.data());
    }
    void ShowNoteHead(int, int, std::string_view) override {}
    void SetNoteHeadColour(Colour) override {}
    void HideNoteHead() override {}
    void RestoreKey(int) override {}
    void RememberKey(int) override {}
    void PaintKey(int, Colour) override {}
    bool FullScreenActive() const override { return false; }
    void SetFullScreenColour(Colour) override {}
};

void ShowNotes(benchmark::State& state, const char* instrument)
{
    PanelSettings panel;
    QuietViews views;
    Tuning tuning;
    NotePresenter notes(panel, views, tuning);
    StringDetector strings;
    strings.SetInstrument(FromPreset(kInstrumentPresets[PresetIndex(instrument).value()]));
    notes.SetStrings(&strings);
    double f = 70.0;
    for (auto _ : state) {
        notes.ShowNote(f);
        f = f < 400.0 ? f * 1.0013 : 70.0;
    }
}
BENCHMARK_CAPTURE(ShowNotes, chromatique, "chromatique");
BENCHMARK_CAPTURE(ShowNotes, guitare, "guitare");
BENCHMARK_CAPTURE(ShowNotes, guitare7, "guitare7");

} // namespace

BENCHMARK_MAIN();
