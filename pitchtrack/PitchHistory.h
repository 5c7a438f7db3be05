#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pitchtrack/DenseTrack.h"
#include "pitchtrack/HeldNotes.h"

namespace tonalux {

// The last minutes of a dense track as the curve shows them: its points, the
// spectrum columns of every kColumnEvery-th point when asked for, and the
// held notes found in it, each in a ring made once (Reserve) and written
// over from the oldest. Fed by the track (it is a PointSink), it also runs
// the segmenter, so the note held now is there too.
class PitchHistory : public PointSink, private HeldNoteSink {
public:
    static constexpr int kColumnEvery = 2;
    static constexpr std::size_t kNotesKept = 2048;

    // Room for `seconds` of points at `pointRate`, and for their spectrum
    // columns when `spectrum`.
    void Reserve(double seconds, double pointRate, bool spectrum = true);
    // Forgets everything kept (a new run, or a new track).
    void Clear();

    HeldNoteSegmenter& Segmenter() { return segmenter_; }
    const HeldNoteSegmenter& Segmenter() const { return segmenter_; }
    // Keeps with the points the spectrum column `column` holds as each comes
    // (a track's SpectrumColumn(), or one the caller fills), or none (null).
    void SetSpectrum(const std::array<std::uint8_t, DenseTrack::kSpectrumRows>* column) { spectrumFrom_ = column; }

    void Point(const PitchPoint& point) override;
    // Ends the held note in progress (the sound stopped).
    void EndNotes() { segmenter_.Finish(*this); }

    // Points kept, oldest first: At(0) .. At(Size()-1).
    std::size_t Size() const { return count_; }
    // Points ever added: changes whenever a point comes.
    std::uint64_t Added() const { return added_; }
    const PitchPoint& At(std::size_t i) const { return points_[(first_ + i) % points_.size()]; }
    // The spectrum column kept with point i, or null (only every
    // kColumnEvery-th point has one).
    const std::uint8_t* ColumnAt(std::size_t i) const;
    // Held notes kept, oldest first.
    std::size_t NoteCount() const { return noteCount_; }
    const HeldNote& NoteAt(std::size_t i) const { return notes_[(noteFirst_ + i) % notes_.size()]; }
    // The first point at or after `time`.
    std::size_t FirstAtOrAfter(double time) const;

private:
    void Note(const HeldNote& note) override;

    std::vector<PitchPoint> points_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    std::uint64_t added_ = 0;
    std::vector<std::uint8_t> columns_;
    std::vector<std::uint8_t> hasColumn_;
    const std::array<std::uint8_t, DenseTrack::kSpectrumRows>* spectrumFrom_ = nullptr;
    std::vector<HeldNote> notes_;
    std::size_t noteFirst_ = 0;
    std::size_t noteCount_ = 0;
    HeldNoteSegmenter segmenter_;
};

} // namespace tonalux
