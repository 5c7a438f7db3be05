#include "capture/Audio.h"
#include "capture/WindowCycle.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace tonalux {

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA and JACK report every device they probe and cannot use on standard
// error while PortAudio looks for devices; none of it concerns the user. The
// quiet spell covers only the calls that probe, never a running stream.
class QuietProbe {
public:
    QuietProbe()
    {
        snd_lib_error_set_handler(&IgnoreAlsaError);
        std::fflush(stderr);
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            close(null);
    }

    ~QuietProbe()
    {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
        snd_lib_error_set_handler(nullptr);
    }

    QuietProbe(const QuietProbe&) = delete;
    QuietProbe& operator=(const QuietProbe&) = delete;

private:
    int saved_ = -1;
};

std::string ErrorText(PaError error)
{
    std::string text = Pa_GetErrorText(error);
    if (error == paUnanticipatedHostError) {
        const PaHostErrorInfo* host = Pa_GetLastHostErrorInfo();
        if (host && host->errorText && *host->errorText)
            text += std::string(": ") + host->errorText;
    }
    return text;
}

// How long a device thread waits for the close of a stream before it goes on
// without it. Any close that ends takes a fraction of this, even on a loaded
// machine; one that takes longer is stuck.
constexpr std::chrono::milliseconds kCloseWait{2000};

// PortAudio's initialisation is process-wide: opening and closing must not
// overlap, not even with a device thread left behind by an earlier Audio.
// Never destroyed, as such a thread may still hold it at exit.
struct Lifecycle {
    std::mutex mutex;
    // Streams whose close goes on apart from their device thread (see
    // Audio::Close). PortAudio is not terminated while there are any:
    // terminating closes every open stream, and would wait on them too.
    int lettingGo = 0;
    std::condition_variable closed; // one of them has been closed
};

Lifecycle& PortAudioLifecycle()
{
    static auto* lifecycle = new Lifecycle;
    return *lifecycle;
}

// Called with the lifecycle's mutex held.
void Terminate(bool& initialized)
{
    QuietProbe quiet;
    Pa_Terminate();
    initialized = false;
}

} // namespace

// The sound server may hang any call that opens, starts or closes the
// device, so those calls run on this thread, one at a time and in the order
// asked, never on the user-interface thread. A close that does not end is
// left to finish apart (Audio::Close).
struct Audio::Device {
    std::mutex mutex;
    std::condition_variable wake;     // a task or the end
    std::condition_variable finished; // the thread has left its loop
    std::deque<std::function<void()>> tasks;
    bool quit = false;
    bool done = false;
    std::thread thread;
    int signal = -1; // eventfd written by the runs' callbacks and by late starts

    // Device thread only: PortAudio is initialised, with the devices it found.
    bool initialized = false;

    Device() : signal(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

    // Runs are freed by the thread before it ends, but for one whose close
    // never ended; that one is stopped, and its callback writes nothing.
    ~Device()
    {
        if (signal >= 0)
            close(signal);
    }

    void Post(std::function<void()> task)
    {
        {
            std::lock_guard lock(mutex);
            tasks.push_back(std::move(task));
        }
        wake.notify_one();
    }

    static void Loop(std::shared_ptr<Device> self)
    {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(self->mutex);
                self->wake.wait(lock, [&] { return self->quit || !self->tasks.empty(); });
                if (self->tasks.empty())
                    break; // every run handed over has been closed
                task = std::move(self->tasks.front());
                self->tasks.pop_front();
            }
            task();
        }
        if (self->initialized) {
            Lifecycle& life = PortAudioLifecycle();
            std::unique_lock lifecycle(life.mutex);
            // A stream still being let go of is given the time of one close.
            life.closed.wait_for(lifecycle, kCloseWait, [&] { return life.lettingGo == 0; });
            if (life.lettingGo == 0)
                Terminate(self->initialized);
        }
        {
            std::lock_guard lock(self->mutex);
            self->done = true;
        }
        self->finished.notify_all();
    }
};

// One recording. The callback gets it as its user data, so a stopped run can
// be handed to the device thread whole while the next one starts.
struct Audio::Run {
    Run(int bytes, int samplesPerSecond, int eventfd)
        : rate(samplesPerSecond), windows(bytes, samplesPerSecond, WindowCycle::BlockFrames(samplesPerSecond, bytes), eventfd)
    {
    }

    const int rate;
    WindowCycle windows; // filled by the audio callback

    // Set when the user-interface thread lets go of the run; the callback
    // then touches nothing more.
    std::atomic<bool> stopped{false};

    // Device-thread state.
    PaStream* stream = nullptr;
};

// A start on its way through the device thread. A run that started while
// the user-interface thread still waited passes to it; the device thread
// closes any other.
struct Audio::Start {
    std::shared_ptr<Run> run;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;      // the device thread has finished with it
    bool abandoned = false; // the user-interface thread no longer waits
    std::string error;      // empty when recording
};

namespace {

// What PortAudio needs to open one stream.
PaError OpenStream(PaStream** stream, int rate, unsigned long framesPerBlock, PaStreamCallback* callback, void* run)
{
    PaStreamParameters input{};
    input.device = Pa_GetDefaultInputDevice();
    if (input.device == paNoDevice)
        return paDeviceUnavailable;
    input.channelCount = 1;
    input.sampleFormat = paUInt8;
    input.suggestedLatency = Pa_GetDeviceInfo(input.device)->defaultLowInputLatency;
    PaError result;
    {
        QuietProbe quiet;
        result = Pa_OpenStream(stream, &input, nullptr, rate, framesPerBlock, paClipOff | paDitherOff, callback, run);
    }
    if (result != paNoError) {
        *stream = nullptr;
        return result;
    }
    result = Pa_StartStream(*stream);
    if (result != paNoError) {
        Pa_AbortStream(*stream);
        Pa_CloseStream(*stream);
        *stream = nullptr;
    }
    return result;
}

} // namespace

Audio::Audio(Messages& messages, std::chrono::milliseconds startPatience)
    : messages_(messages), startPatience_(startPatience)
{
}

Audio::~Audio()
{
    StopCapture();
    notifier_.reset();
    patience_.reset();
    if (!device_)
        return;
    {
        std::lock_guard lock(device_->mutex);
        device_->quit = true;
    }
    device_->wake.notify_one();
    bool finished;
    {
        std::unique_lock lock(device_->mutex);
        finished = device_->finished.wait_for(lock, kExitTimeout, [&] { return device_->done; });
    }
    if (finished) {
        device_->thread.join();
    } else {
        // A hung sound server can hold the device thread for a minute. The
        // program is ending: leave the thread behind rather than keep the
        // window open. It owns its share of the device state and frees it if
        // it ever finishes.
        device_->thread.detach();
    }
}

bool Audio::StartCapture(int rate, int size)
{
    StopCapture();

    if (!device_) {
        auto device = std::make_shared<Device>();
        device->thread = std::thread(&Device::Loop, device);
        device_ = std::move(device);
    }

    // The notifier needs an event loop; without one, BufferDone() still works.
    if (!notifier_ && device_->signal >= 0 && QCoreApplication::instance()) {
        notifier_ = std::make_unique<QSocketNotifier>(device_->signal, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                         [this] { OnBufferSignal(); });
        patience_ = std::make_unique<QTimer>();
        patience_->setSingleShot(true);
        patience_->setTimerType(Qt::PreciseTimer);
        QObject::connect(patience_.get(), &QTimer::timeout, patience_.get(), [this] { OnStartPatienceOver(); });
    }

    auto start = std::make_shared<Start>();
    start->run = std::make_shared<Run>(size, rate, device_->signal);

    // Queued behind any run still being closed, so a start never overlaps a
    // close.
    device_->Post([device = device_.get(), start] { Open(*device, *start); });
    run_ = start->run;
    starting_ = start;

    // Without an event loop nothing could end the start later: wait for it
    // here, as long as the patience allows.
    const auto wait = patience_ ? std::min(kStartWait, startPatience_) : startPatience_;
    bool done;
    {
        std::unique_lock lock(start->mutex);
        done = start->finished.wait_for(lock, wait, [&] { return start->done; });
    }
    if (done || !patience_)
        return EndStart();
    // Slow, not failed: the window goes on while the device thread keeps at
    // it, and the run ends if it is not recording within the patience.
    patience_->start(static_cast<int>((startPatience_ - std::min(kStartWait, startPatience_)).count()));
    return true;
}

// User-interface thread: the start of run_ has ended, or has run out of
// patience. True when recording.
bool Audio::EndStart()
{
    const std::shared_ptr<Start> start = std::move(starting_);
    if (patience_)
        patience_->stop();
    if (!start)
        return static_cast<bool>(run_);
    std::string error;
    {
        std::lock_guard lock(start->mutex);
        if (!start->done) {
            // The device thread closes whatever this start opens, if it
            // ever does.
            start->abandoned = true;
            error = kDeviceNotRespondingText;
        } else {
            error = start->error; // a failed start closed its stream
        }
    }
    if (error.empty())
        return true;
    run_.reset();
    messages_.ShowMessage(error);
    return false;
}

bool Audio::Starting() const { return static_cast<bool>(starting_); }

void Audio::OnStartPatienceOver()
{
    if (starting_)
        NotifyStartDone(EndStart());
}

bool Audio::BufferDone() const
{
    return run_ && run_->windows.Done(0);
}

int Audio::BufferSize() const { return run_ ? run_->windows.Size() : 0; }

long Audio::WindowsDropped() const
{
    return droppedBefore_ + (run_ ? run_->windows.Dropped() : 0);
}

void Audio::NextBuffer(std::uint8_t* samples)
{
    if (!BufferDone())
        return;
    run_->windows.Take(samples);
}

void Audio::StopCapture()
{
    bool opened = static_cast<bool>(run_);
    if (const std::shared_ptr<Start> start = std::move(starting_)) {
        if (patience_)
            patience_->stop();
        std::lock_guard lock(start->mutex);
        if (!start->done)
            start->abandoned = true; // the device thread closes what it opens
        opened = start->done && start->error.empty();
    }
    if (run_) {
        droppedBefore_ += run_->windows.Dropped();
        run_->stopped.store(true, std::memory_order_release);
        // Closing waits on the sound server: the device thread does it, and
        // frees the run only once the callback can no longer reach it.
        if (opened)
            device_->Post([run = run_] { Close(run); });
        run_.reset();
    }
    if (device_ && device_->signal >= 0) {
        std::uint64_t count;
        while (read(device_->signal, &count, sizeof count) == sizeof count) {
        }
    }
}

// Device thread.
void Audio::Open(Device& device, Start& start)
{
    const auto abandoned = [&start] {
        std::lock_guard lock(start.mutex);
        return start.abandoned;
    };
    if (abandoned())
        return; // nobody waits for it any more: never open it
    Run& run = *start.run;
    std::string errorText;
    {
        Lifecycle& life = PortAudioLifecycle();
        std::lock_guard lifecycle(life.mutex);
        PaError error = paNoError;
        // A start that fails with what PortAudio found earlier is tried once
        // more after PortAudio has looked again: the devices may have changed.
        // PortAudio gives up on a stream start that takes over a second,
        // which on a loaded machine says nothing about the device: that start
        // is tried again, twice at most.
        bool lookedAfresh = false;
        int timeouts = 0;
        for (;;) {
            if (!device.initialized) {
                QuietProbe quiet;
                error = Pa_Initialize();
                device.initialized = error == paNoError;
                lookedAfresh = true;
                if (!device.initialized)
                    break;
            }
            error = OpenStream(&run.stream, run.rate, WindowCycle::BlockFrames(run.rate, run.windows.Size()), &Audio::Record, &run);
            if (error == paNoError || abandoned())
                break;
            if (error == paTimedOut && timeouts < 2) {
                ++timeouts;
                continue;
            }
            if (lookedAfresh || life.lettingGo > 0)
                break;
            Terminate(device.initialized);
        }
        if (error != paNoError) {
            errorText = ErrorText(error); // before Pa_Terminate clears the host's text
            // The next start looks for the devices again.
            if (device.initialized && life.lettingGo == 0)
                Terminate(device.initialized);
        }
    }

    bool keep;
    {
        std::lock_guard lock(start.mutex);
        start.done = true;
        start.error = errorText;
        keep = errorText.empty() && !start.abandoned;
    }
    start.finished.notify_one();
    if (!keep) {
        run.stopped.store(true, std::memory_order_release);
        Close(start.run);
    }
    // A caller that no longer waits learns of the end from the eventfd.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(device.signal, &one, sizeof one);
}

// Device thread. Aborting a stream joins PortAudio's recording thread, and a
// sound server that dies under a recording can leave that thread stuck for
// good in the server's client library. A stuck close must not keep every
// later start waiting behind it, so the abort runs on a thread of its own:
// the device thread waits for it kCloseWait, which keeps a close ahead of the
// next open whenever it ends, and otherwise goes on. The stream is closed,
// and the run freed, if the abort ever returns.
void Audio::Close(const std::shared_ptr<Run>& run)
{
    if (!run->stream)
        return;
    Lifecycle& life = PortAudioLifecycle();
    {
        std::lock_guard lifecycle(life.mutex);
        ++life.lettingGo;
    }
    auto close = [run, &life] {
        // Abort rather than stop: stopping waits for queued sound to drain,
        // which never happens once the sound server has gone away. The abort
        // touches this stream alone, so it may overlap another one's open.
        Pa_AbortStream(run->stream);
        {
            std::lock_guard lifecycle(life.mutex);
            Pa_CloseStream(run->stream);
            run->stream = nullptr;
            --life.lettingGo;
        }
        life.closed.notify_all();
    };
    try {
        std::thread(close).detach();
    } catch (const std::system_error&) {
        close(); // no thread to be had: close here, as long as it takes
        return;
    }
    std::unique_lock lifecycle(life.mutex);
    life.closed.wait_for(lifecycle, kCloseWait, [&] { return run->stream == nullptr; });
}

void Audio::OnBufferSignal()
{
    std::uint64_t count;
    while (read(device_->signal, &count, sizeof count) == sizeof count) {
    }
    if (starting_) {
        bool done;
        {
            std::lock_guard lock(starting_->mutex);
            done = starting_->done;
        }
        if (done)
            NotifyStartDone(EndStart());
    }
    if (BufferDone())
        NotifyBufferDone();
}

// Audio thread: no allocation, no locks, no Qt.
int Audio::Record(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo* time,
                  PaStreamCallbackFlags flags, void* data)
{
    Run& run = *static_cast<Run*>(data);
    if (run.stopped.load(std::memory_order_acquire))
        return paAbort;
    run.windows.Block(static_cast<const std::uint8_t*>(input), frames, time ? time->inputBufferAdcTime : 0.0,
                      (flags & paInputOverflow) != 0);
    return paContinue;
}

} // namespace tonalux
