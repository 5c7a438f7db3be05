#include "control/AnalysisController.h"

#include <cmath>

#include "common/NumberText.h"

namespace tonalux {

AnalysisController::AnalysisController(const AnalysisParts& parts) : parts_(parts)
{
    parts_.capture.SetStartHandler([this](bool started) { OnStartDone(started); });
}

AnalysisController::~AnalysisController() { parts_.capture.SetStartHandler({}); }

void AnalysisController::Analyse()
{
    if (state_ == AnalysisState::Running)
        return;
    SampleRate_ = parts_.panel.SampleRate();
    WindowSize_ = parts_.panel.WindowSize();
    // The transform's rotation factors for this size, made now rather than
    // in the first frame (once for the program's lifetime).
    PrepareTransform(WindowSize_);
    if (!parts_.capture.StartCapture(SampleRate_, WindowSize_)) {
        // The capture has told the user why; release what it holds and
        // never run without a device.
        parts_.capture.StopCapture();
        EnterState(AnalysisState::Idle);
        return;
    }
    parts_.timer.StartTimer(parts_.panel.RefreshPeriod());
    tickDue_ = false;
    waitingForWindow_ = false;
    resting_ = false;
    lastWindowMs_ = parts_.clock.NowMs();
    lastSoundMs_ = lastWindowMs_;
    EnterState(AnalysisState::Running);
}

void AnalysisController::Stop()
{
    parts_.timer.StopTimer();
    parts_.capture.StopCapture();
    tickDue_ = false;
    waitingForWindow_ = false;
    resting_ = false;
    EnterState(AnalysisState::Idle);
}

void AnalysisController::Save() { SaveRequested_ = true; }

void AnalysisController::OnTick()
{
    if (state_ != AnalysisState::Running)
        return;
    tickDue_ = true;
    resting_ = false;
    if (inFrame_)
        return; // merged into the tick the frame will see
    TryFrame();
    if (state_ != AnalysisState::Running || !tickDue_)
        return;
    // A device that is still starting has not yet had its chance to deliver.
    if (parts_.capture.Starting())
        lastWindowMs_ = parts_.clock.NowMs();
    if (Stalled()) {
        Stop();
        parts_.messages.ShowText({"Messages", kCaptureStalledText, {}});
        return;
    }
    // The frame waits for its window, and further ticks would only merge into
    // this one: rest the timer until the capture says the window is there,
    // waking once more at the stall deadline.
    waitingForWindow_ = true;
    parts_.timer.StartTimer(static_cast<int>(std::ceil(StallDeadline() - parts_.clock.NowMs())) + 1);
}

void AnalysisController::OnBufferDone()
{
    if (state_ != AnalysisState::Running || inFrame_)
        return;
    if (resting_) {
        resting_ = false;
        // The frame that follows puts the timer back at the refresh period.
        waitingForWindow_ = true;
        const double now = parts_.clock.NowMs();
        if (now < nextTickMs_) {
            // The window came before the tick would have: tick then.
            parts_.timer.StartTimer(static_cast<int>(std::ceil(nextTickMs_ - now)));
            return;
        }
        tickDue_ = true;
    }
    TryFrame();
}

void AnalysisController::OnStartDone(bool started)
{
    if (state_ != AnalysisState::Running)
        return;
    if (!started) {
        Stop();
        return;
    }
    lastWindowMs_ = parts_.clock.NowMs();
}

void AnalysisController::TryFrame()
{
    if (!tickDue_ || !parts_.capture.BufferDone())
        return;
    tickDue_ = false;
    inFrame_ = true;
    RunFrame();
    inFrame_ = false;
    lastWindowMs_ = parts_.clock.NowMs();
    if (waitingForWindow_ && state_ == AnalysisState::Running) {
        waitingForWindow_ = false;
        if (parts_.capture.BufferDone())
            parts_.timer.StartTimer(parts_.panel.RefreshPeriod());
        else
            RestUntilWindow();
    }
}

// After a frame that waited for its window, the next one is not there yet
// either, as a rule: a tick at a refresh period shorter than a window would
// only find none and rest the timer, a wakeup for nothing at every frame.
// The timer rests at once, until the stall deadline; the tick falls due a
// refresh period after this frame, and the window's arrival runs the frame
// if it has, or starts the timer for what is left of the period.
void AnalysisController::RestUntilWindow()
{
    resting_ = true;
    nextTickMs_ = parts_.clock.NowMs() + parts_.panel.RefreshPeriod();
    parts_.timer.StartTimer(static_cast<int>(std::ceil(StallDeadline() - parts_.clock.NowMs())) + 1);
}

void AnalysisController::RunFrame()
{
    const int n = WindowSize_;
    parts_.capture.NextFullBuffer(Samples_.data(), FullSamples_.data(), n);

    parts_.trace.ClearTrace();
    for (int i = 0; i < n; ++i)
        Signal_[i] = {static_cast<double>(Samples_[i]), 0.0};
    parts_.trace.PlotTrace(Samples_.data(), n);

    Transform(Signal_.data(), Spectrum_.data(), n);
    const ReadingChoices& reading = parts_.reading;
    estimator_.SetGate(reading.Gated, reading.GateDb);
    const double f = estimator_.EstimatePitch(Spectrum_.data(), SampleRate_, n, parts_.panel, Samples_.data(),
                                              FullSamples_.data());
    // After the hold without a note the readouts and views show none; the
    // estimate itself stays, as it does without the hold.
    const double now = parts_.clock.NowMs();
    if (estimator_.Sounded())
        lastSoundMs_ = now;
    const bool heldOut = reading.Held && now - lastSoundMs_ >= 1000.0 * reading.HoldSeconds;
    parts_.readout.ShowFrequency(heldOut ? kNoFrequencyText : WholeText(f) + " Hz");

    if (SaveRequested_) {
        SaveRequested_ = false;
        parts_.writer.WriteSpectrum(SampleRate_, n, estimator_.Magnitude().data());
    }

    if (heldOut)
        parts_.notes.ShowNote(0.0);
    else
        parts_.notes.ShowReading(f, estimator_.Steady());
    ++framesRun_;
}

void AnalysisController::EnterState(AnalysisState state)
{
    state_ = state;
    parts_.panelView.ShowAnalysisState(state);
}

double AnalysisController::StallDeadline() const
{
    return lastWindowMs_ + 1000.0 * WindowSize_ / SampleRate_ + kStallMarginMs;
}

bool AnalysisController::Stalled() const { return parts_.clock.NowMs() > StallDeadline(); }

} // namespace tonalux
