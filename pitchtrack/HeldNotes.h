#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "pitchtrack/DenseTrack.h"
#include "tuning/Tuning.h"

namespace tonalux {

// A note held steadily, with its vibrato when it has one.
struct HeldNote {
    double start = 0.0;    // seconds, the first steady point
    double duration = 0.0; // seconds, to the last steady point
    int note = -1;         // the written note, 0..83, in the segmenter's tuning
    double cents = 0.0;    // median deviation from the note's tempered pitch
    bool vibrato = false;
    double vibratoRate = 0.0;   // Hz, when vibrato
    double vibratoExtent = 0.0; // cents, half the peak-to-peak swing, when vibrato
};

class HeldNoteSink {
public:
    virtual ~HeldNoteSink() = default;
    virtual void Note(const HeldNote& note) = 0;
};

// The pitch each tempered note of a tuning sounds at, and the nearest note of
// a frequency: the note lines of the curve and the notes of the segmenter.
class NoteAxis {
public:
    static constexpr int kNotes = 84;
    void SetTuning(const Tuning& tuning);
    double Pitch(int note) const { return hz_[static_cast<std::size_t>(note)]; }
    // The nearest note to `f` on a logarithmic scale, or -1 beyond half a
    // semitone past the ends; `cents` its deviation.
    int Nearest(double f, double& cents) const;

private:
    std::array<double, kNotes> hz_{};
};

// Turns the dense track into held notes. The pitch is first smoothed over
// kSmoothing seconds, about a vibrato's period, so a vibrato does not move
// it from its note. A point is steady where the smoothed pitch moves less
// than kSteadyRange semitones over kSettle seconds; a note starts once it has
// been steady on one note for kSettle seconds, and ends at a gap longer than
// kBridge, when another note has settled, or after kLost seconds away from
// it. Glides move the smoothed pitch too fast to settle, and slips too short
// to move it far.
//
// The note's deviation is the median over its points; its vibrato is the
// periodicity of the pitch around a straight line through them between
// kSlowest and kFastest Hz, with the extent √2 times the swing's RMS (a
// sine's half peak-to-peak), corrected for the averaging over the
// estimator's stretch; below kMinExtent cents a note has none.
//
// Notes longer than kMaxNote seconds keep the figures of their first
// kMaxNote seconds, and the vibrato is read over the last kVibratoSpan
// seconds of them. Everything is allocated by Start().
class HeldNoteSegmenter {
public:
    static constexpr double kSmoothing = 0.25;
    static constexpr double kSettle = 0.08;
    static constexpr double kSteadyRange = 0.3;
    static constexpr double kBridge = 0.05;
    static constexpr double kLost = 0.15;
    static constexpr double kSlowest = 3.0;
    static constexpr double kFastest = 9.0;
    static constexpr double kMinExtent = 5.0;
    static constexpr double kMinPeriodicity = 0.5;
    static constexpr double kMaxNote = 60.0;
    static constexpr double kVibratoSpan = 20.0;

    // `pointRate` points a second; `stretchSeconds` the span each point's
    // estimate averages over.
    void Start(double pointRate, const Tuning& tuning, double stretchSeconds = 0.0);
    void Add(const PitchPoint& point, HeldNoteSink& sink);
    // Ends the track: the note in progress, if any, is given.
    void Finish(HeldNoteSink& sink);

    // The note being held now, with its figures so far; false when none.
    bool Current(HeldNote& note) const;
    // The same without the figures: the note and when it started.
    bool CurrentStart(int& note, double& start) const
    {
        note = note_;
        start = noteStart_;
        return note_ >= 0;
    }
    const NoteAxis& Axis() const { return axis_; }

private:
    struct Smoothed {
        double time;
        double place; // raw pitch, semitones above kPlaceBase
        double smooth;
        bool voiced;
    };
    void Classify(std::size_t index, HeldNoteSink& sink);
    void Step(const Smoothed& s, HeldNoteSink& sink);
    void Close(HeldNoteSink& sink);
    void Figures(HeldNote& note) const;
    void EndRun(HeldNoteSink& sink);

    NoteAxis axis_;
    double rate_ = 100.0;
    double stretch_ = 0.0;
    int half_ = 12;     // smoothing half-width, points
    int settle_ = 8;    // points
    int bridge_ = 5;    // points
    int lost_ = 15;     // points
    std::size_t maxPoints_ = 0;

    // The voiced run being read: raw places in a ring of 2·half_+1, and the
    // smoothed ones of the last settle_+1 points classified.
    std::vector<double> runTime_;
    std::vector<double> runPlace_;
    std::size_t runCount_ = 0;   // points of the run so far
    std::size_t classified_ = 0; // points of the run classified
    std::vector<double> smoothHistory_;
    int gapPoints_ = 0;

    // The note open, its points (cents from its pitch) and where it stands.
    int note_ = -1;
    double noteStart_ = 0.0;
    double noteLast_ = 0.0;
    std::vector<float> cents_;
    std::size_t lastSteady_ = 0; // cents_ points up to the last steady one
    int away_ = 0;               // points since the last steady one on the note
    // A note settling: its note and how many steady points in a row.
    int candidate_ = -1;
    int candidateCount_ = 0;
    double candidateStart_ = 0.0;
    std::vector<float> candidateCents_;
    mutable std::vector<double> work_;
};

} // namespace tonalux
