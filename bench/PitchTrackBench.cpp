// The dense pitch track's rate and cost, and the held notes', at every rate:
//
//   build/bench/tonalux_pitch_track_bench
//
// Each case feeds one second of a sung note (harmonics, vibrato, a little
// noise) at the default band; `points_per_s` is the track's points per second
// of sound, and the processor time per iteration is what one second of sound
// costs (so 10 ms is 1 % of a core).

#include <benchmark/benchmark.h>

#include <vector>

#include "pitchtrack/DenseTrack.h"
#include "pitchtrack/FileNotes.h"
#include "pitchtrack/HeldNotes.h"
#include "tests/pitchtrack/GeneratedNotes.h"

namespace {

using namespace tonalux;

struct Count : PointSink {
    long points = 0;
    void Point(const PitchPoint&) override { ++points; }
};

struct Segment : PointSink, HeldNoteSink {
    HeldNoteSegmenter segmenter;
    long notes = 0;
    void Point(const PitchPoint& p) override { segmenter.Add(p, *this); }
    void Note(const HeldNote&) override { ++notes; }
};

void DenseTrackSecond(benchmark::State& state)
{
    const int rate = static_cast<int>(state.range(0));
    const bool spectrum = state.range(1) != 0;
    const auto sound = generated::Sing(rate, 1.0, generated::Held(45, 0.0, 5.5, 30.0));
    DenseTrack track;
    track.Start(rate, LowestNoteOfBand(32.0, Tuning{}), 32.0, 8192.0);
    track.SetSpectrum(spectrum);
    Count count;
    for (auto _ : state) {
        for (std::size_t at = 0; at < sound.size(); at += 1024)
            track.Feed(sound.data() + at, std::min<std::size_t>(1024, sound.size() - at), false, count);
    }
    state.counters["points_per_s"] = static_cast<double>(count.points) / static_cast<double>(state.iterations());
    state.counters["window"] = track.Window();
}
BENCHMARK(DenseTrackSecond)
    ->ArgsProduct({{4096, 8192, 16384, 32768}, {0, 1}})
    ->ArgNames({"rate", "spectrum"})
    ->Unit(benchmark::kMillisecond);

void HeldNotesSecond(benchmark::State& state)
{
    const int rate = 32768;
    DenseTrack track;
    track.Start(rate, LowestNoteOfBand(32.0, Tuning{}), 32.0, 8192.0);
    std::vector<PitchPoint> points;
    struct Keep : PointSink {
        std::vector<PitchPoint>* points;
        void Point(const PitchPoint& p) override { points->push_back(p); }
    } keep;
    keep.points = &points;
    const auto sound = generated::Sing(rate, 1.0, generated::Held(45, 0.0, 5.5, 30.0));
    track.Feed(sound.data(), sound.size(), false, keep);
    Segment segment;
    segment.segmenter.Start(track.PointRate(), Tuning{}, track.Window() / 2.0 / rate);
    for (auto _ : state)
        for (const PitchPoint& p : points)
            segment.Point(p);
    benchmark::DoNotOptimize(segment.notes);
}
BENCHMARK(HeldNotesSecond)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
