/*
 * Turns analysis frames into piano measurements while passing notes on to the display it wraps. A
 * frame enters through ShowNote or ShowReading, is measured in ShowFrame, and its B is added to a
 * running sum for the key being held. Once that key has lasted long enough, Store moves the mean
 * into the profile, recomputes the shared tuning's targets and saves the file. Configure must come
 * first, since it sets the path that those saves use.
 */
#include "tuning/PianoMode.h"

#include <cmath>

#include "control/AnalysisController.h"
#include "files/SafeWrite.h"

namespace tonalux {

PianoMode::PianoMode(NoteDisplay& notes, Tuning& tuning, Messages& messages, PianoReadout* readout)
    : notes_(notes), tuning_(tuning), messages_(messages), readout_(readout)
{
}

UserText PianoMode::Configure(const TuningChoices& choices, const std::filesystem::path& directory)
{
    // The held note is settled before path_ and profile_ change, so its frames go to the profile
    // they were played for, not the newly chosen one.
    EndHeldNote();
    active_ = choices.Piano;
    octaves_ = choices.Octaves;
    path_ = PianoProfilePath(choices, directory);
    failureShown_ = false;
    UserText problem;
    // A failed read leaves profile_ as it was, so it is emptied here; otherwise the former piano's
    // keys would be written under the new path.
    if (!ReadPianoProfile(path_, profile_, problem))
        profile_ = PianoProfile{};
    Retune();
    if (!active_ && readout_)
        readout_->HidePianoKey();
    return problem;
}

void PianoMode::Retune()
{
    tuning_.Stretched = active_;
    tuning_.Stretch = active_ ? StretchOf(profile_, octaves_) : KeyStretch{};
}

void PianoMode::ShowNote(double f)
{
    if (!active_ || !frames_) {
        notes_.ShowNote(f);
        return;
    }
    ShowFrame(f, frames_->FullSamples().data(), frames_->Samples().data(), frames_->WindowSize(),
              frames_->SampleRate());
}

void PianoMode::ShowReading(double f, double steady)
{
    if (!active_ || !frames_)
        notes_.ShowReading(f, steady);
    else
        ShowNote(f);
}

void PianoMode::ShowFrame(double f, const float* full, const std::uint8_t* samples, int n, int sampleRate)
{
    if (!active_) {
        notes_.ShowNote(f);
        return;
    }
    // The period the estimator hears leads the search for the partials.
    for (int i = 0; i < n; ++i)
        signal_[i] = {static_cast<double>(samples[i]), 0.0};
    Transform(signal_.data(), spectrum_.data(), n);
    const double hint = fundamental_.EstimateFundamental(samples, spectrum_.data(), n, sampleRate, kLowest, kHighest);
    fit_ = hint > 0.0 ? meter_.Measure(full, n, sampleRate, hint) : StringFit{};

    // The first partial is what the tuner sets against the target.
    const double first = fit_.Measured ? fit_.FirstPartial() : f;
    notes_.ShowNote(first);
    const int key = tuning_.NoteOf(first).Sounding;
    const bool onKeyboard = key >= kLowestKey && key <= kHighestKey;

    if (!fit_.Measured || !onKeyboard || key != heldKey_)
        EndHeldNote();
    if (fit_.Measured && onKeyboard) {
        heldKey_ = key;
        heldLogB_ += std::log(fit_.B);
        ++heldFrames_;
        // Equality, not a minimum, gives one store at the third frame; later frames join the sum
        // and wait for EndHeldNote, which spares a file write for each of them.
        if (heldFrames_ == kHeldFrames)
            Store();
    }
    if (readout_) {
        if (onKeyboard)
            readout_->ShowPianoKey(key, profile_.BOf(key), profile_.Measured(key) > 0.0, tuning_.StretchAt(key));
        else
            readout_->HidePianoKey();
    }
}

void PianoMode::EndHeldNote()
{
    // A note of one or two frames is dropped, and one of exactly three is already stored, so
    // neither writes again.
    if (heldFrames_ >= kHeldFrames && heldFrames_ > storedFrames_)
        Store();
    heldKey_ = kNoKey;
    heldLogB_ = 0.0;
    heldFrames_ = 0;
    storedFrames_ = 0;
}

void PianoMode::Store()
{
    // The mean of the logs is a geometric mean: 0.0002, 0.0004 and 0.0008 give 0.0004.
    profile_.Set(heldKey_, std::exp(heldLogB_ / heldFrames_));
    storedFrames_ = heldFrames_;
    Retune();
    Save();
}

void PianoMode::ClearProfile()
{
    // Ending the note first empties its sum, so a later Store cannot bring its frames back into
    // the cleared profile.
    EndHeldNote();
    for (int key = kLowestKey; key <= kHighestKey; ++key)
        profile_.Clear(key);
    Retune();
    Save();
}

void PianoMode::Save()
{
    std::error_code error;
    if (WritePianoProfile(path_, profile_, error)) {
        failureShown_ = false;
        return;
    }
    if (!failureShown_)
        messages_.ShowText(WriteFailure(path_, error));
    failureShown_ = true;
}

} // namespace tonalux
