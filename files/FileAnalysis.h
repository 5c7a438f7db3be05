#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "analysis/Fourier.h"
#include "control/Capture.h"
#include "control/PanelSettings.h"
#include "files/SoundFile.h"
#include "tuning/Instruments.h"
#include "tuning/NoteReading.h"
#include "tuning/StringDetector.h"
#include "tuning/Tuning.h"

namespace tonalux {

// One analysed window of a file: where it starts, the frame's estimate and
// the note shown for it.
struct TrackRow {
    double start = 0.0;     // seconds from the file's start
    double frequency = 0.0; // hertz; 0 before the first estimate
    NoteReading reading;
    // With an instrument: the string followed and the cents from it.
    StringReading string;
};

class TrackSink {
public:
    virtual ~TrackSink() = default;
    virtual void Row(const TrackRow& row) = 0;
};

// The capture of a file: each window is the next `size` samples of the
// reader, ready at once, in full precision and as the 8-bit samples the
// capture records. A last part shorter than a window is not analysed, as the
// live analysis never analyses a window that is not full. The windows follow
// each other without a gap, so the stream is every sample of the windows
// handed out, in order; samples still unread when the next window is handed
// are lost (a gap).
class FileCapture : public Capture {
public:
    explicit FileCapture(SoundReader& reader) : reader_(reader) {}

    bool StartCapture(int rate, int size) override;
    bool BufferDone() const override { return ready_; }
    void NextBuffer(std::uint8_t* samples) override;
    void NextFullBuffer(std::uint8_t* samples, float* full, int size) override;
    std::size_t ReadStream(float* out, std::size_t max, bool& gap) override;
    void StopCapture() override { ready_ = false; }

private:
    void Fill();
    void Hand(std::uint8_t* samples);

    SoundReader& reader_;
    std::size_t size_ = 0;
    bool ready_ = false;
    std::array<float, kMaxWindow> window_{};
    std::array<float, kMaxWindow> stream_{};
    std::size_t streamStart_ = 0;
    std::size_t streamEnd_ = 0;
    bool streamGap_ = false;
};

// Analyses sound files as the window analyses what it hears: the file's sound,
// read as the capture records it (SoundReader), is cut into consecutive
// windows of the panel's size and each runs through the same frame cycle
// (AnalysisController: transform, estimate, correction, smoothing) and the
// same note mapping in the same tuning. Each file starts with a fresh estimate
// history, as a newly started program does.
class FileAnalyser {
public:
    explicit FileAnalyser(const PanelSettings& panel, const Tuning& tuning = Tuning{});

    // Rows then follow the strings of `instrument` as the window does; each
    // file starts with no string followed. No strings: the chromatic reading.
    void SetInstrument(const Instrument& instrument) { instrument_ = instrument; }

    // Analyses `file`, one row per window to `sink`. Empty when the whole
    // file was analysed; otherwise the French reason (the rows of the sound
    // read before a fault have been given).
    std::string Analyse(const std::filesystem::path& file, TrackSink& sink);
    // The reason the last Analyse gave, to be translated; its source is
    // empty when there was none.
    const UserText& Failure() const { return failure_; }

    // The reader of the last file, for its timings.
    const SoundReader& Reader() const { return reader_; }
    void SetTiming(bool timing) { reader_.SetTiming(timing); }

private:
    const PanelSettings& panel_;
    Tuning tuning_;
    Instrument instrument_;
    SoundReader reader_;
    UserText failure_;
};

// The table's first line, and one row: file name (tabs and line breaks made
// spaces), start in seconds with three decimals, frequency in hertz with two
// (0 without an estimate), note text, cents (empty without a note). Numbers
// use a decimal point whatever the locale. Each ends with a line feed.
// `strings`: the table of an instrument, whose cents are from the string
// followed and whose sixth column, corde, is its number (empty without a
// string).
std::string TableHeader(bool strings = false);
void AppendTableRow(std::string& out, std::string_view file, const TrackRow& row, bool strings = false);

} // namespace tonalux
