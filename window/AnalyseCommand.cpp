/*
 * Runs one analysis request: it sets up the Qt application object, loads the settings, tuning and
 * instrument, then sends each file through an analyser that pushes its results into a sink. Sinks
 * turn results into text rows for one shared TableOutput, which writes them in blocks and
 * remembers the first write error. The file loops test that error before each file, so a dead
 * output ends the run. Points of the first file are set aside on the way and drawn once the last
 * file is done. A file that fails is reported on standard error and makes the exit status 1, but
 * the files after it are still analysed.
 */
#include "window/AnalyseCommand.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QBuffer>
#include <QPainter>
#include <QSaveFile>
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
#include "pitchtrack/FileNotes.h"
#include "pitchtrack/PitchHistory.h"
#include "window/PitchCurve.h"
#include "window/Language.h"
#include "window/TrackPlot.h"

namespace tonalux {
namespace {

// Rows go out in blocks of this size, and at the end of each file.
constexpr std::size_t kOutputBlock = 64 * 1024;

// Begin() must come before a file's rows, as it sets the name and the track they use. The
// destructor writes nothing, so the last rows, when they come to less than a block, reach the
// output only if the caller ends with Flush().
class TableOutput : public TrackSink {
public:
    TableOutput(std::FILE* out, bool strings) : out_(out), strings_(strings) {}
    // The name is held as a view, so the string behind it must live until the file's last row. A
    // null track means that no points are kept for a picture.
    void Begin(std::string_view file, std::vector<TrackPoint>* track)
    {
        file_ = file;
        track_ = track;
    }
    void Row(const TrackRow& row) override
    {
        AppendTableRow(text_, file_, row, strings_);
        // Tested after the whole row is appended: a block may run past 64 KiB by part of a row,
        // but a row is never split between two writes.
        if (text_.size() >= kOutputBlock)
            Flush();
        if (track_)
            track_->push_back({static_cast<float>(row.start), static_cast<std::int16_t>(row.reading.note),
                               static_cast<float>(row.reading.cents)});
    }
    void Add(const std::string& text)
    {
        text_ += text;
        if (text_.size() >= kOutputBlock)
            Flush();
    }
    // Flushed at once, unlike Add(). Used for the header, it finds an unwritable output before the
    // first file is analysed, since the loops test Lost() first.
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
            // Cleared so that an error left by some earlier call is not taken for the cause. If
            // the write sets none, EIO stands in, which keeps lost_ nonzero after a failure.
            errno = 0;
            // fwrite may only fill the stream's buffer, so a full disk can show itself at fflush
            // alone; both count. With no text the write asks for 0 bytes, gets 0 and passes.
            if (std::fwrite(text_.data(), 1, text_.size(), out_) != text_.size() || std::fflush(out_) != 0)
                lost_ = errno != 0 ? errno : EIO;
        }
        // Cleared after a loss too: the file in progress still runs to its end, and its rows must
        // not pile up in memory.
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
    // Qt ends the program itself after a fatal message, once this handler has returned, so the
    // line is printed first.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "tonalux : %s\n", message.toLocal8Bit().constData());
}

// The name as its bytes were given, whatever their encoding.
void Report(const std::string& name, const QString& reason)
{
    // Only the pattern is translated through QString. The name is put in afterwards as a
    // std::string, so bytes that are not valid text come out unchanged.
    const std::string line = FillText(
        QCoreApplication::translate("AnalyseCommand", "tonalux : « %1 » : %2\n").toStdString(),
        {name, reason.toStdString()});
    std::fputs(line.c_str(), stderr);
}

// Callers wrap their literals in QT_TRANSLATE_NOOP because Qt's extraction tool cannot see a
// string that arrives here as a variable.
QString Text(const char* source) { return QCoreApplication::translate("AnalyseCommand", source); }

void ReportLostTable(int error)
{
    // Two causes the user can act on are named; the rest, the EIO of Flush() among them, share the
    // general wording.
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
    // The image is encoded in memory first, so a failed encoding returns before the target file is
    // touched. The format is given outright and does not depend on the name's extension.
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return false;
    std::error_code error;
    return WriteFileSafely(name, std::string_view(png.constData(), static_cast<std::size_t>(png.size())), error);
}

// --notes: the held notes' rows, written as each file's notes end.
class NotesOutput : public HeldNoteSink, public StringNoteSink {
public:
    // Keeps references to both, so the table and the tuning must outlive this object. Rows go
    // through Add(), and thus share the table's blocks and its record of a lost output.
    NotesOutput(TableOutput& table, const Tuning& tuning) : table_(table), tuning_(tuning) {}
    void Begin(std::string_view file) { file_ = file; }
    void Note(const HeldNote& note) override
    {
        text_.clear();
        AppendHeldNoteRow(text_, file_, note, tuning_);
        table_.Add(text_);
    }
    // With instrument=piano: the string's B in a seventh column.
    void Note(const HeldNote& note, const StringFit& fit) override
    {
        text_.clear();
        AppendHeldNoteRow(text_, file_, note, tuning_, &fit);
        table_.Add(text_);
    }

private:
    TableOutput& table_;
    const Tuning& tuning_;
    std::string_view file_;
    std::string text_;
};

// The dense track of the file drawn, kept whole for the picture.
class KeptPoints : public PointSink {
public:
    void Point(const PitchPoint& point) override { points.push_back(point); }
    std::vector<PitchPoint> points;
};

// Replays the kept points, in the order they came, through a new PitchHistory and draws the curve
// from that; the rows of the table play no part.
QImage DrawNotesPicture(const KeptPoints& kept, const Tuning& tuning, bool colour, const QString& title)
{
    // At least one second, even with no points, which also keeps the division below away from
    // zero. With 500 points, the last at 5.0 s, Reserve() gets 6.0 and 500 / 5 + 1 = 101.
    const double duration = kept.points.empty() ? 1.0 : std::max(1.0, kept.points.back().time);
    PitchHistory history;
    history.Reserve(duration + 1.0, kept.points.size() / duration + 1.0, false);
    history.Segmenter().Start(100.0, tuning);
    for (const PitchPoint& p : kept.points)
        history.Point(p);
    NoteAxis axis;
    axis.SetTuning(tuning);
    std::array<QString, NoteAxis::kNotes> names;
    // Axis labels are read in the same tuning that the table's rows are given, so the picture and
    // the rows name notes alike.
    for (int n = 0; n < NoteAxis::kNotes; ++n)
        names[static_cast<std::size_t>(n)] = QString::fromStdString(ReadNote(axis.Pitch(n), tuning).text);
    QImage image(kPlotWidth, kPlotHeight, QImage::Format_RGB32);
    image.fill(QColor(18, 18, 22));
    QPainter painter(&image);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(225, 225, 230));
    painter.drawText(QRect(20, 0, kPlotWidth - 40, 50), Qt::AlignVCenter | Qt::AlignLeft, title);
    const CurveScene scene{history, axis, names, duration, duration, colour, false, nullptr};
    // Starts below the 50-pixel title band. Its bottom edge is at 56 + kPlotHeight - 76, which
    // leaves 20 pixels under it, the same margin as at the left and right.
    DrawPitchCurve(painter, QRectF(20, 56, kPlotWidth - 40, kPlotHeight - 76), scene);
    return image;
}

int RunNotesCommand(const CommandRequest& request, const PanelSettings& panel, const Tuning& tuning, std::FILE* out)
{
    auto analyser = std::make_unique<FileNotesAnalyser>(panel, tuning);
    TableOutput table(out, false);
    NotesOutput notes(table, tuning);
    // One flag picks both the header and the analysis call, so the seventh column is announced
    // exactly when the string fits are asked for.
    const bool piano = panel.Added.Get(kInstrumentName) == kPianoKey;
    table.Write(HeldNotesHeader(piano));
    KeptPoints kept;
    bool failed = false;
    bool firstAnalysed = false;
    for (std::size_t i = 0; i < request.files.size() && table.Lost() == 0; ++i) {
        const std::string& file = request.files[i];
        // Only the first file is drawn. The others get a null point sink, so kept never mixes two
        // files.
        const bool plotting = i == 0 && !request.plot.empty();
        notes.Begin(file);
        PointSink* points = plotting ? &kept : nullptr;
        const std::string error = piano ? analyser->AnalyseStrings(file, notes, points)
                                        : analyser->Analyse(file, notes, points);
        // Sent before the fault is reported, so on a shared terminal the file's rows stand above
        // its error line. It also brings Lost() up to date for the loop's test.
        table.Flush();
        if (!error.empty()) {
            // The returned string only tells whether the analysis failed; the wording shown comes
            // from Failure(), in the interface's language.
            Report(file, Translated(analyser->Failure()));
            failed = true;
        }
        // A file that broke off partway is still drawn from the points it gave before the fault.
        if (plotting)
            firstAnalysed = error.empty() || !kept.points.empty();
    }
    if (table.Lost() != 0) {
        ReportLostTable(table.Lost());
        return 1;
    }
    if (!request.plot.empty()) {
        if (!firstAnalysed) {
            Report(request.plot, Text(QT_TRANSLATE_NOOP(
                                     "AnalyseCommand", "image non dessinée, le premier fichier n'a pas pu être analysé")));
            failed = true;
        } else if (!SavePlot(request.plot, DrawNotesPicture(kept, tuning, panel.ColourMode,
                                                            QString::fromLocal8Bit(request.files.front().c_str())
                                                                + QStringLiteral("  —  ")
                                                                + Text(QT_TRANSLATE_NOOP("AnalyseCommand", "notes tenues"))))) {
            Report(request.plot, Text(QT_TRANSLATE_NOOP("AnalyseCommand", "écriture de l'image impossible")));
            failed = true;
        }
    }
    return failed ? 1 : 0;
}

} // namespace

int RunAnalyseCommand(const CommandRequest& request, std::FILE* out)
{
    // No window system for the table: QCoreApplication. The picture's text
    // needs Qt's fonts, which only a QGuiApplication has; its offscreen
    // platform draws them without any display.
    static int argc = 1;
    // Qt keeps references to argc and argv for as long as the application object lives, hence the
    // static storage. The real command line is not passed on, so Qt sees no option here.
    static char name[] = "tonalux";
    static char* argv[] = {name, nullptr};
    // Installed before the application object is made, so that messages from its start-up are
    // filtered too.
    qInstallMessageHandler(QuietQt);
    std::unique_ptr<QCoreApplication> app;
    if (request.plot.empty()) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        // Must be set before the constructor below, which chooses the platform. It replaces any
        // value the user's environment holds.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Must precede the lookup below: Qt builds AppConfigLocation from the application's name, so
    // without it another directory would be searched.
    QCoreApplication::setApplicationName("Tonalux");

    // The settings the window would read, from where it would read them;
    // nothing is created or written.
    const auto directory = ReadOnlySettingsLocation(
        ProgramDirectory(), QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString());
    PanelSettings panel = LoadSettings(directory / kSettingsFileName);
    UseLanguage(StartLanguage(directory / kSettingsFileName));
    // Settings leaves the loaded value alone. Peak makes it false and Fundamental true, in this
    // copy of the panel only.
    if (request.reading != ReadingChoice::Settings)
        panel.Fundamental = request.reading == ReadingChoice::Fundamental;
    // The notes are named in the user's tuning, as the window names them. A
    // Scala file that cannot be used is said, as the window says it, and the
    // analysis goes on in equal temperament, as the window does.
    UserText problem;
    const Tuning tuning = TuningFromSettings(panel, problem, directory, InterfaceLanguage());
    if (*problem.source)
        Report(panel.Added.Get(kScalaName).value_or(kSettingsFileName),
               Translated(problem) + ' ' + Translated("TuningSettings", kEqualReplacesText));

    // So is the instrument, whose strings the rows follow as the window's
    // readouts do; an instrument file that cannot be used gives the
    // chromatic table.
    UserText instrumentProblem;
    const Instrument instrument = InstrumentFromSettings(panel.Added, instrumentProblem, tuning.Names);
    if (instrumentProblem.source[0] != '\0')
        Report(panel.Added.Get(kInstrumentFileName).value_or(kSettingsFileName), Translated(instrumentProblem));

    // Placed after the tuning and instrument checks, so their faults are reported for the held
    // notes as well.
    if (request.notes)
        return RunNotesCommand(request, panel, tuning, out);

    FileAnalyser analyser(panel, tuning);
    analyser.SetInstrument(instrument);
    // Decides the header and the rows together, since both must have the same columns.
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
            // One analysis window in seconds. A row is timed by its window's start, so the drawing
            // runs one window past the last row: with 4800 samples at 48000 a second, a last start
            // of 2.0 gives 2.1. A file analysed without a row gets the length of one window.
            const double window = static_cast<double>(panel.WindowSize()) / panel.SampleRate();
            const double duration = track.empty() ? window : track.back().start + window;
            const QString reading = panel.Fundamental ? Text(QT_TRANSLATE_NOOP("AnalyseCommand", "fondamentale"))
                                                      : Text(QT_TRANSLATE_NOOP("AnalyseCommand", "pic dominant"));
            // The name is decoded for display only; the analyser was given its original bytes.
            const QString title = QString::fromLocal8Bit(request.files.front().c_str()) + QStringLiteral("  —  ") + reading;
            if (!SavePlot(request.plot, DrawTrack(track, duration, window, panel.ColourMode, title,
                                                    [&tuning](int note) { return WrittenNotePitch(note, tuning); },
                                                    tuning.Names))) {
                Report(request.plot, Text(QT_TRANSLATE_NOOP("AnalyseCommand", "écriture de l'image impossible")));
                failed = true;
            }
        }
    }
    return failed ? 1 : 0;
}

} // namespace tonalux
