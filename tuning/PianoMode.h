#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "analysis/FundamentalEstimator.h"
#include "analysis/Inharmonicity.h"
#include "common/Complex.h"
#include "control/FrameStages.h"
#include "control/Messages.h"
#include "tuning/PianoProfile.h"
#include "tuning/Tuning.h"
#include "tuning/TuningSettings.h"

namespace tonalux {

class AnalysisController;

// The piano readout: the current key's B (measured, or interpolated when
// `measured` is false, 0 with nothing to go on) and its target's stretch from
// equal temperament in cents.
class PianoReadout {
public:
    virtual ~PianoReadout() = default;
    virtual void ShowPianoKey(int key, double B, bool measured, double stretchCents) = 0;
    virtual void HidePianoKey() = 0;
};

// Piano mode, between the frame and the note display. Each frame's window is
// measured: its partials give the first partial, which the note display
// names against the stretched targets, and B. A note held for kHeldFrames
// frames on one key is that key's measurement: the mean of its frames' log B
// goes into the profile, which is written at once (and again when the note
// ends, with all its frames), and the targets follow the new profile. A
// profile that cannot be written stays in memory; the user is told once,
// until a write succeeds again.
//
// Off (not instrument=piano), frames pass straight to the note display.
class PianoMode : public NoteDisplay {
public:
    static constexpr int kHeldFrames = 3;
    // The fundamental is sought in this band: a piano's lowest LA to a
    // little above its top DO.
    static constexpr double kLowest = 25.0;
    static constexpr double kHighest = 4500.0;

    PianoMode(NoteDisplay& notes, Tuning& tuning, Messages& messages, PianoReadout* readout = nullptr);

    // Where frames come from in the program.
    void SetFrames(const AnalysisController* frames) { frames_ = frames; }

    // Takes the piano lines of the settings: the mode, the profile (read now
    // from `directory` when its path is relative or absent) and the octaves,
    // and sets the tuning's targets from them. Returns the reason when the
    // profile cannot be read (the mode then starts from an empty one); an
    // empty source otherwise.
    UserText Configure(const TuningChoices& choices, const std::filesystem::path& directory);

    void ShowNote(double f) override;
    // Off, the steady estimate goes on to the note display with f; on, the
    // first partial replaces both.
    void ShowReading(double f, double steady) override;
    // One frame: f the frame's estimate, its window in full precision and in
    // 8 bits, n samples at sampleRate.
    void ShowFrame(double f, const float* full, const std::uint8_t* samples, int n, int sampleRate);
    // The held note ends (the analysis stopped): its measurement is kept.
    void EndHeldNote();

    // Forgets every measurement and writes the empty profile.
    void ClearProfile();

    bool Active() const { return active_; }
    int Octaves() const { return octaves_; }
    const PianoProfile& Profile() const { return profile_; }
    const std::filesystem::path& ProfilePath() const { return path_; }
    const StringFit& LastFit() const { return fit_; }

private:
    void Store();
    void Save();
    void Retune();

    NoteDisplay& notes_;
    Tuning& tuning_;
    Messages& messages_;
    PianoReadout* readout_;
    const AnalysisController* frames_ = nullptr;
    bool active_ = false;
    int octaves_ = kDefaultOctaveKind;
    std::filesystem::path path_;
    PianoProfile profile_;
    bool failureShown_ = false;

    // The note being held: its key, its frames' log B summed, how many of
    // them, and how many the profile already holds.
    int heldKey_ = kNoKey;
    double heldLogB_ = 0.0;
    int heldFrames_ = 0;
    int storedFrames_ = 0;
    static constexpr int kNoKey = -1000;

    InharmonicityMeter meter_;
    FundamentalEstimator fundamental_;
    std::array<Complex, kMaxWindow> signal_{};
    std::array<Complex, kMaxWindow> spectrum_{};
    StringFit fit_;
};

} // namespace tonalux
