// A measured run of the window at its fastest settings (256 points at
// 32768 Hz, 1 ms refresh) over the synthetic tone: the frame rate the event
// loop sustains, and the median time of one frame with the repaint of what it
// changed (trace and readouts).
//
//   build/tests/window/window_frame_rate [SECONDS] [peak|fundamental]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "control/SettingsPanel.h"
#include "control/SyntheticTone.h"
#include "window/Form1.h"

namespace {

struct NoMessages : tonalux::Messages {
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "message: %s\n", text.c_str()); }
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    const bool fundamental = argc > 2 && std::string(argv[2]) == "fundamental";

    tonalux::SyntheticTone tone(440.0);
    NoMessages messages;
    QTemporaryDir files;
    tonalux::Form1 form(tone, messages, files.path().toStdString());
    form.show();
    app.processEvents();

    using tonalux::Bar;
    tonalux::SettingsPanel& panel = form.Panel();
    panel.ScrollBar(Bar::SampleRate)->setValue(15);
    panel.ScrollBar(Bar::Window)->setValue(8);
    panel.ScrollBar(Bar::Refresh)->setValue(0);
    if (fundamental)
        panel.ReadingButton()->click();
    panel.AnalyseButton()->click();

    // The event loop as the program runs it: timer, frames, paints.
    const long before = tone.WindowsDelivered();
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    const double elapsed = clock.nsecsElapsed() / 1e9;
    const long frames = tone.WindowsDelivered() - before;

    // One frame at a time, then the paint it caused.
    form.Timer().Timer()->stop();
    std::vector<double> frameMs;
    std::vector<double> withPaintMs;
    const long measuredBefore = tone.WindowsDelivered();
    for (int k = 0; k < 2000; ++k) {
        QElapsedTimer t;
        t.start();
        form.Timer().Tick();
        const double frame = t.nsecsElapsed() / 1e6;
        app.processEvents();
        withPaintMs.push_back(t.nsecsElapsed() / 1e6);
        frameMs.push_back(frame);
    }
    const long measured = tone.WindowsDelivered() - measuredBefore;
    form.Controller().Stop();

    std::printf("settings: %d points at %d Hz, refresh %d ms, %s reading\n", form.Settings().WindowSize(),
                form.Settings().SampleRate(), form.Settings().RefreshPeriod(),
                form.Settings().Fundamental ? "fundamental" : "strongest-peak");
    std::printf("sustained: %ld frames in %.2f s = %.1f frames per second\n", frames, elapsed, frames / elapsed);
    std::printf("measured one by one: %ld frames\n", measured);
    std::printf("median frame (capture copy, trace, transform, estimate, readout): %.3f ms\n", Median(frameMs));
    std::printf("median frame with the repaint of trace and readouts: %.3f ms\n", Median(withPaintMs));
    return 0;
}
