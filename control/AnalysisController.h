#pragma once

#include <array>
#include <cstdint>

#include "analysis/Fourier.h"
#include "control/Capture.h"
#include "control/FrameStages.h"
#include "control/Messages.h"
#include "control/PanelSettings.h"
#include "control/PitchEstimator.h"
#include "control/ReadingSettings.h"

namespace tonalux {

// The reading's added settings at their defaults: no gate, no hold.
inline const ReadingChoices kDefaultReading{};

// Everything a frame and the commands reach, supplied by whoever builds the
// program (the window) or a test.
struct AnalysisParts {
    const PanelSettings& panel;
    Capture& capture;
    FrameTimer& timer;
    PanelStateView& panelView;
    Trace& trace;
    FrequencyReadout& readout;
    SpectrumWriter& writer;
    NoteDisplay& notes;
    Messages& messages;
    const Clock& clock;
    // Read on every frame: the gate and the hold.
    const ReadingChoices& reading = kDefaultReading;
};

// Starts and stops analysis runs and runs the frame cycle: one window of
// sound through the trace, the transform, the pitch estimate, the readout,
// the export and the note display, in that order.
//
// A frame runs when the timer has fallen due and the capture holds a complete
// window; ticks that fall due meanwhile merge into one, and the user-interface
// thread never waits for sound. While a due frame waits for its window the
// timer rests, and the capture's notification runs the frame; so it does
// after a frame whose next window is not there yet, the notification then
// counting as the tick once the refresh period has passed. A capture that delivers nothing for
// kStallMarginMs past the window duration ends the run with a message; a
// capture that is still starting is waited for, and one whose start fails
// ends the run (the capture has told the user why).
class AnalysisController {
public:
    static constexpr double kStallMarginMs = 2000.0;

    explicit AnalysisController(const AnalysisParts& parts);
    ~AnalysisController();

    AnalysisController(const AnalysisController&) = delete;
    AnalysisController& operator=(const AnalysisController&) = delete;

    // Commands.
    void Analyse();
    void Stop();
    void Save();

    // Events.
    void OnTick();       // the frame timer fell due
    void OnBufferDone(); // the capture completed a window
    void OnStartDone(bool started); // a slow start of the capture ended

    AnalysisState State() const { return state_; }
    long FramesRun() const { return framesRun_; }
    int SampleRate() const { return SampleRate_; }
    int WindowSize() const { return WindowSize_; }
    const std::array<std::uint8_t, kMaxWindow>& Samples() const { return Samples_; }
    // The frame's window in full precision (-1 to 1), as the capture
    // recorded it; Samples() is what the design's arithmetic reads.
    const std::array<float, kMaxWindow>& FullSamples() const { return FullSamples_; }
    // The last window's level in dBFS (a full-scale sine is 0), for setting
    // the gate by eye.
    double Level() const { return estimator_.Level(); }
    // The last frame's steady estimate, the one its deviation was read from.
    double Steady() const { return estimator_.Steady(); }

private:
    void TryFrame();
    void RunFrame();
    void RestUntilWindow();
    void EnterState(AnalysisState state);
    double StallDeadline() const;
    bool Stalled() const;

    AnalysisParts parts_;
    AnalysisState state_ = AnalysisState::Idle;
    int SampleRate_ = 0;
    int WindowSize_ = 0;
    bool SaveRequested_ = false;
    bool tickDue_ = false;
    bool inFrame_ = false;
    bool waitingForWindow_ = false;
    bool resting_ = false;     // the timer rests until the next window, due at nextTickMs_
    double nextTickMs_ = 0.0;
    double lastWindowMs_ = 0.0;
    double lastSoundMs_ = 0.0; // the last window that gave an estimate, for the hold
    long framesRun_ = 0;

    std::array<std::uint8_t, kMaxWindow> Samples_{};
    std::array<float, kMaxWindow> FullSamples_{};
    std::array<Complex, kMaxWindow> Signal_{};
    std::array<Complex, kMaxWindow> Spectrum_{};
    PitchEstimator estimator_;
};

// The frequency readout once the hold has run out.
inline constexpr const char* kNoFrequencyText = "--- Hz";

// The text shown when the capture stops delivering during a run.
inline constexpr const char* kCaptureStalledText = QT_TRANSLATE_NOOP(
    "Messages", "Le périphérique d'enregistrement ne transmet plus de son. L'analyse est arrêtée.");

} // namespace tonalux
