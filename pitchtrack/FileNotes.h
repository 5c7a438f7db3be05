#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "control/PanelSettings.h"
#include "analysis/Inharmonicity.h"
#include "files/SoundFile.h"
#include "pitchtrack/DenseTrack.h"
#include "pitchtrack/HeldNotes.h"
#include "tuning/Tuning.h"

namespace tonalux {

// The lowest tempered note of `tuning` at or above `minHz` (the band's low
// end): the note the dense track's window must hold.
double LowestNoteOfBand(double minHz, const Tuning& tuning);

// Starts `track` for the panel's rate, band and correction in `tuning`.
void StartDenseTrack(const PanelSettings& panel, const Tuning& tuning, DenseTrack& track);

// Starts `track` so, and `segmenter` with it, as the window and the file
// analysis both run them.
void StartPitchTrack(const PanelSettings& panel, const Tuning& tuning, DenseTrack& track,
                     HeldNoteSegmenter& segmenter);

// A held note with what its partials say about its string.
class StringNoteSink {
public:
    virtual ~StringNoteSink() = default;
    virtual void Note(const HeldNote& note, const StringFit& fit) = 0;
};

// Reads sound files into held notes: the file's sound, read as the capture
// records it, through the dense track and the segmenter, in the panel's rate,
// band and correction and the user's tuning. Each file starts afresh.
class FileNotesAnalyser {
public:
    FileNotesAnalyser(const PanelSettings& panel, const Tuning& tuning = Tuning{});

    // Analyses `file`: its held notes to `notes` in order and, when
    // `points` is not null, every point of its dense track. Empty when the
    // whole file was read, otherwise the French reason (the notes of the
    // sound read before a fault have been given).
    std::string Analyse(const std::filesystem::path& file, HeldNoteSink& notes, PointSink* points = nullptr);

    // As Analyse, each note then measured as a string: once the file's notes
    // are known, the file is read again at full precision, and B is fitted
    // on up to kStringWindows windows of each note's steady part (a note
    // shorter than one window has no measurement). The notes come at the end.
    static constexpr int kStringWindow = kMaxWindow;
    static constexpr int kStringWindows = 3;
    std::string AnalyseStrings(const std::filesystem::path& file, StringNoteSink& notes, PointSink* points = nullptr);

    const DenseTrack& Track() const { return track_; }
    // The reason of the last file's fault, to be translated.
    const UserText& Failure() const { return failure_; }

private:
    const PanelSettings& panel_;
    Tuning tuning_;
    SoundReader reader_;
    UserText failure_;
    DenseTrack track_;
    HeldNoteSegmenter segmenter_;
    std::array<std::uint8_t, SoundReader::kBlockFrames> bytes_{};
    std::array<float, SoundReader::kBlockFrames> samples_{};
    std::vector<HeldNote> held_;
    InharmonicityMeter meter_;
    std::array<float, kStringWindow> full_{};

    StringFit MeasureString(const HeldNote& note, std::size_t& position);
};

// The held notes' table: its first line, and one row: file name (tabs and line
// breaks made spaces), start and duration in seconds with three decimals,
// the note as the readout names it, cents with one decimal, vibrato rate and
// extent with one decimal or empty; with `fit`, a seventh column, the
// string's B as the piano readout writes it (two significant digits,
// "4.2e-04") or empty when it was not measured. A decimal point whatever the
// locale; each line ends with a line feed.
std::string HeldNotesHeader(bool strings = false);
void AppendHeldNoteRow(std::string& out, std::string_view file, const HeldNote& note, const Tuning& tuning,
                       const StringFit* fit = nullptr);

} // namespace tonalux
