// What the pitch curve window costs the user-interface thread per second of
// a held, sung note at the default settings, without a sound device: the
// real window, drawn offscreen, runs its analysis on a source that hands its
// stream over in pieces of `piece` ms, paced by the clock as a device would,
// and tells the window of each as the capture does. The window closed, the
// curve open and the curve with its spectrogram, in turns; the CPU time per
// iteration (one second of sound) in ms is the process's share of one core
// in tenths of a percent. What the capture's own thread and the wakeups
// between threads cost is not in it (bench/LiveLoad.cpp measures those).
//
//   build/bench/tonalux_curve_draw_bench --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "control/SyntheticTone.h"
#include "pitchtrack/DenseTrack.h"
#include "pitchtrack/FileNotes.h"
#include "pitchtrack/HeldNotes.h"
#include "tests/pitchtrack/GeneratedNotes.h"
#include "control/SettingsPanel.h"
#include "window/Form1.h"
#include "window/PitchHistoryWindow.h"

namespace {

using namespace tonalux;

struct NoMessages : Messages {
    void ShowMessage(const std::string&) override {}
};

// The design's windows from the synthetic tone; the stream from a sung note,
// as much of it as has been let go.
class PacedSinging : public SyntheticTone {
public:
    void SetSound(std::vector<float> sound) { sound_ = std::move(sound); }
    void Release(std::size_t count)
    {
        released_ += count;
        if (BufferDone())
            NotifyBufferDone();
        if (Followed())
            NotifyStreamCame();
    }
    // A window each time a window's worth has been let go, as from a device.
    bool BufferDone() const override
    {
        return IsOpen() && released_ >= (static_cast<std::size_t>(windows_) + 1) * static_cast<std::size_t>(BufferSize());
    }
    void NextBuffer(std::uint8_t* samples) override
    {
        SyntheticTone::NextBuffer(samples);
        ++windows_;
    }
    std::size_t ReadStream(float* out, std::size_t max, bool& gap) override
    {
        gap = false;
        std::size_t given = 0;
        while (given < max && read_ < released_) {
            out[given++] = sound_[read_ % sound_.size()];
            ++read_;
        }
        return given;
    }

private:
    std::vector<float> sound_;
    std::size_t released_ = 0;
    std::size_t read_ = 0;
    long windows_ = 0;
};

enum Shown { kClosed, kCurve, kSpectrogram };

struct Fixture {
    PacedSinging source;
    NoMessages messages;
    QTemporaryDir files;
    Form1 form{source, messages, files.path().toStdString()};

    explicit Fixture(Shown shown)
    {
        // LA 3 sung with a vibrato of 5.5 Hz and 30 c, for ten seconds, again and again.
        source.SetSound(generated::Sing(form.Settings().SampleRate(), 10.0, generated::Held(45, 5.0, 5.5, 30.0)));
        form.show();
        if (shown != kClosed) {
            form.HistoryButton()->click();
            form.History().SetSpectrum(shown == kSpectrogram);
        }
        form.Panel().AnalyseButton()->click();
        Run(500);
    }
    static void Run(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

// The curve open, after ten seconds of the sung note.
Fixture& Shared()
{
    static Fixture* const fixture = [] {
        auto* made = new Fixture(kCurve);
        const int rate = made->form.Settings().SampleRate();
        for (int i = 0; i < 10 * 32; ++i) {
            made->source.Release(static_cast<std::size_t>(rate / 32));
            Fixture::Run(31);
        }
        return made;
    }();
    return *fixture;
}

void CurveWindowSecond(benchmark::State& state)
{
    const auto shown = static_cast<Shown>(state.range(1));
    Fixture fixture(shown);
    const int rate = fixture.form.Settings().SampleRate();
    const auto ms = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int spent = 0; spent < 1000; spent += ms) {
            fixture.source.Release(static_cast<std::size_t>(rate) * static_cast<std::size_t>(ms) / 1000);
            Fixture::Run(ms);
        }
    }
}
BENCHMARK(CurveWindowSecond)
    ->ArgsProduct({{20, 31}, {kClosed, kCurve, kSpectrogram}})
    ->ArgNames({"piece_ms", "shown"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(3);

// One strip of the live curve drawn anew, as each new point is: the curve
// window full of a sung note, range(0) pixels wide at its right edge.
void CurveStrip(benchmark::State& state)
{
    Fixture& fixture = Shared();
    QWidget* area = fixture.form.History().findChild<QWidget*>("HistoryCurve");
    const QRect strip(area->width() - 2 - static_cast<int>(state.range(0)), 0, static_cast<int>(state.range(0)),
                      area->height());
    for (auto _ : state)
        area->repaint(strip);
}
BENCHMARK(CurveStrip)->Arg(9)->Arg(40)->Unit(benchmark::kMicrosecond);

// The same sound through the dense track alone.
void TrackSecond(benchmark::State& state)
{
    NoMessages messages;
    const PanelSettings settings;
    const int rate = settings.SampleRate();
    const auto sound = generated::Sing(rate, 10.0, generated::Held(45, 5.0, 5.5, 30.0));
    DenseTrack track;
    HeldNoteSegmenter segmenter;
    StartPitchTrack(settings, Tuning{}, track, segmenter);
    struct : PointSink {
        void Point(const PitchPoint& point) override { voiced += point.Voiced(); }
        long voiced = 0;
    } sink;
    std::size_t at = 0;
    for (auto _ : state) {
        if (at + static_cast<std::size_t>(rate) > sound.size())
            at = 0;
        track.Feed(sound.data() + at, static_cast<std::size_t>(rate), false, sink);
        at += static_cast<std::size_t>(rate);
    }
    benchmark::DoNotOptimize(sink.voiced);
}
BENCHMARK(TrackSecond)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
