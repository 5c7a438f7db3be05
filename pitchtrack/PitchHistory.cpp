/*
 * Keeps the newest points, spectrum columns and held notes in rings for drawing. Point hands each
 * point to the segmenter, whose finished notes come back through Note, then stores it, over the
 * oldest when the ring is full. The segmenter must be started through Segmenter() before the first
 * voiced point, since Reserve and Clear leave it alone.
 */
#include "pitchtrack/PitchHistory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tonalux {

void PitchHistory::Reserve(double seconds, double pointRate, bool spectrum)
{
    // 60 s at 100 points a second make 6001 slots and 3001 columns, one for each even slot, 6000
    // included.
    const auto size = static_cast<std::size_t>(std::ceil(seconds * pointRate)) + 1;
    points_.assign(size, PitchPoint{});
    const std::size_t columns = spectrum ? size / kColumnEvery + 1 : 0;
    columns_.assign(columns * DenseTrack::kSpectrumRows, 0);
    hasColumn_.assign(columns, 0);
    notes_.assign(kNotesKept, HeldNote{});
    Clear();
}

void PitchHistory::Clear()
{
    first_ = count_ = 0;
    noteFirst_ = noteCount_ = 0;
    std::fill(hasColumn_.begin(), hasColumn_.end(), 0);
}

void PitchHistory::Point(const PitchPoint& point)
{
    segmenter_.Add(point, *this);
    if (points_.empty())
        return;
    const std::size_t at = (first_ + count_) % points_.size();
    points_[at] = point;
    if (count_ < points_.size())
        ++count_;
    else
        first_ = (first_ + 1) % points_.size();
    // Columns follow the points' slots, one for every kColumnEvery-th slot.
    if (at % kColumnEvery == 0 && at / kColumnEvery < hasColumn_.size()) {
        const std::size_t column = at / kColumnEvery;
        // Written even without a source, so that a column of the overwritten point is not shown
        // with the new one.
        hasColumn_[column] = spectrumFrom_ != nullptr;
        if (spectrumFrom_)
            std::memcpy(columns_.data() + column * DenseTrack::kSpectrumRows, spectrumFrom_->data(),
                        DenseTrack::kSpectrumRows);
    }
    ++added_;
}

const std::uint8_t* PitchHistory::ColumnAt(std::size_t i) const
{
    const std::size_t slot = (first_ + i) % points_.size();
    if (slot % kColumnEvery != 0)
        return nullptr;
    const std::size_t column = slot / kColumnEvery;
    if (column >= hasColumn_.size() || !hasColumn_[column])
        return nullptr;
    return columns_.data() + column * DenseTrack::kSpectrumRows;
}

// Halves the range at each step, so the times kept must not go back; gives Size() when every point
// is earlier.
std::size_t PitchHistory::FirstAtOrAfter(double time) const
{
    std::size_t lo = 0, hi = count_;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (At(mid).time < time)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void PitchHistory::Note(const HeldNote& note)
{
    if (notes_.empty())
        return;
    notes_[(noteFirst_ + noteCount_) % notes_.size()] = note;
    if (noteCount_ < notes_.size())
        ++noteCount_;
    else
        noteFirst_ = (noteFirst_ + 1) % notes_.size();
}

} // namespace tonalux
