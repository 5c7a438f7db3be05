#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "analysis/Fourier.h"
#include "analysis/FundamentalEstimator.h"
#include "common/Complex.h"

namespace tonalux {

// One point of the dense track: the fundamental of the window centred on
// `time`, or a gap (frequency 0) where nothing clear was heard.
struct PitchPoint {
    double time = 0.0;       // seconds since the track started, at the window's middle
    float frequency = 0.0f;  // hertz; 0 for a gap
    float confidence = 0.0f; // the estimator's clarity, 0 to 1
    float level = -120.0f;   // RMS of the window, dB below full scale
    bool Voiced() const { return frequency > 0.0f; }
};

// One point heard where the other is not, or half a semitone or more from
// it: a change the live curve shows at once.
bool FarApart(const PitchPoint& a, const PitchPoint& b);

class PointSink {
public:
    virtual ~PointSink() = default;
    virtual void Point(const PitchPoint& point) = 0;
};

// A fundamental estimate every hop of the continuous sound, beside the frame
// cycle: the frame cycle's windows follow the refresh period and leave sound
// between them, while this one follows the sound itself. Each point reads the
// last Window() samples with the fundamental estimator; the window is the
// shortest power of two whose longest period holds the lowest note asked
// for, so points come at the same rate, and with the same delay, at every
// sampling rate.
//
// The estimator reads 8-bit steps: each window is scaled to fill them before
// it is read, so a quiet sound keeps its precision. It is given the window
// newest sample first: it weighs the start of what it reads most, so each
// point answers for the latest sound, and a change of tone shows about half
// a window after it, at the point whose time (the window's middle) is the
// change's.
//
// At rates of kHalvedFrom and more the track reads the sound at half the
// rate, through a half-band filter: the keyboard's notes end near 4 kHz
// and the spectrum's rows at 7 kHz, below half that rate, and the estimate
// costs less than half as much. Rate(), Window() and Hop() stay in
// the samples given, and the points' times allow for the filter's delay.
// Everything is allocated with the object; Feed() allocates nothing.
class DenseTrack {
public:
    // Windows quieter than this, or less clear than kMinConfidence, are gaps.
    static constexpr double kMinLevelDb = -55.0;
    static constexpr double kMinConfidence = 0.8;
    // One point at least every this many seconds.
    static constexpr double kLongestHop = 0.010;
    // Spectrum rows: kRowsPerNote a semitone over kSpectrumNotes semitones
    // from kSpectrumBottom Hz.
    static constexpr int kRowsPerNote = 3;
    static constexpr int kSpectrumNotes = 96;
    static constexpr int kSpectrumRows = kRowsPerNote * kSpectrumNotes;
    static constexpr double kSpectrumBottom = 27.5;
    // The lowest rate read at half the rate.
    static constexpr int kHalvedFrom = 32768;
    // The half-band filter's length: its passband reaches past the top of
    // the spectrum rows (7 kHz at kHalvedFrom), its stopband starts well
    // before what would fold back onto the notes.
    static constexpr int kTaps = 47;

    // Makes the half-band filter once.
    DenseTrack();

    // Starts a track at `rate` samples per second, searching `minHz` to
    // `maxHz` with a window that holds the period of `lowestHz` (when the
    // longest window can). `correction` multiplies every estimate, as the
    // frame cycle's correction does.
    void Start(int rate, double lowestHz, double minHz, double maxHz, double correction = 1.0);

    // Takes the next `count` samples (-1 to 1) of the sound; `gap` says sound
    // was lost before them, which starts the window afresh. Each point falls
    // due is given to `sink` in order.
    void Feed(const float* samples, std::size_t count, bool gap, PointSink& sink);

    int Rate() const { return rate_; }
    int Window() const { return window_ * step_; }
    int Hop() const { return hop_ * step_; }
    double PointRate() const { return rate_ > 0 ? static_cast<double>(rate_) / Hop() : 0.0; }
    // The searched band, as narrowed by the window.
    double LowestSearched() const { return low_; }

    // The spectrum of the last point's window on the note axis when asked
    // for (SetSpectrum), 0 to 255, brighter where louder; row r at
    // kSpectrumBottom · 2^(r / (12 · kRowsPerNote)) Hz.
    void SetSpectrum(bool on) { spectrumOn_ = on; }
    const std::array<std::uint8_t, kSpectrumRows>& SpectrumColumn() const { return column_; }

private:
    void Estimate(PitchPoint& point);
    void MakeColumn(double gain);
    void Take(float sample, PointSink& sink);
    float Halved() const;

    int rate_ = 0;      // of the samples given
    int step_ = 1;      // samples given a sample read: 1, or 2 at half the rate
    int trackRate_ = 0; // of the samples read
    int window_ = 0;
    int hop_ = 0;
    double low_ = 0.0;
    double high_ = 0.0;
    double correction_ = 1.0;
    bool spectrumOn_ = false;

    // The last window_ samples, in a ring twice as long so a window is always
    // one straight stretch.
    std::array<float, 2 * kMaxWindow> ring_{};
    int ringAt_ = 0;     // where the next sample goes, in 0 .. window_-1
    int filled_ = 0;     // samples since the start or the last gap, up to window_
    int sinceHop_ = 0;   // samples since the last point
    std::int64_t samplesSeen_ = 0; // read
    // The half-band filter: the taps at odd distances from the middle (the
    // others but the middle are zero), and the last kTaps samples given, in
    // a ring twice as long; which of two given samples is read.
    std::array<float, (kTaps + 1) / 4> oddTaps_{};
    float middleTap_ = 0.5f;
    std::array<float, 2 * kTaps> given_{};
    int givenAt_ = 0;
    int phase_ = 0;

    std::array<std::uint8_t, kMaxWindow> bytes_{};
    std::array<Complex, kMaxWindow> signal_{};
    std::array<Complex, kMaxWindow> spectrum_{};
    std::array<std::uint8_t, kSpectrumRows> column_{};
    // The bins each spectrum row spans, first and one past the last.
    std::array<std::uint16_t, kSpectrumRows + 1> rowBins_{};
    FundamentalEstimator estimator_;
};

} // namespace tonalux
