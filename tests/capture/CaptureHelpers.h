#pragma once

// Driving a capture the way the window does, through the event loop, and
// reading what its windows hold.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "control/Capture.h"
#include "control/Messages.h"

namespace tonalux {

struct MessageRecorder : Messages {
    void ShowMessage(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// Waits for the buffer-done notification through the event loop, the way the
// frame cycle learns of it. Returns the milliseconds waited, or -1.
inline qint64 WaitForCaptureWindow(Capture& capture, int timeoutMs)
{
    QEventLoop loop;
    bool notified = false;
    capture.SetBufferDoneHandler([&] {
        notified = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    if (!capture.BufferDone())
        loop.exec();
    capture.SetBufferDoneHandler(nullptr);
    return notified || capture.BufferDone() ? timer.elapsed() : -1;
}

// Starts recording and, for a start that goes on after StartCapture returns,
// waits for its end the way the window does (at most `patience` and a
// margin). True when recording.
inline bool StartCaptureAndWait(Capture& capture, int rate, int size, std::chrono::milliseconds patience)
{
    std::optional<bool> ended;
    capture.SetStartHandler([&](bool started) { ended = started; });
    bool started = capture.StartCapture(rate, size);
    QElapsedTimer timer;
    timer.start();
    while (started && capture.Starting() && !ended && timer.elapsed() < patience.count() + 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    capture.SetStartHandler(nullptr);
    if (ended)
        started = *ended;
    return started && !capture.Starting();
}

// Waits for buffer 0 and takes it; a failure when none comes in time.
inline std::vector<std::uint8_t> TakeCaptureWindow(Capture& capture, int size, int timeoutMs = 3000)
{
    std::vector<std::uint8_t> window(size);
    if (WaitForCaptureWindow(capture, timeoutMs) < 0)
        ADD_FAILURE() << "no window within " << timeoutMs << " ms";
    else
        capture.NextBuffer(window.data());
    return window;
}

// Strongest bin of the window by a direct DFT, the mean (silence is 128)
// removed first.
inline int StrongestBin(const std::vector<std::uint8_t>& window)
{
    const int n = static_cast<int>(window.size());
    double mean = 0;
    for (auto sample : window)
        mean += sample;
    mean /= n;
    std::vector<double> cosine(n), sine(n);
    for (int i = 0; i < n; ++i) {
        cosine[i] = std::cos(2 * std::numbers::pi * i / n);
        sine[i] = std::sin(2 * std::numbers::pi * i / n);
    }
    int best = 0;
    double bestPower = -1;
    for (int k = 1; k < n / 2; ++k) {
        double re = 0, im = 0;
        for (int i = 0, phase = 0; i < n; ++i, phase = (phase + k) % n) {
            re += (window[i] - mean) * cosine[phase];
            im -= (window[i] - mean) * sine[phase];
        }
        if (re * re + im * im > bestPower) {
            bestPower = re * re + im * im;
            best = k;
        }
    }
    return best;
}

// The frequency of the strongest bin of a window of `rate` samples a second.
inline double StrongestHz(const std::vector<std::uint8_t>& window, int rate)
{
    return static_cast<double>(StrongestBin(window)) * rate / static_cast<double>(window.size());
}

// How far apart the window's lowest and highest levels are: 0 for silence,
// and for no window at all.
inline int Span(const std::vector<std::uint8_t>& window)
{
    if (window.empty())
        return 0;
    const auto [low, high] = std::minmax_element(window.begin(), window.end());
    return *high - *low;
}

} // namespace tonalux
