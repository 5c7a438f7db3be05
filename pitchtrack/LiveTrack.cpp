/*
 * Passes pitch points from the recording thread to one reader through a ring without locks. Heard
 * feeds the dense track, whose points come back through Queue::Point into the next slot, and
 * reports whether the reader should be woken; Take then copies them out. written_ and readSeen_
 * only grow, and their difference is the number waiting.
 */
#include "pitchtrack/LiveTrack.h"

#include "pitchtrack/FileNotes.h"

#include <algorithm>
#include <cmath>

namespace tonalux {

void LiveTrack::Start(const PanelSettings& panel, const Tuning& tuning, bool spectrum)
{
    StartDenseTrack(panel, tuning, track_);
    const int rate = track_.Rate();
    track_.SetSpectrum(spectrum);
    spectrum_ = spectrum;
    queue_.owner = this;
    // Points left from an earlier run are skipped by moving the reader up to the writer.
    read_ = written_.load(std::memory_order_acquire);
    readSeen_.store(read_, std::memory_order_release);
    losing_ = false;
    newest_ = PitchPoint{};
    told_ = PitchPoint{};
    tell_ = false;
    sinceTold_ = 0;
    tellEvery_ = static_cast<std::size_t>(std::max(1.0, std::round(kTellEvery * std::max(rate, 1))));
}

bool LiveTrack::Heard(const float* samples, std::size_t count, bool gap)
{
    tell_ = false;
    track_.Feed(samples, count, gap, queue_);
    sinceTold_ += count;
    // With nothing waiting, sinceTold_ runs on past the limit, so the next point queued wakes the
    // reader without a further wait.
    if (sinceTold_ >= tellEvery_ && written_.load(std::memory_order_relaxed) != readSeen_.load(std::memory_order_acquire))
        tell_ = true;
    if (tell_) {
        told_ = newest_;
        sinceTold_ = 0;
    }
    return tell_;
}

void LiveTrack::Queue::Point(const PitchPoint& point)
{
    LiveTrack& t = *owner;
    const std::uint64_t at = t.written_.load(std::memory_order_relaxed);
    // The reader's place is its own; a slot it may still read is not
    // written over: the point is dropped, and the reader told.
    if (at - t.readSeen_.load(std::memory_order_acquire) >= kQueued) {
        t.losing_ = true;
        return;
    }
    const std::size_t slot = at % kQueued;
    t.points_[slot] = point;
    t.lostBefore_[slot] = t.losing_;
    t.losing_ = false;
    if (t.spectrum_)
        t.columns_[slot] = t.track_.SpectrumColumn();
    // Published last: the release makes the slot's point, loss flag and column visible before the
    // reader sees the new count.
    t.written_.store(at + 1, std::memory_order_release);
    t.newest_ = point;
    if (FarApart(point, t.told_))
        t.tell_ = true;
}

bool LiveTrack::Take(PitchPoint& point, std::array<std::uint8_t, DenseTrack::kSpectrumRows>* column, bool& lost)
{
    lost = false;
    if (read_ == written_.load(std::memory_order_acquire))
        return false;
    const std::size_t slot = read_ % kQueued;
    point = points_[slot];
    lost = lostBefore_[slot];
    if (column && spectrum_)
        *column = columns_[slot];
    ++read_;
    // Only after the copying, since this frees the slot for the writer.
    readSeen_.store(read_, std::memory_order_release);
    return true;
}

} // namespace tonalux
