/*
 * Finds the held notes of a sound file and writes them as tab-separated rows. Blocks of 8-bit
 * samples feed the dense track, its points go to the segmenter, and the segmenter hands notes to
 * the caller's sink. When string measurements are wanted, the notes are collected first and the
 * file is read a second time to measure them. Both passes share one reader and one set of buffers,
 * so an analyser handles one file at a time.
 */
#include "pitchtrack/FileNotes.h"

#include <charconv>
#include <algorithm>
#include <cmath>

#include "tuning/NoteReading.h"

namespace tonalux {
namespace {

void AppendFixed(std::string& out, double value, int decimals)
{
    char number[64];
    // Writing 0 for such values also bounds the length: at most 13 digits before the point, which
    // leaves ample room in the buffer for the few decimals used here.
    if (!std::isfinite(value) || std::abs(value) > 1e12)
        value = 0.0;
    // No "-0.0" for a value that rounds to zero.
    const double scale = std::pow(10.0, decimals);
    // For example -0.04 with one decimal becomes -0.4 once scaled, rounds to zero and is written
    // "0.0".
    if (std::round(value * scale) == 0.0)
        value = 0.0;
    const auto result = std::to_chars(number, number + sizeof number, value, std::chars_format::fixed, decimals);
    out.append(number, result.ptr);
}

} // namespace

// The track sizes its window by this pitch. Taking the first note inside the band instead of the
// band's edge can allow a shorter window, hence less delay. If no note reaches minHz, minHz itself
// is used.
double LowestNoteOfBand(double minHz, const Tuning& tuning)
{
    for (int note = 0; note < NoteAxis::kNotes; ++note) {
        const double hz = WrittenNotePitch(note, tuning);
        if (hz >= minHz)
            return hz;
    }
    return minHz;
}

void StartDenseTrack(const PanelSettings& panel, const Tuning& tuning, DenseTrack& track)
{
    // A correction of 0 would multiply every estimate to 0 and turn it into a gap, so anything not
    // above 0 counts as 1.
    track.Start(panel.SampleRate(), LowestNoteOfBand(panel.MinFrequency(), tuning), panel.MinFrequency(),
                panel.MaxFrequency(), panel.Correction() > 0.0 ? panel.Correction() : 1.0);
}

// The track must be started first, because the segmenter's point rate and window are read from it.
// Window() counts samples as given, hence the division by the panel's rate: 4096 samples at 44100
// Hz give a span of about 0.046 s.
void StartPitchTrack(const PanelSettings& panel, const Tuning& tuning, DenseTrack& track,
                     HeldNoteSegmenter& segmenter)
{
    const int rate = panel.SampleRate();
    StartDenseTrack(panel, tuning, track);
    // Each estimate reads about the newest half of its window against the
    // whole: the span its pitch is an average over.
    segmenter.Start(track.PointRate(), tuning, track.Window() / 2.0 / rate);
}

FileNotesAnalyser::FileNotesAnalyser(const PanelSettings& panel, const Tuning& tuning)
    : panel_(panel), tuning_(tuning)
{
    held_.reserve(256);
}

// Returns the reader's error text and keeps the matching failure in failure_. If the file can't be
// opened, neither sink receives anything. After a fault further on, the notes found up to there
// have still been given.
std::string FileNotesAnalyser::Analyse(const std::filesystem::path& file, HeldNoteSink& notes, PointSink* points)
{
    if (!reader_.Open(file, panel_.SampleRate())) {
        failure_ = reader_.Failure();
        return reader_.Error();
    }
    StartPitchTrack(panel_, tuning_, track_, segmenter_);
    struct Both : PointSink {
        HeldNoteSegmenter& segmenter;
        HeldNoteSink& notes;
        PointSink* points;
        Both(HeldNoteSegmenter& s, HeldNoteSink& n, PointSink* p) : segmenter(s), notes(n), points(p) {}
        void Point(const PitchPoint& point) override
        {
            // The segmenter goes first, so a note completed by this point reaches its sink before
            // the point reaches the other.
            segmenter.Add(point, notes);
            if (points)
                points->Point(point);
        }
    } both(segmenter_, notes, points);
    for (;;) {
        const std::size_t count = reader_.Read(bytes_.data(), bytes_.size());
        // Unsigned bytes with their middle at 128: 0 becomes -1, 128 becomes 0 and 255 about
        // 0.992, the range Feed expects.
        for (std::size_t i = 0; i < count; ++i)
            samples_[i] = (static_cast<float>(bytes_[i]) - 128.0f) / 128.0f;
        track_.Feed(samples_.data(), count, false, both);
        // A short block means the end or a fault, and it has been fed by now. A file that ends
        // exactly on a block takes one more read, of 0 bytes.
        if (count < bytes_.size())
            break;
    }
    // No later point will close a note still sounding at the end, so the segmenter is told to
    // finish.
    segmenter_.Finish(notes);
    std::string error = reader_.Error();
    failure_ = reader_.Failure();
    reader_.Close();
    return error;
}

std::string FileNotesAnalyser::AnalyseStrings(const std::filesystem::path& file, StringNoteSink& notes,
                                              PointSink* points)
{
    // Notes are stored instead of passed on, because measuring them needs the reader, which is
    // busy until Analyse returns.
    struct Kept : HeldNoteSink {
        std::vector<HeldNote>& held;
        explicit Kept(std::vector<HeldNote>& h) : held(h) {}
        void Note(const HeldNote& note) override { held.push_back(note); }
    } kept(held_);
    held_.clear();
    std::string error = Analyse(file, kept, points);
    const UserText failure = failure_;
    // The notes read before a fault are measured from what can be read.
    std::size_t position = 0;
    // If the second opening fails, the notes are still delivered, each with an unmeasured fit.
    const bool open = !held_.empty() && reader_.Open(file, panel_.SampleRate());
    for (const HeldNote& note : held_)
        notes.Note(note, open ? MeasureString(note, position) : StringFit{});
    if (open)
        reader_.Close();
    failure_ = failure;
    return error;
}

// Measures up to kStringWindows consecutive windows from the note's start. The reader moves only
// forward, so `position`, the samples read so far, is carried from note to note, and notes must
// come in order of time.
StringFit FileNotesAnalyser::MeasureString(const HeldNote& note, std::size_t& position)
{
    const double rate = panel_.SampleRate();
    constexpr std::size_t n = kStringWindow;
    const auto first = static_cast<std::size_t>(std::max(0.0, std::round(note.start * rate)));
    const auto end = static_cast<std::size_t>(std::max(0.0, std::round((note.start + note.duration) * rate)));
    // The steady part's pitch leads the search for the partials.
    const double hint = WrittenNotePitch(note.note, tuning_) * std::exp2(note.cents / 1200.0);
    StringFit best;
    double logB = 0.0;
    int measured = 0;
    for (int w = 0; w < kStringWindows; ++w) {
        // Only whole windows inside the note count, so a note shorter than one stays unmeasured. A
        // window that begins before `position` can't be read again.
        const std::size_t begin = first + static_cast<std::size_t>(w) * n;
        if (begin + n > end || begin < position)
            break;
        // Moves forward by reading and discarding, at most one window at a time because full_
        // receives the samples.
        while (position < begin) {
            const std::size_t skip = std::min(n, begin - position);
            const std::size_t got = reader_.Read(full_.data(), skip);
            position += got;
            if (got < skip)
                return best.Measured ? best : StringFit{};
        }
        const std::size_t got = reader_.Read(full_.data(), n);
        position += got;
        if (got < n)
            break;
        const StringFit fit = meter_.Measure(full_.data(), static_cast<int>(n), panel_.SampleRate(), hint);
        if (!fit.Measured)
            continue;
        // The most confident window supplies every field of the result except B, which is averaged
        // below.
        if (measured == 0 || fit.Confidence > best.Confidence)
            best = fit;
        logB += std::log(fit.B);
        ++measured;
    }
    // The windows' B together: a geometric mean, as the profile keeps it.
    if (measured > 0)
        best.B = std::exp(logB / measured);
    return best;
}

// The B column must match the rows: pass `strings` as true exactly when AppendHeldNoteRow is given
// a fit.
std::string HeldNotesHeader(bool strings)
{
    return strings ? "fichier\tdebut_s\tduree_s\tnote\tcents\tvibrato_Hz\tvibrato_c\tB\n"
                   : "fichier\tdebut_s\tduree_s\tnote\tcents\tvibrato_Hz\tvibrato_c\n";
}

void AppendHeldNoteRow(std::string& out, std::string_view file, const HeldNote& note, const Tuning& tuning,
                       const StringFit* fit)
{
    // A tab or line break in the file name would shift the columns or split the row, so each
    // becomes a space.
    for (const char c : file)
        out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    out += '\t';
    AppendFixed(out, note.start, 3);
    out += '\t';
    AppendFixed(out, note.duration, 3);
    out += '\t';
    out += ReadNote(WrittenNotePitch(note.note, tuning), tuning).text;
    out += '\t';
    AppendFixed(out, note.cents, 1);
    out += '\t';
    if (note.vibrato) {
        AppendFixed(out, note.vibratoRate, 1);
        out += '\t';
        AppendFixed(out, note.vibratoExtent, 1);
    } else {
        // With the tab already written, this leaves both vibrato cells empty and keeps the next
        // column in place.
        out += '\t';
    }
    // A null fit adds no column, while an unmeasured one adds an empty cell. A B of 0.00034 is
    // written "3.4e-04".
    if (fit) {
        out += '\t';
        if (fit->Measured && std::isfinite(fit->B) && fit->B > 0.0) {
            char number[32];
            const auto result = std::to_chars(number, number + sizeof number, fit->B, std::chars_format::scientific, 1);
            out.append(number, result.ptr);
        }
    }
    out += '\n';
}

} // namespace tonalux
