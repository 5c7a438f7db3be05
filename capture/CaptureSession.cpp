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
        QObject::connect(patience_.get(), &QTimer::timeout, patience_.get(), [this] { OnStartPatienceOver(); });
    }
    return static_cast<bool>(patience_);
}

std::chrono::milliseconds CaptureSession::StartWait() const
{
    return patience_ ? std::min(kStartWait, startPatience_) : startPatience_;
}

void CaptureSession::StartPatience(std::chrono::milliseconds left)
{
    if (patience_)
        patience_->start(static_cast<int>(std::max(left, std::chrono::milliseconds(0)).count()));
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
