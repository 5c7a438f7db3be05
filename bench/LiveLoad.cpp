// The processor time a live analysis of the sound card costs, through the
// real window (drawn offscreen):
//
//   build/bench/tonalux_live_load SECONDS default|fastest [peak|fundamental] [pulse|portaudio]
//
// The last argument picks the capture: the sound server's own client (the
// default) or PortAudio. scripts/measure-live-load.sh starts a private sound
// server, plays a tone into it and runs both settings on both. Prints the share of one core the whole
// process used (user and system time over wall time, after a two-second
// warm-up), the frames per second and the last readout.

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "capture/MakeCapture.h"
#include "control/SettingsPanel.h"
#include "window/Form1.h"

namespace {

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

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

    QTemporaryDir files;
    PrintedMessages messages;
    const std::unique_ptr<tonalux::Capture> capture =
        tonalux::MakeCapture(messages, portAudio ? tonalux::CapturePath::PortAudio : tonalux::CapturePath::SoundServer);
    tonalux::Form1 form(*capture, messages, files.path().toStdString());
    form.show();

    using tonalux::Bar;
    tonalux::SettingsPanel& panel = form.Panel();
    if (fastest) {
        panel.ScrollBar(Bar::SampleRate)->setValue(15);
        panel.ScrollBar(Bar::Window)->setValue(8);
        panel.ScrollBar(Bar::Refresh)->setValue(0);
    }
    if (fundamental)
        panel.ReadingButton()->click();
    panel.AnalyseButton()->click();
    if (form.Controller().State() != tonalux::AnalysisState::Running)
        return 1;

    double startCpu = 0;
    long startFrames = 0;
    QElapsedTimer wall;
    QTimer::singleShot(2000, [&] {
        startCpu = ProcessorSeconds();
        startFrames = form.Controller().FramesRun();
        wall.start();
        QTimer::singleShot(static_cast<int>(seconds * 1000), &app, &QApplication::quit);
    });
    app.exec();

    const double elapsed = wall.elapsed() / 1000.0;
    const double cpu = ProcessorSeconds() - startCpu;
    const long frames = form.Controller().FramesRun() - startFrames;
    std::printf("%s, %s settings (%d points at %d Hz, %d ms refresh, %s reading): %.1f s, processor %.2f s = %.2f%% "
                "of one core, %ld frames = %.1f per second, readout \"%s\"\n",
                portAudio ? "PortAudio" : "sound server", fastest ? "fastest" : "default", form.Settings().WindowSize(), form.Settings().SampleRate(),
                form.Settings().RefreshPeriod(), fundamental ? "fundamental" : "strongest-peak", elapsed, cpu,
                100.0 * cpu / elapsed, frames, frames / elapsed, qPrintable(form.findChild<QLabel*>("Label8")->text()));
    panel.StopButton()->click();
    return form.Controller().State() == tonalux::AnalysisState::Idle && frames > 0 ? 0 : 1;
}
