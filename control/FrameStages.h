#pragma once

#include <cstdint>
#include <string>

#include "common/Complex.h"

namespace tonalux {

// The views and writers a frame drives, supplied by the window and the files.

class Trace {
public:
    virtual ~Trace() = default;
    virtual void ClearTrace() = 0;
    // Sample i of n, value s (0..255): one dot.
    virtual void PlotPoint(int i, int n, std::uint8_t s) = 0;
    // A whole window of n samples: dots 0 .. n-1, as PlotPoint would plot
    // them one by one.
    virtual void PlotTrace(const std::uint8_t* samples, int n)
    {
        for (int i = 0; i < n; ++i)
            PlotPoint(i, n, samples[i]);
    }
};

class FrequencyReadout {
public:
    virtual ~FrequencyReadout() = default;
    virtual void ShowFrequency(const std::string& text) = 0;
};

class SpectrumWriter {
public:
    virtual ~SpectrumWriter() = default;
    // magnitude[0 .. n-1] of a window of n samples at sampleRate.
    virtual void WriteSpectrum(int sampleRate, int n, const double* magnitude) = 0;
};

class NoteDisplay {
public:
    virtual ~NoteDisplay() = default;
    virtual void ShowNote(double f) = 0;
    // The note of f, its deviation read from `steady`, a finer estimate of
    // the same sound. Displays that show no deviation show f's note.
    virtual void ShowReading(double f, double steady)
    {
        static_cast<void>(steady);
        ShowNote(f);
    }
};

enum class AnalysisState { Idle, Running };

// Which panel controls can be used in a state.
struct PanelEnabling {
    bool analyse;
    bool stop;
    bool save;
    bool scrollBars;
    bool correctionEditable;
};

constexpr PanelEnabling EnablingFor(AnalysisState state)
{
    const bool idle = state == AnalysisState::Idle;
    return {idle, !idle, !idle, idle, idle};
}

class PanelStateView {
public:
    virtual ~PanelStateView() = default;
    virtual void ShowAnalysisState(AnalysisState state) = 0;
};

// The periodic timer that paces frames; ticks arrive on the user-interface
// thread through AnalysisController::OnTick.
class FrameTimer {
public:
    virtual ~FrameTimer() = default;
    virtual void StartTimer(int periodMs) = 0;
    virtual void StopTimer() = 0;
};

// Monotonic milliseconds, for the capture watchdog.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double NowMs() const = 0;
};

} // namespace tonalux
