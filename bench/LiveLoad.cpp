// The processor time a live analysis of the sound card costs, through the
// real window (drawn offscreen):
//
//   build/bench/tonalux_live_load SECONDS default|fastest [peak|fundamental] [pulse|portaudio] [still|moving]
//                                 [curve|spectrogram]
//
// "curve" opens the pitch curve window for the run, "spectrogram" opens it
// with its spectrogram on (scripts/measure-curve-load.sh compares them with
// the window closed).
//
// The fourth argument picks the capture: the sound server's own client (the
// default) or PortAudio. scripts/measure-live-load.sh starts a private sound
// server, plays a tone into it and runs both settings on both. Prints the
// share of one core the whole process used (user and system time over wall
// time, after a two-second warm-up), the frames per second and the last
// readout; then the share of each kind of thread, from the kernel's count of
// each thread's time on a processor: the window's thread, the capture's own
// threads, and the rest.
//
// "still" holds the cents gauge's strobe still between frames, for this
// measurement only: its timer is taken off the event loop at its first tick,
// so that the stripes' own wakeups and repaints drop out of the figures and
// what the animation costs can be told apart from what the capture costs.
// The frames' repaints still show the stripes where they stand, as they do
// running. The program itself has no such switch; everything else it draws
// is drawn as ever.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimerEvent>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "capture/MakeCapture.h"
#include "control/SettingsPanel.h"
#include "notes/CentsGauge.h"
#include "window/Form1.h"
#include "window/PitchHistoryWindow.h"

namespace {

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Each live thread's time on a processor so far, in seconds, with its name:
// the first field of /proc/self/task/<tid>/schedstat counts nanoseconds,
// where the clock ticks of /proc/.../stat would count 10 ms steps.
struct ThreadTime {
    std::string name;
    double seconds = 0;
};

std::map<long, ThreadTime> ThreadTimes()
{
    std::map<long, ThreadTime> times;
    const QDir tasks("/proc/self/task");
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + "/comm"));
        QFile schedstat(tasks.filePath(tid + "/schedstat"));
        if (!comm.open(QIODevice::ReadOnly) || !schedstat.open(QIODevice::ReadOnly))
            continue; // the thread has just ended
        const QByteArray name = comm.readAll().trimmed();
        const QByteArray ns = schedstat.readAll().split(' ').value(0);
        times[tid.toLong()] = {name.toStdString(), ns.toDouble() / 1e9};
    }
    return times;
}

// The kinds of thread whose shares are reported apart. The capture's own
// threads: the sound server's client ("tonalux-pulse"); PortAudio's
// callback thread, which has no name of its own and so carries the
// program's, and the client thread of ALSA's pulse plugin under it
// ("threaded-ml", libpulse's threaded main loop).
enum class Kind { Window, Capture, Other };

Kind KindOf(long tid, const std::string& name, const std::string& programName)
{
    if (tid == getpid())
        return Kind::Window;
    if (name == "tonalux-pulse" || name == "threaded-ml" || name == programName)
        return Kind::Capture;
    return Kind::Other;
}

// Swallows the strobe timer's tick and takes the timer off the event loop,
// which then no longer wakes for it. The timer still counts as running, so
// the gauge never starts it again.
struct StrobeHold : QObject {
    int held = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Timer)
            return QObject::eventFilter(watched, event);
        QAbstractEventDispatcher::instance()->unregisterTimer(static_cast<QTimerEvent*>(event)->timerId());
        ++held;
        return true;
    }
};

// Counts the repaints of the strobe band alone: the animation's steps between
// frames, and those of frames that change nothing else of the gauge.
struct StrobePaints : QObject {
    long steps = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint &&
            static_cast<QPaintEvent*>(event)->rect().top() >= tonalux::CentsGauge::kStrobeTop)
            ++steps;
        return QObject::eventFilter(watched, event);
    }
};

struct PrintedMessages : tonalux::Messages {
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "message: %s\n", text.c_str()); }
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    const bool fastest = argc > 2 && std::strcmp(argv[2], "fastest") == 0;
    const bool fundamental = argc > 3 && std::strcmp(argv[3], "fundamental") == 0;
    const bool portAudio = argc > 4 && std::strcmp(argv[4], "portaudio") == 0;
    const bool still = argc > 5 && std::strcmp(argv[5], "still") == 0;
    const char* curve = argc > 6 ? argv[6] : "";

    QTemporaryDir files;
    PrintedMessages messages;
    const std::unique_ptr<tonalux::Capture> capture =
        tonalux::MakeCapture(messages, portAudio ? tonalux::CapturePath::PortAudio : tonalux::CapturePath::SoundServer);
    tonalux::Form1 form(*capture, messages, files.path().toStdString());
    form.show();

    tonalux::CentsGauge* gauge = form.Gauge();
    StrobeHold hold;
    if (still) {
        // The strobe's timer; the marker's glide keeps its own.
        const QList<QTimer*> timers = gauge->findChildren<QTimer*>("StrobeTimer");
        if (timers.size() != 1) {
            std::fprintf(stderr, "the gauge has %lld strobe timers, not one: its strobe cannot be held still\n",
                         static_cast<long long>(timers.size()));
            return 1;
        }
        timers.front()->installEventFilter(&hold);
    }
    StrobePaints strobePaints;
    gauge->installEventFilter(&strobePaints);

    using tonalux::Bar;
    tonalux::SettingsPanel& panel = form.Panel();
    if (fastest) {
        panel.ScrollBar(Bar::SampleRate)->setValue(15);
        panel.ScrollBar(Bar::Window)->setValue(8);
        panel.ScrollBar(Bar::Refresh)->setValue(0);
    }
    if (fundamental)
        panel.ReadingButton()->click();
    if (std::strcmp(curve, "curve") == 0 || std::strcmp(curve, "spectrogram") == 0) {
        form.HistoryButton()->click();
        form.History().SetSpectrum(std::strcmp(curve, "spectrogram") == 0);
    }
    panel.AnalyseButton()->click();
    if (form.Controller().State() != tonalux::AnalysisState::Running)
        return 1;

    double startCpu = 0;
    long startFrames = 0;
    long startSteps = 0;
    std::map<long, ThreadTime> startThreads;
    std::map<long, ThreadTime> endThreads;
    QElapsedTimer wall;
    QTimer::singleShot(2000, [&] {
        startThreads = ThreadTimes();
        startCpu = ProcessorSeconds();
        startFrames = form.Controller().FramesRun();
        startSteps = strobePaints.steps;
        wall.start();
        QTimer::singleShot(static_cast<int>(seconds * 1000), &app, [&] {
            endThreads = ThreadTimes();
            app.quit();
        });
    });
    app.exec();

    const double elapsed = wall.elapsed() / 1000.0;
    const double cpu = ProcessorSeconds() - startCpu;
    const long frames = form.Controller().FramesRun() - startFrames;
    const long steps = strobePaints.steps - startSteps;
    std::printf("%s, %s settings (%d points at %d Hz, %d ms refresh, %s reading%s%s): %.1f s, processor %.2f s = %.2f%% "
                "of one core, %ld frames = %.1f per second, readout \"%s\"\n",
                portAudio ? "PortAudio" : "sound server", fastest ? "fastest" : "default", form.Settings().WindowSize(),
                form.Settings().SampleRate(), form.Settings().RefreshPeriod(), fundamental ? "fundamental" : "strongest-peak",
                *curve ? ", " : "", curve, elapsed, cpu,
                100.0 * cpu / elapsed, frames, frames / elapsed, qPrintable(form.findChild<QLabel*>("Label8")->text()));

    // Per thread: its time over the same wall time. A thread that began
    // during the measurement counts from zero; one that ended is missing.
    const std::string programName = endThreads.count(getpid()) ? endThreads[getpid()].name : std::string();
    double shares[3] = {};
    std::map<std::string, double> captureThreads;
    for (const auto& [tid, end] : endThreads) {
        const auto start = startThreads.find(tid);
        const double share = 100.0 * (end.seconds - (start != startThreads.end() ? start->second.seconds : 0.0)) / elapsed;
        const Kind kind = KindOf(tid, end.name, programName);
        shares[static_cast<int>(kind)] += share;
        if (kind == Kind::Capture)
            captureThreads[end.name == programName ? "PortAudio" : end.name] += share;
    }
    std::string names;
    for (const auto& [name, share] : captureThreads) {
        char part[64];
        std::snprintf(part, sizeof part, "%s%s %.2f%%", names.empty() ? "" : ", ", name.c_str(), share);
        names += part;
    }
    std::printf("  threads (%s, strobe %s, %.1f steps per second): window %.2f%%, capture %.2f%% (%s), other %.2f%%\n",
                portAudio ? "PortAudio" : "sound server", still ? "held still" : "moving", steps / elapsed,
                shares[static_cast<int>(Kind::Window)], shares[static_cast<int>(Kind::Capture)], names.c_str(),
                shares[static_cast<int>(Kind::Other)]);
    panel.StopButton()->click();
    return form.Controller().State() == tonalux::AnalysisState::Idle && frames > 0 ? 0 : 1;
}
