#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "control/Capture.h"
#include "pitchtrack/DenseTrack.h"

namespace tonalux {

struct PanelSettings;
struct Tuning;

// The dense track run where the sound arrives: on the recording thread, as
// the capture writes its stream (Capture::SetStreamListener), its points
// queued for the user-interface thread, which is told only when there is
// something to draw: a point heard or lost, or half a semitone or more from
// the last one told of, at once; otherwise after kTellEvery seconds of
// sound. A steady sound so wakes the window ten times a second, not with
// every block the capture gets.
//
// One thread feeds it (Heard), one other reads it (Take); they share no
// lock. Start() only while no capture listens. Everything is allocated with
// the object.
class LiveTrack : public StreamListener {
public:
    static constexpr double kTellEvery = 0.1;
    // Points kept for the reader: some seconds, for a window held up.
    static constexpr std::size_t kQueued = 512;

    // As StartDenseTrack(); `spectrum`: each point keeps its column.
    void Start(const PanelSettings& panel, const Tuning& tuning, bool spectrum);

    // Recording thread.
    bool Heard(const float* samples, std::size_t count, bool gap) override;

    // Reader: the oldest point not taken yet, and its spectrum column when
    // the track keeps them; false when none. `lost` is set when points were
    // dropped just before it, the reader having fallen kQueued behind.
    bool Take(PitchPoint& point, std::array<std::uint8_t, DenseTrack::kSpectrumRows>* column, bool& lost);

private:
    struct Queue final : PointSink {
        LiveTrack* owner = nullptr;
        void Point(const PitchPoint& point) override;
    };

    DenseTrack track_;
    Queue queue_;
    bool spectrum_ = false;
    std::array<PitchPoint, kQueued> points_{};
    std::array<std::array<std::uint8_t, DenseTrack::kSpectrumRows>, kQueued> columns_{};
    std::array<bool, kQueued> lostBefore_{};
    std::atomic<std::uint64_t> written_{0};
    std::atomic<std::uint64_t> readSeen_{0}; // the reader's place, for the writer
    std::uint64_t read_ = 0;
    bool losing_ = false; // recording thread: points dropped since the last written
    // Recording thread: the newest point, the newest when the reader was
    // last told, and the samples since.
    PitchPoint newest_{};
    PitchPoint told_{};
    bool tell_ = false;
    std::size_t sinceTold_ = 0;
    std::size_t tellEvery_ = 1;
};

} // namespace tonalux
