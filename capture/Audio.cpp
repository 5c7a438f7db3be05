#include "capture/Audio.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

namespace tonalux {

Audio::Audio(Messages& messages, std::unique_ptr<CaptureDriver> driver, std::chrono::milliseconds startPatience)
    : messages_(messages), startPatience_(startPatience),
      streamName_(QCoreApplication::translate("Messages", kStreamName).toStdString()), driver_(std::move(driver))
{
    Watch(driver_->Signal());
}

Audio::~Audio()
{
    StopCapture();
    // Nothing may call into the driver once it begins to go.
    retry_.reset();
    patience_.reset();
    notifier_.reset();
    driver_.reset();
}

// The notifier needs an event loop; without one, BufferDone() and Sources()
// still work, and a start is waited for in Begin(). True when a start can
// be left to end later.
bool Audio::Watch(int signal)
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
        retry_ = std::make_unique<QTimer>();
        retry_->setSingleShot(true);
        QObject::connect(retry_.get(), &QTimer::timeout, retry_.get(), [this] { driver_->Retry(); });
    }
    return static_cast<bool>(patience_);
}

bool Audio::StartCapture(int rate, int size) { return Begin(rate, size, false); }

// A start, as StartCapture; with `told`, its end reaches the start handler
// even when it ends before this returns (a start the session began itself).
bool Audio::Begin(int rate, int size, bool told)
{
    StopCapture();
    const auto began = std::chrono::steady_clock::now();
    if (std::string reason = driver_->Ready(); !reason.empty())
        return EndOfStart({StartEnd::Refused, std::move(reason)}, told);
    const int signal = driver_->Signal();
    const bool watched = Watch(signal);
    auto start = std::make_shared<StartState>();
    windows_ = std::make_shared<WindowCycle>(size, rate, BlockFor(rate, size), signal);
    windows_->RaiseForStream(Followed());
    windows_->Listen(listener_);
    start_ = start;
    driver_->Open({rate, chosen_, streamName_, windows_, start});
    // Without an event loop nothing could end the start later: wait for it
    // here, as long as the patience allows.
    if (start->WaitFor(watched ? std::min(kStartWait, startPatience_) : startPatience_) || !watched)
        return EndStart(told);
    // Slow, not failed: the window goes on while the driver keeps at it, and
    // the run ends if it is not recording within the patience.
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    patience_->start(static_cast<int>(std::max(startPatience_ - spent, std::chrono::milliseconds(0)).count()));
    return true;
}

void Audio::CheckStart()
{
    if (start_ && start_->Finished())
        EndStart(true);
}

// The start has ended, or has run out of patience. True when recording.
bool Audio::EndStart(bool told)
{
    const std::shared_ptr<StartState> start = std::move(start_);
    StopPatience();
    if (!start) {
        if (told)
            NotifyStartDone(windows_ != nullptr);
        return windows_ != nullptr;
    }
    const char* note = driver_->StartNote();
    // Given up on, a start's stream is closed by the driver once it opens,
    // if it ever does; a failed one has closed what it opened.
    const bool answered = start->Abandon();
    StartEnd end;
    if (!answered)
        end.how = StartEnd::NoAnswer;
    else if (std::string reason = start->Error(); !reason.empty())
        end = {StartEnd::Refused, std::move(reason)};
    if (end.how != StartEnd::Recording) {
        Retire();
        driver_->StartFailed(answered);
        windows_.reset();
    }
    return EndOfStart(end, told, note);
}

void Audio::StopCapture()
{
    bool opened = true;
    if (const std::shared_ptr<StartState> start = std::move(start_)) {
        StopPatience();
        opened = start->Abandon() && start->Error().empty();
    }
    Retire();
    driver_->Close(opened);
    windows_.reset();
}

void Audio::ChooseSource(const std::string& name)
{
    const bool changed = name != chosen_;
    chosen_ = name;
    if (!windows_)
        return;
    // A start on the new input holds the window no longer than any start
    // does; a failed one ends the analysis as a start that fails late does.
    if (!driver_->Move(chosen_) && changed)
        Begin(windows_->Rate(), windows_->Size(), true);
}

void Audio::FindSources()
{
    driver_->FindSources();
    Watch(driver_->Signal());
}

std::vector<SoundSource> Audio::Sources() const { return driver_->Sources(); }

void Audio::OnSignal()
{
    const DriverEvents events = driver_->TakeEvents();
    CheckStart();
    if (events.sourceGone && windows_)
        messages_.ShowText({"Messages", kSourceGoneText, {}});
    if (events.retryIn.count() >= 0 && retry_)
        retry_->start(static_cast<int>(events.retryIn.count()));
    if (events.sourcesChanged)
        NotifySourcesChanged();
    if (BufferDone())
        NotifyBufferDone();
    if (Followed() && windows_)
        NotifyStreamCame();
}

// A driver that hands sound over a block at a time is followed in short
// blocks, the wakeups the follower pays for; otherwise blocks of up to 30 ms.
unsigned long Audio::BlockFor(int rate, int size) const
{
    return Followed() && driver_->FollowsInBlocks() ? WindowCycle::ShortBlockFrames(rate, size)
                                                    : WindowCycle::BlockFrames(rate, size);
}

// A run whose blocks are too long for a new follower starts again in short
// ones, as a move to another input does where the driver cannot move a
// stream. One no longer followed keeps them until its next start: the end
// of a follower is no reason to break the sound.
void Audio::Following(bool on)
{
    if (windows_)
        windows_->RaiseForStream(on);
    driver_->Follow(on);
    if (on && windows_ && !start_ && windows_->BlockLength() != BlockFor(windows_->Rate(), windows_->Size()))
        Begin(windows_->Rate(), windows_->Size(), true);
}

void Audio::Retire()
{
    if (windows_) {
        // The driver's thread may run on a little with the cycle let go.
        windows_->Listen(nullptr);
        droppedBefore_ += windows_->Dropped();
    }
}

void Audio::StopPatience()
{
    if (patience_)
        patience_->stop();
}

// `told`: the frame cycle waits to hear of the end through the start
// handler. Shows `note` (a text of the program's) when not empty, then why
// the start failed, once the frame cycle has heard. True when recording.
bool Audio::EndOfStart(const StartEnd& end, bool told, const char* note)
{
    const bool started = end.how == StartEnd::Recording;
    if (told)
        NotifyStartDone(started);
    if (*note)
        messages_.ShowText({"Messages", note, {}});
    // The program's own text is translated; a library's reason is shown as
    // the library gives it.
    if (end.how == StartEnd::NoAnswer)
        messages_.ShowText({"Messages", kDeviceNotRespondingText, {}});
    else if (end.how == StartEnd::Refused)
        messages_.ShowMessage(end.reason);
    return started;
}

bool Audio::BufferDone() const { return windows_ && windows_->Done(0); }

void Audio::NextBuffer(std::uint8_t* samples)
{
    if (BufferDone())
        windows_->Take(samples);
}

void Audio::NextFullBuffer(std::uint8_t* samples, float* full, int size)
{
    if (BufferDone() && windows_->Size() == size)
        windows_->Take(samples, full);
}

std::size_t Audio::ReadStream(float* out, std::size_t max, bool& gap)
{
    gap = false;
    return windows_ ? windows_->Stream().Read(out, max, gap) : 0;
}

bool Audio::SetStreamListener(StreamListener* listener)
{
    listener_ = listener;
    if (windows_)
        windows_->Listen(listener);
    return true;
}

int Audio::BufferSize() const { return windows_ ? windows_->Size() : 0; }

long Audio::WindowsDropped() const { return droppedBefore_ + (windows_ ? windows_->Dropped() : 0); }

} // namespace tonalux
