#include "window/AnalyseCommand.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QBuffer>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "files/FileAnalysis.h"
#include "files/SafeWrite.h"
#include "files/SettingsFile.h"
#include "tuning/InstrumentSettings.h"
#include "tuning/NoteReading.h"
#include "tuning/TuningSettings.h"
#include "window/Language.h"
#include "window/TrackPlot.h"

namespace tonalux {
namespace {

// Rows go out in blocks of this size, and at the end of each file.
constexpr std::size_t kOutputBlock = 64 * 1024;

class TableOutput : public TrackSink {
public:
    TableOutput(std::FILE* out, bool strings) : out_(out), strings_(strings) {}
    void Begin(std::string_view file, std::vector<TrackPoint>* track)
    {
        file_ = file;
        track_ = track;
    }
    void Row(const TrackRow& row) override
    {
        AppendTableRow(text_, file_, row, strings_);
        if (text_.size() >= kOutputBlock)
            Flush();
        if (track_)
            track_->push_back({static_cast<float>(row.start), static_cast<std::int16_t>(row.reading.note),
                               static_cast<float>(row.reading.cents)});
    }
    void Write(const std::string& text)
    {
        text_ += text;
        Flush();
    }
    // A table that cannot be written whole is lost: nothing more is sent,
    // and Lost() tells why.
    void Flush()
    {
        if (lost_ == 0) {
            errno = 0;
            if (std::fwrite(text_.data(), 1, text_.size(), out_) != text_.size() || std::fflush(out_) != 0)
                lost_ = errno != 0 ? errno : EIO;
        }
        text_.clear();
    }
    int Lost() const { return lost_; }

private:
    std::FILE* out_;
    bool strings_;
    int lost_ = 0;
    std::string text_;
    std::string_view file_;
    std::vector<TrackPoint>* track_ = nullptr;
};

// Standard error is for the files' faults: Qt's own notes (such as the
// offscreen platform's about its runtime directory) are left out.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "tonalux : %s\n", message.toLocal8Bit().constData());
}

// The name as its bytes were given, whatever their encoding.
void Report(const std::string& name, const QString& reason)
{
    const std::string line = FillText(
        QCoreApplication::translate("AnalyseCommand", "tonalux : « %1 » : %2\n").toStdString(),
        {name, reason.toStdString()});
    std::fputs(line.c_str(), stderr);
}

QString Text(const char* source) { return QCoreApplication::translate("AnalyseCommand", source); }

void ReportLostTable(int error)
{
    const QString reason = error == ENOSPC ? Text(QT_TRANSLATE_NOOP("AnalyseCommand", "disque plein"))
        : error == EFBIG                   ? Text(QT_TRANSLATE_NOOP("AnalyseCommand", "taille limite atteinte"))
                                           : Text(QT_TRANSLATE_NOOP("AnalyseCommand", "écriture impossible"));
    const std::string line = FillText(
        Text(QT_TRANSLATE_NOOP("AnalyseCommand", "tonalux : sortie standard : le tableau n'a pas pu être écrit (%1)\n"))
            .toStdString(),
        {reason.toStdString()});
    std::fputs(line.c_str(), stderr);
}

bool SavePlot(const std::string& name, const QImage& image)
{
    // Written whole or not at all, under the name's own bytes.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return false;
    std::error_code error;
    return WriteFileSafely(name, std::string_view(png.constData(), static_cast<std::size_t>(png.size())), error);
}

} // namespace

int RunAnalyseCommand(const CommandRequest& request, std::FILE* out)
{
    // No window system for the table: QCoreApplication. The picture's text
    // needs Qt's fonts, which only a QGuiApplication has; its offscreen
    // platform draws them without any display.
    static int argc = 1;
    static char name[] = "tonalux";
    static char* argv[] = {name, nullptr};
    qInstallMessageHandler(QuietQt);
    std::unique_ptr<QCoreApplication> app;
    if (request.plot.empty()) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("Tonalux");

    // The settings the window would read, from where it would read them;
    // nothing is created or written.
    const auto directory = ReadOnlySettingsLocation(
        ProgramDirectory(), QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString());
    PanelSettings panel = LoadSettings(directory / kSettingsFileName);
    UseLanguage(StartLanguage(directory / kSettingsFileName));
    if (request.reading != ReadingChoice::Settings)
        panel.Fundamental = request.reading == ReadingChoice::Fundamental;
    // The notes are named in the user's tuning, as the window names them. A
    // Scala file that cannot be used is said, as the window says it, and the
    // analysis goes on in equal temperament, as the window does.
    UserText problem;
    const Tuning tuning = TuningFromSettings(panel, problem, directory);
    if (*problem.source)
        Report(panel.Added.Get(kScalaName).value_or(kSettingsFileName),
               Translated(problem) + ' ' + Translated("TuningSettings", kEqualReplacesText));

    // So is the instrument, whose strings the rows follow as the window's
    // readouts do; an instrument file that cannot be used gives the
    // chromatic table.
    UserText instrumentProblem;
    const Instrument instrument = InstrumentFromSettings(panel.Added, instrumentProblem);
    if (instrumentProblem.source[0] != '\0')
        Report(panel.Added.Get(kInstrumentFileName).value_or(kSettingsFileName), Translated(instrumentProblem));

    FileAnalyser analyser(panel, tuning);
    analyser.SetInstrument(instrument);
    const bool strings = instrument.Count > 0;
    TableOutput table(out, strings);
    table.Write(TableHeader(strings));
    std::vector<TrackPoint> track;
    bool failed = false;
    bool firstAnalysed = false;
    for (std::size_t i = 0; i < request.files.size() && table.Lost() == 0; ++i) {
        const std::string& file = request.files[i];
        const bool plotting = i == 0 && !request.plot.empty();
        table.Begin(file, plotting ? &track : nullptr);
        const std::string error = analyser.Analyse(file, table);
        table.Flush();
        if (!error.empty()) {
            Report(file, Translated(analyser.Failure()));
            failed = true;
        }
        if (plotting)
            firstAnalysed = error.empty() || !track.empty();
    }

    // Nothing more is worth doing for a table nobody receives.
    if (table.Lost() != 0) {
        ReportLostTable(table.Lost());
        return 1;
    }
    if (!request.plot.empty()) {
        if (!firstAnalysed) {
            Report(request.plot, Text(QT_TRANSLATE_NOOP(
                                     "AnalyseCommand", "image non dessinée, le premier fichier n'a pas pu être analysé")));
            failed = true;
        } else {
            const double window = static_cast<double>(panel.WindowSize()) / panel.SampleRate();
            const double duration = track.empty() ? window : track.back().start + window;
            const QString reading = panel.Fundamental ? Text(QT_TRANSLATE_NOOP("AnalyseCommand", "fondamentale"))
                                                      : Text(QT_TRANSLATE_NOOP("AnalyseCommand", "pic dominant"));
            const QString title = QString::fromLocal8Bit(request.files.front().c_str()) + QStringLiteral("  —  ") + reading;
            if (!SavePlot(request.plot, DrawTrack(track, duration, window, panel.ColourMode, title,
                                                    [&tuning](int note) { return WrittenNotePitch(note, tuning); }))) {
                Report(request.plot, Text(QT_TRANSLATE_NOOP("AnalyseCommand", "écriture de l'image impossible")));
                failed = true;
            }
        }
    }
    return failed ? 1 : 0;
}

} // namespace tonalux
