#include "capture/CaptureSession.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

namespace tonalux {

CaptureSession::CaptureSession(Messages& messages, std::chrono::milliseconds startPatience)
    : messages_(messages), startPatience_(startPatience)
{
}

CaptureSession::~CaptureSession() = default;

bool CaptureSession::Watch(int signal)
{
    if (!notifier_ && signal >= 0 && QCoreApplication::instance()) {
        notifier_ = std::make_unique<QSocketNotifier>(signal, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { OnSignal(); });
        patience_ = std::make_unique<QTimer>();
        patience_->setSingleShot(true);
        patience_->setTimerType(Qt::PreciseTimer);
        QObject::connect(patience_.get(), &QTimer::timeout, patience_.get(), [this] {
            if (start_)
                EndStart(true);
        });
    }
    return static_cast<bool>(patience_);
}

bool CaptureSession::StartCapture(int rate, int size) { return Begin(rate, size, false); }

bool CaptureSession::Begin(int rate, int size, bool told)
{
    StopCapture();
    const auto began = std::chrono::steady_clock::now();
    auto start = std::make_shared<StartState>();
    if (const std::string error = OpenRun(rate, size, chosen_, start); !error.empty())
        return EndOfStart(error, told);
    const bool watched = Watch(Signal());
    start_ = start;
    // Without an event loop nothing could end the start later: wait for it
    // here, as long as the patience allows.
    if (start->WaitFor(watched ? std::min(kStartWait, startPatience_) : startPatience_) || !watched)
        return EndStart(told);
    // Slow, not failed: the window goes on while the path keeps at it, and
    // the run ends if it is not recording within the patience.
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    patience_->start(static_cast<int>(std::max(startPatience_ - spent, std::chrono::milliseconds(0)).count()));
    return true;
}

void CaptureSession::CheckStart()
{
    if (start_ && start_->Finished())
        EndStart(true);
}

// The start has ended, or has run out of patience. True when recording.
bool CaptureSession::EndStart(bool told)
{
    const std::shared_ptr<StartState> start = std::move(start_);
    StopPatience();
    if (!start) {
        if (told)
            NotifyStartDone(Windows() != nullptr);
        return Windows() != nullptr;
    }
    const char* note = StartNote();
    // Given up on, a start's run is closed by the path once it opens, if
    // it ever does; a failed one has closed what it opened.
    const bool answered = start->Abandon();
    const std::string error = answered ? start->Error() : std::string(kDeviceNotRespondingText);
    if (!error.empty()) {
        if (const WindowCycle* windows = Windows())
            Retire(*windows);
        StartFailed(answered);
    }
    return EndOfStart(error, told, note);
}

void CaptureSession::StopCapture()
{
    bool opened = true;
    if (const std::shared_ptr<StartState> start = std::move(start_)) {
        StopPatience();
        opened = start->Abandon() && start->Error().empty();
    }
    if (const WindowCycle* windows = Windows())
        Retire(*windows);
    CloseRun(opened);
}

void CaptureSession::ChooseSource(const std::string& name)
{
    const bool changed = name != chosen_;
    chosen_ = name;
    SourceChosen(changed);
}

void CaptureSession::StopPatience()
{
    if (patience_)
        patience_->stop();
}

bool CaptureSession::EndOfStart(const std::string& failure, bool told, const char* note)
{
    const bool started = failure.empty();
    if (told)
        NotifyStartDone(started);
    if (*note)
        messages_.ShowText({"Messages", note, {}});
    // The program's own text is translated; a library's reason is shown as
    // the library gives it.
    if (failure == kDeviceNotRespondingText)
        messages_.ShowText({"Messages", kDeviceNotRespondingText, {}});
    else if (!started)
        messages_.ShowMessage(failure);
    return started;
}

bool CaptureSession::BufferDone() const
{
    const WindowCycle* windows = Windows();
    return windows && windows->Done(0);
}

void CaptureSession::NextBuffer(std::uint8_t* samples)
{
    if (BufferDone())
        Windows()->Take(samples);
}

void CaptureSession::NextFullBuffer(std::uint8_t* samples, float* full, int size)
{
    WindowCycle* windows = Windows();
    if (windows && windows->Done(0) && windows->Size() == size)
        windows->Take(samples, full);
}

std::size_t CaptureSession::ReadStream(float* out, std::size_t max, bool& gap)
{
    gap = false;
    WindowCycle* windows = Windows();
    return windows ? windows->Stream().Read(out, max, gap) : 0;
}

int CaptureSession::BufferSize() const
{
    const WindowCycle* windows = Windows();
    return windows ? windows->Size() : 0;
}

long CaptureSession::WindowsDropped() const
{
    const WindowCycle* windows = Windows();
    return droppedBefore_ + (windows ? windows->Dropped() : 0);
}

} // namespace tonalux
