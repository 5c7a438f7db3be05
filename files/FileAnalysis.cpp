#include "files/FileAnalysis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "control/AnalysisController.h"
#include "control/Capture.h"
#include "control/FrameStages.h"
#include "control/Messages.h"
#include "notes/NoteTables.h"

namespace tonalux {
namespace {

// The frame's last stage: the note mapping, and the row.
class RowStage : public NoteDisplay {
public:
    RowStage(TrackSink& sink, double windowSeconds, const Tuning& tuning, const Instrument& instrument)
        : sink_(sink), windowSeconds_(windowSeconds), tuning_(tuning)
    {
        strings_.SetInstrument(instrument);
    }
    void ShowNote(double f) override { Add(f, ReadNote(f, tuning_), f); }
    // As the window's presenter: the string too is read from the steady
    // estimate.
    void ShowReading(double f, double steady) override
    {
        Add(f, ReadNote(f, tuning_, steady), steady > 0.0 ? steady : f);
    }

    // The sound's time at the end of the rows given, in milliseconds.
    double SoundMs() const { return 1000.0 * static_cast<double>(frames_) * windowSeconds_; }

private:
    void Add(double f, const NoteReading& reading, double stringF)
    {
        TrackRow row;
        row.start = static_cast<double>(frames_++) * windowSeconds_;
        row.frequency = f;
        row.reading = reading;
        row.string = strings_.Read(stringF, tuning_);
        sink_.Row(row);
    }

    TrackSink& sink_;
    double windowSeconds_;
    const Tuning& tuning_;
    StringDetector strings_;
    long frames_ = 0;
};

// The stages a file has no use for: no trace, no readout text, no export,
// no panel. Frames follow each other as fast as they run, so the timer
// stands still; the clock is the sound's, a window a frame, for the hold.
struct QuietStages : FrameTimer, PanelStateView, Trace, FrequencyReadout, SpectrumWriter, Messages, Clock {
    explicit QuietStages(const RowStage& rows) : rows(rows) {}
    void StartTimer(int) override {}
    void StopTimer() override {}
    void ShowAnalysisState(AnalysisState) override {}
    void ClearTrace() override {}
    void PlotPoint(int, int, std::uint8_t) override {}
    void ShowFrequency(const std::string&) override {}
    void WriteSpectrum(int, int, const double*) override {}
    void ShowMessage(const std::string& text) override { message = {"", "%1", {text}}; }
    void ShowText(const UserText& text) override { message = text; }
    double NowMs() const override { return rows.SoundMs(); }
    const RowStage& rows;
    UserText message;
};

} // namespace

bool FileCapture::StartCapture(int, int size)
{
    size_ = static_cast<std::size_t>(std::clamp(size, 0, kMaxWindow));
    streamStart_ = streamEnd_ = 0;
    streamGap_ = false;
    Fill();
    return true;
}

void FileCapture::NextBuffer(std::uint8_t* samples)
{
    Hand(samples);
    Fill();
}

void FileCapture::NextFullBuffer(std::uint8_t* samples, float* full, int size)
{
    Hand(samples);
    std::copy_n(window_.begin(), std::min(static_cast<std::size_t>(std::max(size, 0)), size_), full);
    Fill();
}

std::size_t FileCapture::ReadStream(float* out, std::size_t max, bool& gap)
{
    gap = streamGap_;
    streamGap_ = false;
    const std::size_t take = std::min(max, streamEnd_ - streamStart_);
    std::copy_n(stream_.begin() + static_cast<std::ptrdiff_t>(streamStart_), take, out);
    streamStart_ += take;
    return take;
}

void FileCapture::Fill() { ready_ = size_ > 0 && reader_.Read(window_.data(), size_) == size_; }

void FileCapture::Hand(std::uint8_t* samples)
{
    // The one conversion from full precision to the capture's 8-bit steps.
    for (std::size_t i = 0; i < size_; ++i)
        samples[i] = EightBitSample(window_[i]);
    // The window joins the stream; what the stream still held unread is lost.
    streamGap_ = streamGap_ || streamStart_ < streamEnd_;
    std::copy_n(window_.begin(), size_, stream_.begin());
    streamStart_ = 0;
    streamEnd_ = size_;
}

FileAnalyser::FileAnalyser(const PanelSettings& panel, const Tuning& tuning) : panel_(panel), tuning_(tuning) {}

std::string FileAnalyser::Analyse(const std::filesystem::path& file, TrackSink& sink)
{
    const int rate = panel_.SampleRate();
    if (!reader_.Open(file, rate)) {
        failure_ = reader_.Failure();
        return French(failure_);
    }

    FileCapture capture(reader_);
    RowStage rows(sink, static_cast<double>(panel_.WindowSize()) / rate, tuning_, instrument_);
    QuietStages quiet(rows);
    const ReadingChoices reading = ReadReadingChoices(panel_.Added);
    const AnalysisParts parts{panel_, capture, quiet, quiet, quiet, quiet, quiet, rows, quiet, quiet, reading};
    // On the heap: its arrays are large for a stack, and one per file.
    auto controller = std::make_unique<AnalysisController>(parts);
    controller->Analyse();
    while (controller->State() == AnalysisState::Running && capture.BufferDone())
        controller->OnTick();
    controller->Stop();

    failure_ = *reader_.Failure().source ? reader_.Failure() : quiet.message;
    reader_.Close();
    return French(failure_);
}

std::string TableHeader(bool strings)
{
    return strings ? "fichier\tdebut_s\tfrequence_Hz\tnote\tcents\tcorde\n" : "fichier\tdebut_s\tfrequence_Hz\tnote\tcents\n";
}

void AppendTableRow(std::string& out, std::string_view file, const TrackRow& row, bool strings)
{
    for (const char c : file)
        out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
    out += '\t';
    char number[512]; // a fixed-point double needs at most 309 digits before the point
    auto result = std::to_chars(number, number + sizeof number, row.start, std::chars_format::fixed, 3);
    out.append(number, result.ptr);
    out += '\t';
    if (row.frequency > 0.0 && std::isfinite(row.frequency)) {
        result = std::to_chars(number, number + sizeof number, row.frequency, std::chars_format::fixed, 2);
        out.append(number, result.ec == std::errc{} ? result.ptr : number);
    } else {
        out += '0';
    }
    out += '\t';
    out += row.reading.text;
    out += '\t';
    // The cents readout without its unit.
    if (strings) {
        if (row.string.Shown()) {
            const std::string deviation = DeviationText(row.string.Cents);
            out += std::string_view(deviation).substr(0, deviation.rfind(' '));
            out += '\t';
            out += std::to_string(row.string.Number);
        } else {
            out += '\t';
        }
        out += '\n';
        return;
    }
    const std::string_view deviation = row.reading.deviation;
    out += deviation.substr(0, deviation.rfind(' '));
    out += '\n';
}

} // namespace tonalux
