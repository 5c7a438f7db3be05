#include "capture/PortAudioDriver.h"
#include "capture/EventSignal.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace tonalux {

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Probes under way, on any device thread.
std::atomic<int> gProbes{0};

// JACK's messages go to standard error, as JACK's own default sends them,
// but while PortAudio probes.
void JackMessage(const char* text)
{
    if (gProbes.load(std::memory_order_relaxed) == 0)
        std::fprintf(stderr, "%s\n", text);
}

// JACK is PortAudio's own dependency, without a header here: its two
// message hooks are looked up in the process.
void RouteJackMessages()
{
    static const bool routed = [] {
        for (const char* name : {"jack_set_error_function", "jack_set_info_function"})
            if (void* set = dlsym(RTLD_DEFAULT, name))
                reinterpret_cast<void (*)(void (*)(const char*))>(set)(&JackMessage);
        return true;
    }();
    static_cast<void>(routed);
}

// ALSA and JACK report every device they probe and cannot use while
// PortAudio looks for devices; none of it concerns the user. Their own
// message hooks are quieted, not the process's standard error, which the
// program's other threads go on writing to meanwhile. The quiet spell
// covers only the calls that probe, never a running stream.
class QuietProbe {
public:
    QuietProbe()
    {
        RouteJackMessages();
        if (gProbes.fetch_add(1) == 0)
            snd_lib_error_set_handler(&IgnoreAlsaError);
    }

    ~QuietProbe()
    {
        if (gProbes.fetch_sub(1) == 1)
            snd_lib_error_set_handler(nullptr);
    }

    QuietProbe(const QuietProbe&) = delete;
    QuietProbe& operator=(const QuietProbe&) = delete;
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

// An input's name in the settings: the device's, after its host API's.
std::string InputName(const std::string& hostApi, const std::string& device) { return hostApi + ": " + device; }

// Every device PortAudio found. With the turn, PortAudio initialised.
std::vector<PortAudioDevice> ScannedDevices()
{
    std::vector<PortAudioDevice> devices;
    const PaDeviceIndex count = Pa_GetDeviceCount();
    for (PaDeviceIndex index = 0; index < count; ++index) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
        if (!info)
            continue;
        const PaHostApiInfo* host = Pa_GetHostApiInfo(info->hostApi);
        devices.push_back({host && host->name ? host->name : "", info->name ? info->name : "", info->maxInputChannels});
    }
    return devices;
}

// The device of the input named `input`, or the default input device when
// no device with input channels has that name. With the turn.
PaDeviceIndex InputDevice(const std::string& input)
{
    const PaDeviceIndex count = input.empty() ? 0 : Pa_GetDeviceCount();
    for (PaDeviceIndex index = 0; index < count; ++index) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
        const PaHostApiInfo* host = info ? Pa_GetHostApiInfo(info->hostApi) : nullptr;
        if (host && host->name && info->name && info->maxInputChannels > 0 && InputName(host->name, info->name) == input)
            return index;
    }
    return Pa_GetDefaultInputDevice();
}

// How long a device thread waits for the close of a stream before it goes on
// without it. Any close that ends takes a fraction of this, even on a loaded
// machine; one that takes longer is stuck.
constexpr std::chrono::milliseconds kCloseWait{2000};

// PortAudio's process-wide calls (initialising, terminating, opening,
// starting, aborting and closing streams) share its list of open streams and
// its devices, so they take turns, even across the device threads of several
// drivers. The mutex guards only the turn and the counts: nobody holds
// it across a call into PortAudio, so a call that never returns holds up no
// one who merely looks.
//
// A close (abort or close of one stream) that has had the turn for kCloseWait
// is stuck in the sound server's library, well past the few instructions in
// which PortAudio takes the stream off its list: the next in line takes the
// turn from it. It may then open a stream meanwhile, but never terminate
// PortAudio while a stream is still on the list (Unlisted()).
//
// Never destroyed, as a thread left behind may still use it at exit.
struct Lifecycle {
    std::mutex mutex;
    std::condition_variable changed; // the turn passed, or a close ended

    const void* turn = nullptr; // who is in PortAudio now, or nobody
    bool turnCloses = false;    // that one aborts or closes a stream
    std::chrono::steady_clock::time_point turnSince;

    // Streams whose close goes on apart from their device thread (see
    // CloseStream); of them, those still aborting or waiting to be closed
    // (on PortAudio's list), and those given up on as stuck.
    int lettingGo = 0;
    int listed = 0;
    int abandoned = 0;

    // Streams whose start PortAudio gave up on (GiveUpStream): PortAudio
    // can never free them, and they are kept here so that their memory stays
    // accounted for rather than lost.
    std::vector<const void*> givenUp;

    bool Unlisted() const { return listed == 0; }

    // Waits for the turn and takes it.
    void Take(std::unique_lock<std::mutex>& lock, const void* who, bool closes)
    {
        for (;;) {
            if (!turn)
                break;
            if (turnCloses) {
                const auto stuckAt = turnSince + kCloseWait;
                if (std::chrono::steady_clock::now() >= stuckAt)
                    break; // a stuck close: go on without it
                changed.wait_until(lock, stuckAt);
            } else {
                changed.wait(lock);
            }
        }
        turn = who;
        turnCloses = closes;
        turnSince = std::chrono::steady_clock::now();
    }

    // Gives the turn back, unless it was taken from `who` meanwhile.
    void Give(const void* who)
    {
        if (turn == who)
            turn = nullptr;
        changed.notify_all();
    }
};

Lifecycle& PortAudioLifecycle()
{
    static auto* lifecycle = new Lifecycle;
    return *lifecycle;
}

// With the turn: no stream may be left on PortAudio's list, which
// terminating would close, and wait on.
void Terminate(bool& initialized)
{
    QuietProbe quiet;
    Pa_Terminate();
    initialized = false;
}

} // namespace

std::vector<SoundSource> InputSources(const std::vector<PortAudioDevice>& devices)
{
    const auto listed = [](const PortAudioDevice& device) { return device.inputChannels > 0; };
    std::vector<SoundSource> sources;
    for (const PortAudioDevice& device : devices) {
        if (!listed(device))
            continue;
        const bool repeated = std::any_of(devices.begin(), devices.end(), [&](const PortAudioDevice& other) {
            return listed(other) && other.name == device.name && other.hostApi != device.hostApi;
        });
        sources.push_back({InputName(device.hostApi, device.name),
                           repeated ? device.name + " (" + device.hostApi + ")" : device.name});
    }
    return sources;
}

// The sound server may hang any call that opens, starts or closes the
// device, so those calls run on this thread, one at a time and in the order
// asked, never on the user-interface thread. A close that does not end is
// left to finish apart (CloseStream).
struct PortAudioDriver::Device {
    std::mutex mutex;
    std::condition_variable wake;     // a task or the end
    std::condition_variable finished; // the thread has left its loop
    std::deque<std::function<void()>> tasks;
    bool quit = false;
    bool done = false;
    std::thread thread;
    int signal = -1; // eventfd written by the runs' callbacks and by late starts
    int signalError = 0; // why it could not be made

    // Device thread only: PortAudio is initialised, with the devices it found.
    bool initialized = false;

    // The inputs among the devices PortAudio found last, guarded by mutex;
    // set when the user-interface thread has yet to hear of a change.
    std::vector<SoundSource> sources;
    std::atomic<bool> sourcesChanged{false};

    Device() : signal(NewSignal()), signalError(signal < 0 ? errno : 0) {}

    // Runs are freed by the thread before it ends, but for one whose close
    // never ended; that one is stopped, and its callback writes nothing.
    ~Device()
    {
        if (signal >= 0)
            close(signal);
    }

    // Device thread, after PortAudio has looked for devices.
    void Found(std::vector<SoundSource> found)
    {
        std::lock_guard lock(mutex);
        if (found == sources)
            return;
        sources = std::move(found);
        sourcesChanged.store(true);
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
            // A stream still being let go of is given the time of one close;
            // one that is stuck keeps PortAudio as it is.
            life.changed.wait_for(lifecycle, kCloseWait, [&] { return life.lettingGo == 0; });
            if (life.lettingGo == 0) {
                life.Take(lifecycle, self.get(), false);
                lifecycle.unlock();
                Terminate(self->initialized);
                lifecycle.lock();
                life.Give(self.get());
            }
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
struct PortAudioDriver::Run {
    explicit Run(std::shared_ptr<WindowCycle> cycle)
        : rate(cycle->Rate()), blockFrames(cycle->BlockLength()), windows(std::move(cycle)),
          block(std::make_unique<float[]>(blockFrames))
    {
    }

    const int rate;
    const unsigned long blockFrames;
    const std::shared_ptr<WindowCycle> windows; // filled by the audio callback
    // The stream's samples: float, or 16-bit ones made float in `block`.
    // Set before the stream opens.
    PaSampleFormat format = paFloat32;
    std::unique_ptr<float[]> block;

    // Set when the user-interface thread lets go of the run; the callback
    // then touches nothing more.
    std::atomic<bool> stopped{false};

    // Device-thread state.
    PaStream* stream = nullptr;
};

// A start on its way through the device thread. A run that started while
// the user-interface thread still waited passes to it; the device thread
// closes any other.
struct PortAudioDriver::Start {
    std::shared_ptr<StartState> state;
    std::shared_ptr<Run> run;
    std::string input; // the input chosen when it was asked for; empty for the default
};

namespace {

// PortAudio gives up on a stream start that takes over a second: it cancels
// the stream's recording thread and waits for it to end, but leaves the
// stream neither active nor stopped, holding the handle of that thread. Such
// a stream cannot be started again, and its abort or close would cancel and
// wait for that handle once more, which by then may name another thread of
// the program (one created meanwhile takes over the ended one's place); the
// abort fails before the close, so its memory and its device stay taken for
// good whatever is done. It is therefore taken off PortAudio's list at once,
// before any thread is created here, so that no later abort, close or
// Pa_Terminate ever touches it: the close fails at that wait, before it
// reaches the device or the sound server. With the turn.
void GiveUpStream(PaStream** stream)
{
    Lifecycle& life = PortAudioLifecycle();
    {
        std::lock_guard lifecycle(life.mutex);
        life.givenUp.push_back(*stream);
    }
    {
        QuietProbe quiet;
        Pa_CloseStream(*stream);
    }
    *stream = nullptr;
}

// What PortAudio needs to open and start one stream. With the turn.
PaError OpenStream(PaStream** stream, const std::string& chosen, int rate, unsigned long framesPerBlock,
                   PaStreamCallback* callback, void* run, PaSampleFormat& format)
{
    PaStreamParameters input{};
    input.device = InputDevice(chosen);
    if (input.device == paNoDevice)
        return paDeviceUnavailable;
    input.channelCount = 1;
    input.sampleFormat = paFloat32;
    input.suggestedLatency = Pa_GetDeviceInfo(input.device)->defaultLowInputLatency;
    PaError result;
    {
        // Float whenever PortAudio can make it of what the device gives;
        // asked once, with the stream itself, as asking apart opens the
        // device once more.
        QuietProbe quiet;
        format = input.sampleFormat;
        result = Pa_OpenStream(stream, &input, nullptr, rate, framesPerBlock, paClipOff | paDitherOff, callback, run);
        if (result == paSampleFormatNotSupported) {
            input.sampleFormat = format = paInt16;
            result = Pa_OpenStream(stream, &input, nullptr, rate, framesPerBlock, paClipOff | paDitherOff, callback, run);
        }
    }
    if (result != paNoError) {
        *stream = nullptr;
        return result;
    }
    // A stream that would not start stays open: its close may hang as any
    // other does, so it goes the same way (CloseStream). One whose start
    // PortAudio gave up on cannot be closed at all (GiveUpStream).
    result = Pa_StartStream(*stream);
    if (result == paTimedOut && Pa_IsStreamStopped(*stream) == 0 && Pa_IsStreamActive(*stream) == 0)
        GiveUpStream(stream);
    return result;
}

} // namespace

PortAudioDriver::~PortAudioDriver()
{
    Close(true);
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

// Without its eventfd the device thread could tell nothing: no window, and no
// end of a slow start, which would hold the session for the whole patience.
std::string PortAudioDriver::Ready()
{
    if (!device_) {
        auto device = std::make_shared<Device>();
        if (device->signal < 0)
            return std::strerror(device->signalError); // the next call tries again
        device->thread = std::thread(&Device::Loop, device);
        device_ = std::move(device);
    }
    return {};
}

void PortAudioDriver::Open(const StreamRequest& request)
{
    auto start = std::make_shared<Start>();
    start->state = request.start;
    start->run = std::make_shared<Run>(request.windows);
    start->input = request.source;
    // Queued behind any run still being closed, so a start never overlaps a
    // close.
    device_->Post([device = device_.get(), start] { StartOnDevice(*device, *start); });
    run_ = start->run;
}

int PortAudioDriver::Signal() const { return device_ ? device_->signal : -1; }

void PortAudioDriver::FindSources()
{
    if (!Ready().empty())
        return;
    Device& device = *device_;
    device.Post([&device] { Scan(device); });
}

std::vector<SoundSource> PortAudioDriver::Sources() const
{
    if (!device_)
        return {};
    std::lock_guard lock(device_->mutex);
    return device_->sources;
}

bool PortAudioDriver::Move(const std::string&) { return false; }

// The device thread gives up on stuck closes before it opens the next
// stream: by the end of a start it has given up on any before it.
const char* PortAudioDriver::StartNote()
{
    if (toldClosesHeld_ || !ClosesHeld())
        return "";
    toldClosesHeld_ = true;
    return kClosesHeldText;
}

// The device thread closes whatever an abandoned start opens, if it ever
// does, and a failed start has closed its stream.
void PortAudioDriver::StartFailed(bool) { run_.reset(); }

void PortAudioDriver::Close(bool opened)
{
    if (run_) {
        run_->stopped.store(true, std::memory_order_release);
        // Closing waits on the sound server: the device thread does it, and
        // frees the run only once the callback can no longer reach it.
        if (opened)
            device_->Post([run = run_] { CloseStream(run); });
        run_.reset();
    }
    if (device_ && device_->signal >= 0) {
        Drain();
        // A scan's end must still reach the notifier.
        if (device_->sourcesChanged.load()) {
            Raise(device_->signal);
        }
    }
}

void PortAudioDriver::Drain()
{
    Clear(device_->signal);
}

DriverEvents PortAudioDriver::TakeEvents()
{
    DriverEvents events;
    if (!device_)
        return events;
    Drain();
    events.sourcesChanged = device_->sourcesChanged.exchange(false);
    return events;
}

// Device thread.
void PortAudioDriver::StartOnDevice(Device& device, Start& start)
{
    const auto abandoned = [&start] { return start.state->Abandoned(); };
    if (abandoned())
        return; // nobody waits for it any more: never open it
    Run& run = *start.run;
    Lifecycle& life = PortAudioLifecycle();
    std::string errorText;
    {
        std::unique_lock lifecycle(life.mutex);
        life.Take(lifecycle, &device, false);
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
                lifecycle.unlock();
                {
                    QuietProbe quiet;
                    error = Pa_Initialize();
                }
                lifecycle.lock();
                device.initialized = error == paNoError;
                lookedAfresh = true;
                if (!device.initialized)
                    break;
                device.Found(InputSources(ScannedDevices()));
            }
            lifecycle.unlock();
            error = OpenStream(&run.stream, start.input, run.rate, run.blockFrames, &PortAudioDriver::Record, &run,
                               run.format);
            if (error != paNoError)
                errorText = ErrorText(error); // before Pa_Terminate clears the host's text
            if (error != paNoError && run.stream) {
                // Opened but not started: closed like any other stream,
                // which needs the turn.
                lifecycle.lock();
                life.Give(&device);
                lifecycle.unlock();
                CloseStream(start.run);
                lifecycle.lock();
                life.Take(lifecycle, &device, false);
            } else {
                lifecycle.lock();
            }
            if (error == paNoError || abandoned())
                break;
            if (error == paTimedOut && timeouts < 2) {
                ++timeouts;
                continue;
            }
            // Looking again closes every stream still on PortAudio's list; a
            // close stuck after it took its stream off the list is no matter.
            if (lookedAfresh || !life.Unlisted())
                break;
            lifecycle.unlock();
            Terminate(device.initialized);
            lifecycle.lock();
        }
        if (error == paNoError) {
            errorText.clear();
        } else if (device.initialized && life.Unlisted()) {
            // The next start looks for the devices again.
            lifecycle.unlock();
            Terminate(device.initialized);
            lifecycle.lock();
        }
        life.Give(&device);
    }

    const bool keep = start.state->Finish(errorText) && errorText.empty();
    if (!keep) {
        run.stopped.store(true, std::memory_order_release);
        CloseStream(start.run);
    }
    // A caller that no longer waits learns of the end from the eventfd.
    Raise(device.signal);
}

// Device thread: PortAudio looks for the devices, unless it has already
// (at a start, or at an earlier call), and the inputs it found are told.
void PortAudioDriver::Scan(Device& device)
{
    if (device.initialized)
        return;
    Lifecycle& life = PortAudioLifecycle();
    std::unique_lock lifecycle(life.mutex);
    life.Take(lifecycle, &device, false);
    lifecycle.unlock();
    PaError error;
    {
        QuietProbe quiet;
        error = Pa_Initialize();
    }
    device.initialized = error == paNoError;
    if (device.initialized)
        device.Found(InputSources(ScannedDevices()));
    lifecycle.lock();
    life.Give(&device);
    lifecycle.unlock();
    Raise(device.signal);
}

// Device thread. Aborting a stream joins PortAudio's recording thread, and a
// sound server that dies under a recording can leave that thread, or the
// close after it, stuck for good in the server's client library. A stuck
// close must not keep every later start waiting behind it, so the abort and
// the close run on a thread of their own: the device thread waits for them
// kCloseWait, which keeps a close ahead of the next open whenever it ends,
// and otherwise goes on. The stream is closed, and the run freed, if they
// ever return.
//
// Each close given up on keeps a few threads and descriptors (its own, and
// the sound server library's) until it ends. Beyond kMostAbandonedCloses of
// them, the device thread waits for the next stuck close in line, however
// long it takes: the starts queued behind it run out of patience until it
// ends.
void PortAudioDriver::CloseStream(const std::shared_ptr<Run>& run)
{
    PaStream* const stream = run->stream;
    if (!stream)
        return;
    run->stream = nullptr; // this run may open a stream again meanwhile
    Lifecycle& life = PortAudioLifecycle();
    {
        std::lock_guard lifecycle(life.mutex);
        ++life.lettingGo;
        ++life.listed;
    }
    // Guarded by the lifecycle's mutex.
    struct Closing {
        bool closed = false;
        bool abandoned = false; // counted in the lifecycle's abandoned
    };
    auto closing = std::make_shared<Closing>();
    auto close = [run, stream, closing, &life] {
        const void* const me = closing.get();
        // Counted off however the thread ends, as a thread cancelled inside
        // PortAudio's calls ends there.
        struct Ended {
            Lifecycle& life;
            Closing& closing;
            bool listed = true;
            ~Ended()
            {
                std::lock_guard lifecycle(life.mutex);
                life.Give(&closing);
                if (listed)
                    --life.listed;
                --life.lettingGo;
                if (closing.abandoned)
                    --life.abandoned;
                closing.closed = true;
                life.changed.notify_all();
            }
        } ended{life, *closing};
        std::unique_lock lifecycle(life.mutex);
        // Abort rather than stop: stopping waits for queued sound to drain,
        // which never happens once the sound server has gone away.
        life.Take(lifecycle, me, true);
        lifecycle.unlock();
        Pa_AbortStream(stream);
        lifecycle.lock();
        life.Give(me);
        life.Take(lifecycle, me, true);
        // PortAudio takes the stream off its list first thing.
        --life.listed;
        ended.listed = false;
        lifecycle.unlock();
        Pa_CloseStream(stream);
    };
    try {
        std::thread(close).detach();
    } catch (const std::system_error&) {
        close(); // no thread to be had: close here, as long as it takes
        return;
    }
    std::unique_lock lifecycle(life.mutex);
    const auto closed = [&] { return closing->closed; };
    if (life.changed.wait_for(lifecycle, kCloseWait, closed))
        return;
    if (life.abandoned >= kMostAbandonedCloses) {
        life.changed.wait(lifecycle, closed);
        return;
    }
    closing->abandoned = true;
    ++life.abandoned;
}

bool PortAudioDriver::ClosesHeld()
{
    Lifecycle& life = PortAudioLifecycle();
    std::lock_guard lifecycle(life.mutex);
    return life.abandoned >= kMostAbandonedCloses;
}

// Audio thread: no allocation, no locks, no Qt.
int PortAudioDriver::Record(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo* time,
                  PaStreamCallbackFlags flags, void* data)
{
    Run& run = *static_cast<Run*>(data);
    if (run.stopped.load(std::memory_order_acquire))
        return paAbort;
    const double at = time ? time->inputBufferAdcTime : 0.0;
    const bool overflow = (flags & paInputOverflow) != 0;
    if (run.format == paFloat32 || !input) {
        run.windows->Block(static_cast<const float*>(input), frames, at, overflow);
        return paContinue;
    }
    // 16-bit sound, made float a block at a time.
    const auto* sound = static_cast<const std::int16_t*>(input);
    for (unsigned long done = 0; done < frames;) {
        const unsigned long count = std::min(frames - done, run.blockFrames);
        for (unsigned long i = 0; i < count; ++i)
            run.block[i] = static_cast<float>(sound[done + i]) * (1.0f / 32768.0f);
        run.windows->Block(run.block.get(), count, at > 0.0 ? at + static_cast<double>(done) / run.rate : 0.0,
                          overflow && done == 0);
        done += count;
    }
    return paContinue;
}

} // namespace tonalux
