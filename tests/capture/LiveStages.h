#pragma once

// The frame cycle's stages for tests that drive the analysis controller with
// real sound: they record what the window would show, and a real Qt timer
// paces the frames.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <string>
#include <vector>

#include "control/AnalysisController.h"
#include "control/FrameStages.h"
#include "control/Messages.h"

namespace tonalux {

// The hertz of a frequency readout ("442" or "441.9").
inline double Hz(const std::string& readout) { return std::stod(readout); }

struct LiveStages : Trace, FrequencyReadout, SpectrumWriter, NoteDisplay, PanelStateView, FrameTimer, Messages, Clock {
    LiveStages() { timer.setTimerType(Qt::PreciseTimer); }

    QTimer timer;
    std::vector<std::string> readouts;
    std::vector<std::string> messages;
    AnalysisState state = AnalysisState::Idle;

    void ClearTrace() override {}
    void PlotPoint(int, int, std::uint8_t) override {}
    void ShowFrequency(const std::string& text) override { readouts.push_back(text); }
    void WriteSpectrum(int, int, const double*) override {}
    void ShowNote(double) override {}
    void ShowAnalysisState(AnalysisState s) override { state = s; }
    void StartTimer(int periodMs) override { timer.start(periodMs); }
    void StopTimer() override { timer.stop(); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    double NowMs() const override
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

// Runs the event loop until `done` or the time is up.
template <typename Done>
bool RunUntil(Done done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// The longest the event loop went without serving a 10 ms timer, from its
// creation on: what a user would feel as the window freezing.
class EventLoopProbe {
public:
    EventLoopProbe()
    {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            worst_ = std::max(worst_, clock_.elapsed() - last_);
            last_ = clock_.elapsed();
        });
        timer_.start(10);
    }
    qint64 WorstGapMs() const { return std::max(worst_, clock_.elapsed() - last_); }

private:
    QElapsedTimer clock_;
    QTimer timer_;
    qint64 last_ = 0;
    qint64 worst_ = 0;
};

} // namespace tonalux
