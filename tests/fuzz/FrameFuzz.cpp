// The frame path on arbitrary samples and panel settings: any positions within
// the bars' ranges (bands upside down or reaching the sampling rate
// included), any correction text, any colour mode, either reading. Every frame must give a
// finite, non-negative estimate and a readout of whole hertz, and touch nothing
// outside its stores (the sanitizers watch that).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "control/AnalysisController.h"

namespace {

using namespace tonalux;

struct FuzzSource : Capture {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    int window = 0;
    bool StartCapture(int, int n) override
    {
        window = n;
        return true;
    }
    bool BufferDone() const override { return true; }
    void NextBuffer(std::uint8_t* samples) override
    {
        for (int i = 0; i < window; ++i)
            samples[i] = size ? data[i % size] : 128;
    }
    void StopCapture() override {}
};

struct Sink : Trace, FrequencyReadout, SpectrumWriter, NoteDisplay, PanelStateView, FrameTimer, Messages, Clock {
    void ClearTrace() override {}
    void PlotPoint(int i, int n, std::uint8_t) override
    {
        if (i < 0 || i >= n)
            std::abort();
    }
    void ShowFrequency(const std::string& text) override
    {
        // Whole hertz and " Hz"; a correction near the largest double can
        // make that a long number, never anything else.
        if (text.size() < 4 || text.size() > 320 || text.compare(text.size() - 3, 3, " Hz") != 0)
            std::abort();
        for (std::size_t k = 0; k + 3 < text.size(); ++k)
            if (text[k] < '0' || text[k] > '9')
                std::abort();
    }
    void WriteSpectrum(int, int n, const double* magnitude) override
    {
        for (int i = 0; i < n; ++i)
            if (!(magnitude[i] >= 0.0))
                std::abort();
    }
    void ShowNote(double f) override
    {
        if (!std::isfinite(f) || f < 0.0)
            std::abort();
    }
    void ShowAnalysisState(AnalysisState) override {}
    void StartTimer(int) override {}
    void StopTimer() override {}
    void ShowMessage(const std::string&) override {}
    double NowMs() const override { return 0.0; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static PanelSettings panel;
    static FuzzSource source;
    static Sink sink;
    // One controller for the whole run, as in the program: the stores keep
    // what earlier inputs left in them.
    static AnalysisController controller({panel, source, sink, sink, sink, sink, sink, sink, sink, sink});

    std::size_t at = 0;
    const auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    for (int bar = 0; bar < kBarCount; ++bar) {
        const BarRange range = kBarRanges[bar];
        panel.Position(static_cast<Bar>(bar)) = static_cast<std::int16_t>(range.min + next() % (range.max - range.min + 1));
    }
    const std::uint8_t modes = next();
    panel.ColourMode = modes & 1;
    panel.Fundamental = modes & 2;
    const std::size_t correctionLength = next() % 24;
    panel.CorrectionText.clear();
    for (std::size_t k = 0; k < correctionLength; ++k)
        panel.CorrectionText += static_cast<char>(next());
    source.data = data + at;
    source.size = size - at;

    controller.Analyse();
    controller.Save();
    for (int frame = 0; frame < 3; ++frame)
        controller.OnTick();
    controller.Stop();
    return 0;
}
