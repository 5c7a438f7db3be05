// A long analysis through the real window, from the synthetic source at the
// fastest settings (256 points at 32768 Hz, 1 ms refresh), drawn offscreen:
//
//   build/bench/tonalux_long_run 3600 > long-run.log
//
// Prints the resident memory once a minute, and at the end the frames
// analysed, the resident memory after the first ten seconds and at the end,
// and every warning Qt reported.

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "control/SettingsPanel.h"
#include "control/SyntheticTone.h"
#include "window/Form1.h"

namespace {

long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int warnings = 0;

void CountWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        ++warnings;
        std::fprintf(stderr, "qt: %s\n", qPrintable(text));
    }
}

struct NoMessages : tonalux::Messages {
    int shown = 0;
    void ShowMessage(const std::string& text) override
    {
        ++shown;
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(CountWarnings);
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;

    QTemporaryDir files;
    tonalux::SyntheticTone tone(440.4);
    NoMessages messages;
    tonalux::Form1 form(tone, messages, files.path().toStdString());
    form.show();

    using tonalux::Bar;
    tonalux::SettingsPanel& panel = form.Panel();
    panel.ScrollBar(Bar::SampleRate)->setValue(15);
    panel.ScrollBar(Bar::Window)->setValue(8);
    panel.ScrollBar(Bar::Refresh)->setValue(0);
    panel.AnalyseButton()->click();

    long startKiB = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer minute;
    QObject::connect(&minute, &QTimer::timeout, [&] {
        const long kib = ResidentKiB();
        if (startKiB == 0)
            startKiB = kib;
        std::printf("%6lld s  frames %ld  resident %ld KiB\n", clock.elapsed() / 1000,
                    form.Controller().FramesRun(), kib);
        std::fflush(stdout);
        if (minute.interval() < 60000)
            minute.start(60000);
    });
    minute.start(10000);
    QTimer::singleShot(seconds * 1000, &app, [&] {
        panel.StopButton()->click();
        app.quit();
    });
    app.exec();

    const long endKiB = ResidentKiB();
    std::printf("frames analysed: %ld in %lld s (%.1f per second)\n", form.Controller().FramesRun(),
                clock.elapsed() / 1000, form.Controller().FramesRun() * 1000.0 / clock.elapsed());
    std::printf("resident memory: %ld KiB after 10 s, %ld KiB at the end\n", startKiB, endKiB);
    std::printf("warnings: %d, messages: %d\n", warnings, messages.shown);
    return 0;
}
