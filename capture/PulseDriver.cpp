#include "capture/PulseDriver.h"
#include "capture/EventSignal.h"

#include <poll.h>
#include <pthread.h>
#include <pulse/pulseaudio.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace tonalux {

namespace {

enum Phase : int { kConnecting, kRecording, kFailed };

bool ContextGone(int state) { return state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED; }

std::string ErrorText(int error) { return pa_strerror(error); }

// A recording's buffer: fragments of `fragsize` bytes; the rest is the
// server's choice (its queue holds minutes, so a program held up loses
// nothing).
pa_buffer_attr RecordBuffer(std::uint32_t fragsize)
{
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.tlength = static_cast<std::uint32_t>(-1);
    attributes.prebuf = static_cast<std::uint32_t>(-1);
    attributes.minreq = static_cast<std::uint32_t>(-1);
    attributes.fragsize = fragsize;
    return attributes;
}

} // namespace

// The main loop's lock. The loop thread holds it only while it runs a
// callback or sends and receives without waiting, so taking it is short
// whatever the server does. Given the loop's attention eventfd, the lock
// also ends a paced wait of the loop when it is let go: what was asked of the
// server under it is sent at once (see Poll()).
class PulseDriver::Lock {
public:
    explicit Lock(std::recursive_mutex& mutex, int attention = -1) : mutex_(mutex), attention_(attention)
    {
        mutex_.lock();
    }
    ~Lock()
    {
        mutex_.unlock();
        if (attention_ >= 0) {
            Raise(attention_);
        }
    }

    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    std::recursive_mutex& mutex_;
    const int attention_;
};

// One recording: its window cycle, filled by the main loop's thread, and the
// stream it records (with, while the recording moves to another input, the
// stream on that input until it records).
struct PulseDriver::Run {
    explicit Run(const StreamRequest& request)
        : rate(request.rate), blockFrames(request.windows->BlockLength()), name(request.name),
          windows(request.windows), start(request.start), block(std::make_unique<float[]>(blockFrames))
    {
        // The loop takes many pieces at a wakeup (Poll() raises).
        windows->GatherRaises();
    }

    const int rate;
    const unsigned long blockFrames;
    const std::string name; // the stream's, in the server's lists
    const std::shared_ptr<WindowCycle> windows;

    std::atomic<int> phase{kConnecting};
    // Ended once, when the phase leaves kConnecting.
    const std::shared_ptr<StartState> start;

    void Recording()
    {
        phase.store(kRecording);
        start->Finish({});
    }

    void Fail(int error)
    {
        phase.store(kFailed);
        start->Finish(ErrorText(error));
    }

    // Under the main loop's lock.
    pa_stream* stream = nullptr;
    pa_stream* next = nullptr;
    std::string device;     // the input `stream` was asked for; empty: the default
    std::string nextDevice; // the input `next` was asked for
    // The server hands sound over in pieces of any length; they are gathered
    // into blocks of blockFrames, so windows end at the end of a block.
    std::unique_ptr<float[]> block;
    unsigned long filled = 0;
    // While the stream is followed: how many of the `filled` went to the
    // stream ahead of their block.
    unsigned long streamed = 0;

    // The paced waits (PaceFor): how much later than its rate says the
    // server has been handing over the block that hands a window over; and,
    // for the window awaited, when that block was due by the rate as of the
    // loop's first wait for it (`dueWait`, a count of PulseDriver::waits_).
    std::chrono::steady_clock::duration margin{};
    std::chrono::steady_clock::time_point due{};
    unsigned long dueWait = 0;
    bool awaiting = false;

    // Sound is missing, or comes from elsewhere, from here on.
    void Gap()
    {
        filled = 0;
        streamed = 0;
        awaiting = false;
        windows->Block(nullptr, 0, 0.0, true);
    }

    // `after`: samples queued in the stream behind these, which came later;
    // a block is dated by when its last sample came, about. `ahead`: the
    // stream is followed, and gets the sound before its block is whole.
    void Feed(const float* data, std::size_t frames, std::size_t after, bool ahead)
    {
        while (frames > 0) {
            const std::size_t count = std::min<std::size_t>(frames, blockFrames - filled);
            std::copy_n(data, count, block.get() + filled);
            filled += count;
            data += count;
            frames -= count;
            if (filled == blockFrames) {
                const double later = static_cast<double>(frames + after) / rate;
                windows->Block(block.get(), blockFrames, 0.0, false, WindowCycle::SteadySeconds() - later, streamed);
                filled = 0;
                streamed = 0;
            } else if (ahead) {
                windows->StreamAhead(block.get() + streamed, filled - streamed);
                streamed = filled;
            }
        }
    }
};

PulseDriver::PulseDriver()
    : signal_(NewSignal()), attention_(NewSignal()), loop_(pa_mainloop_new())
{
    if (!loop_ || signal_ < 0 || attention_ < 0) {
        if (loop_)
            pa_mainloop_free(loop_);
        loop_ = nullptr;
        return;
    }
    pa_mainloop_set_poll_func(loop_, &PulseDriver::Poll, this);
    loopThread_ = std::thread([this] { RunLoop(); });
    Lock lock(mutex_);
    Connect();
}

PulseDriver::~PulseDriver()
{
    DropRun();
    if (loop_) {
        {
            Lock lock(mutex_, attention_);
            DropContext();
            // Wakes the loop, whose thread never waits on the server.
            quitting_ = true;
            pa_mainloop_quit(loop_, 0);
        }
        loopThread_.join();
        pa_mainloop_free(loop_);
    }
    if (signal_ >= 0)
        close(signal_);
    if (attention_ >= 0)
        close(attention_);
}

// The main loop's thread: runs every callback, with the lock held except
// while it waits in Poll().
void PulseDriver::RunLoop()
{
    pthread_setname_np(pthread_self(), "tonalux-pulse");
    Lock lock(mutex_);
    int result = 0;
    pa_mainloop_run(loop_, &result);
    // The loop also returns when its wait fails (poll() refused, the
    // process out of descriptors): nothing would answer the program from
    // then on, so the session's thread runs it again (ReviveLoop).
    if (!quitting_) {
        loopEnded_.store(true);
        Wake();
    }
}

// The session's thread: a loop that returned on an error runs again, on a
// new thread of its own; the loop keeps its context and streams.
void PulseDriver::ReviveLoop()
{
    if (!loopEnded_.exchange(false))
        return;
    loopThread_.join();
    loopThread_ = std::thread([this] { RunLoop(); });
}

// The main loop's wait, with the lock let go.
//
// While a run records, the windows can use nothing before the block that
// hands the next window over (WindowCycle) has come, and every wakeup for a
// piece of sound before it costs the client library a few system calls and
// the thread a trip through the scheduler: a server hands sound over in
// pieces of a block, or much shorter ones (every few milliseconds, whatever
// the recording asked for). So once sound has been taken, the next wait
// listens only to the loop's attention eventfd until that block is due by
// the run's rate, and a margin the run learns of how late the server is
// (OnRead() sets when, see PaceFor()); the pieces meanwhile queue in the
// stream, and are then taken together. The thread wakes about once a window,
// and a window is handed over a few milliseconds later at most. A request
// from another thread (a start, a stop, a move, the end) ends that wait at
// once through the attention eventfd, and a timer of the loop due sooner
// ends it then. A server that is late is waited for as any wait would.
int PulseDriver::Poll(pollfd* fds, unsigned long count, int timeout, void* data)
{
    auto& self = *static_cast<PulseDriver*>(data);
    // The sound taken at this wakeup, told to the follower once.
    if (self.live_)
        self.live_->windows->RaiseStreamed();
    const auto until = self.pacedUntil_;
    self.pacedUntil_ = {};
    // A wait that may sleep; a look at what is ready (timeout 0) is none.
    if (timeout != 0 || until != std::chrono::steady_clock::time_point{})
        ++self.waits_;
    self.mutex_.unlock();
    if (self.pace_.load(std::memory_order_relaxed) && self.serverPaces_) {
        const auto now = std::chrono::steady_clock::now();
        if (until > now) {
            auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - now);
            if (timeout >= 0)
                wait = std::min(wait, std::chrono::milliseconds(timeout));
            pollfd attention{self.attention_, POLLIN, 0};
            if (poll(&attention, 1, static_cast<int>(wait.count())) > 0)
                Clear(self.attention_);
            if (timeout >= 0) {
                const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - now);
                timeout = static_cast<int>(std::max<long long>(timeout - waited.count(), 0));
            }
        }
    }
    const int result = poll(fds, static_cast<nfds_t>(count), timeout);
    self.mutex_.lock();
    return result;
}

bool PulseDriver::ServerAnswers(std::chrono::milliseconds wait)
{
    std::unique_lock lock(stateMutex_);
    stateChanged_.wait_for(lock, wait, [this] {
        const int state = contextState_.load();
        return state == PA_CONTEXT_READY || ContextGone(state);
    });
    return contextState_.load() == PA_CONTEXT_READY;
}

// A connection to a server that went away, tried again while nothing
// records, so the input list comes back with the server.
void PulseDriver::Retry()
{
    Lock lock(mutex_, attention_);
    if (ContextGone(contextState_.load()) || !context_)
        Connect();
}

std::string PulseDriver::Ready()
{
    if (!loop_)
        return ErrorText(PA_ERR_INTERNAL);
    ReviveLoop();
    return {};
}

void PulseDriver::Open(const StreamRequest& request)
{
    auto run = std::make_unique<Run>(request);
    {
        Lock lock(mutex_, attention_);
        if (!context_ || ContextGone(contextState_.load()))
            Connect();
        run->device = Present(request.source) ? request.source : std::string();
        live_ = run.get();
        if (contextState_.load() == PA_CONTEXT_READY)
            OpenStream(*run, run->device, false);
        else if (ContextGone(contextState_.load()))
            run->Fail(context_ ? pa_context_errno(context_) : PA_ERR_INTERNAL);
    }
    pace_.store(true, std::memory_order_relaxed);
    run_ = std::move(run);
}

void PulseDriver::StartFailed(bool answered)
{
    DropRun();
    if (!answered) {
        // A server that never answered: connect afresh, so the input list
        // comes back when it does.
        Lock lock(mutex_, attention_);
        if (contextState_.load() != PA_CONTEXT_READY)
            Connect();
    }
}

void PulseDriver::Close(bool) { DropRun(); }

void PulseDriver::DropRun()
{
    if (!run_)
        return;
    {
        // Once the streams are disconnected under the lock, no callback
        // reaches the run any more: it can go at once.
        Lock lock(mutex_, attention_);
        CloseStreams(*run_);
        live_ = nullptr;
        pace_.store(false, std::memory_order_relaxed);
    }
    run_.reset();
}

std::string PulseDriver::RecordedSource() const
{
    if (!loop_)
        return {};
    Lock lock(mutex_);
    return live_ ? live_->device : std::string();
}

std::vector<SoundSource> PulseDriver::Sources() const
{
    if (!loop_)
        return {};
    Lock lock(mutex_);
    return sources_;
}

bool PulseDriver::Move(const std::string& source)
{
    if (!loop_)
        return true;
    Lock lock(mutex_, attention_);
    if (!live_ || contextState_.load() != PA_CONTEXT_READY)
        return true;
    Run& run = *live_;
    const std::string device = Present(source) ? source : std::string();
    if (run.phase.load() != kRecording) {
        // Not recording yet: start over on the new input.
        if (run.stream && device != run.device) {
            CloseStream(run.stream);
            OpenStream(run, device, false);
        }
        run.device = device;
        return true;
    }
    CloseStream(run.next);
    // The old stream records until the new one does, then gives way to it.
    if (device != run.device)
        OpenStream(run, device, true);
    return true;
}

DriverEvents PulseDriver::TakeEvents()
{
    Clear(signal_);
    ReviveLoop();
    DriverEvents events;
    events.sourceGone = sourceGone_.exchange(false);
    if (contextLost_.exchange(false))
        events.retryIn = kReconnectPeriod;
    events.sourcesChanged = sourcesChanged_.exchange(false);
    return events;
}

// Main-loop lock held from here on.

void PulseDriver::Connect()
{
    DropContext();
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Tonalux");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, TONALUX_APP_ID);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, TONALUX_APP_ID);
    context_ = pa_context_new_with_proplist(pa_mainloop_get_api(loop_), "Tonalux", properties);
    pa_proplist_free(properties);
    if (!context_) {
        contextState_.store(PA_CONTEXT_FAILED);
        return;
    }
    contextState_.store(PA_CONTEXT_CONNECTING);
    pa_context_set_state_callback(context_, &PulseDriver::OnContextState, this);
    pa_context_set_subscribe_callback(
        context_,
        [](pa_context* context, pa_subscription_event_type_t type, std::uint32_t index, void* self) {
            OnSourceEvent(context, static_cast<unsigned>(type), index, self);
        },
        this);
    // Never start a server: no answer means PortAudio's path, or a message.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        contextState_.store(PA_CONTEXT_FAILED);
}

void PulseDriver::DropContext()
{
    if (live_)
        CloseStreams(*live_);
    if (!context_)
        return;
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_set_subscribe_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
    contextState_.store(PA_CONTEXT_UNCONNECTED);
    if (!sources_.empty()) {
        sources_.clear();
        sourcesChanged_.store(true);
    }
    sourcesKnown_ = false;
}

// Opens a stream for `run` on `device` (the default when empty): the run's
// stream, or the one it moves to when `next`. A stream that cannot even be
// asked for fails the start, or leaves a move undone.
void PulseDriver::OpenStream(Run& run, const std::string& device, bool next)
{
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_FLOAT32NE;
    spec.rate = static_cast<std::uint32_t>(run.rate);
    spec.channels = 1;
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, run.name.c_str());
    // The role of programs that work on sound rather than play it for
    // listening: the server leaves it alone when it ducks or corks others.
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "production");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, TONALUX_APP_ID);
    pa_stream* stream = pa_stream_new_with_proplist(context_, run.name.c_str(), &spec, nullptr, properties);
    pa_proplist_free(properties);
    if (stream) {
        pa_stream_set_state_callback(stream, &PulseDriver::OnStreamState, this);
        pa_stream_set_read_callback(stream, &PulseDriver::OnRead, this);
        pa_stream_set_moved_callback(stream, &PulseDriver::OnStreamMoved, this);
        // Fragments of a block: the server wakes the program no more often
        // than a follower of the stream needs.
        const pa_buffer_attr attributes = RecordBuffer(static_cast<std::uint32_t>(run.blockFrames * sizeof(float)));
        if (pa_stream_connect_record(stream, device.empty() ? nullptr : device.c_str(), &attributes,
                                     PA_STREAM_ADJUST_LATENCY)
            < 0)
            CloseStream(stream);
    }
    if (next) {
        run.next = stream;
        run.nextDevice = device;
        return;
    }
    run.stream = stream;
    run.device = device;
    if (!stream && run.phase.load() == kConnecting) {
        run.Fail(pa_context_errno(context_));
        Wake();
    }
}

void PulseDriver::Follow(bool on)
{
    followed_.store(on, std::memory_order_relaxed);
    if (!loop_)
        return;
    // A paced wait for the window ends now; none is paced while followed.
    Lock lock(mutex_, attention_);
}

// Fire and forget: the server's reply is not waited for, and no callback
// reaches the run once this returns.
void PulseDriver::CloseStream(pa_stream*& stream)
{
    if (!stream)
        return;
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_moved_callback(stream, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
}

void PulseDriver::CloseStreams(Run& run)
{
    CloseStream(run.next);
    CloseStream(run.stream);
}

void PulseDriver::RefreshSources()
{
    if (pa_operation* operation = pa_context_get_source_info_list(context_, &PulseDriver::OnSourceInfo, this))
        pa_operation_unref(operation);
}

// A name not in a list that has not come yet may still be there: the start
// tries it, and takes the default if it cannot be opened.
bool PulseDriver::Present(const std::string& name) const
{
    if (name.empty())
        return false;
    if (!sourcesKnown_)
        return true;
    return std::any_of(sources_.begin(), sources_.end(), [&](const SoundSource& s) { return s.name == name; });
}

// The input `run` records from has gone: it goes on with the default, and
// the user is told once.
void PulseDriver::SourceGone(Run& run)
{
    run.device.clear();
    sourceGone_.store(true);
    Wake();
}

void PulseDriver::Wake()
{
    {
        std::lock_guard lock(stateMutex_);
    }
    stateChanged_.notify_all();
    Raise(signal_);
}

// Main-loop thread from here on.

void PulseDriver::OnContextState(pa_context* context, void* data)
{
    auto& self = *static_cast<PulseDriver*>(data);
    if (context != self.context_)
        return;
    const int state = pa_context_get_state(context);
    self.contextState_.store(state);
    if (state == PA_CONTEXT_READY) {
        self.serverPaces_ = true;
        if (pa_operation* operation = pa_context_get_server_info(context, &PulseDriver::OnServerInfo, data))
            pa_operation_unref(operation);
        if (pa_operation* operation = pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SOURCE, nullptr, nullptr))
            pa_operation_unref(operation);
        self.RefreshSources();
        if (self.live_ && !self.live_->stream && self.live_->phase.load() == kConnecting)
            self.OpenStream(*self.live_, self.live_->device, false);
    } else if (ContextGone(state)) {
        if (Run* run = self.live_; run && run->phase.load() == kConnecting) {
            run->Fail(pa_context_errno(context));
        }
        // A recording on the lost server delivers nothing more; the frame
        // cycle ends it when it notices.
        if (!self.sources_.empty())
            self.sourcesChanged_.store(true);
        self.sources_.clear();
        self.sourcesKnown_ = false;
        self.contextLost_.store(true);
    } else {
        return;
    }
    self.Wake();
}

void PulseDriver::OnServerInfo(pa_context* context, const pa_server_info* info, void* data)
{
    auto& self = *static_cast<PulseDriver*>(data);
    if (context == self.context_ && info && info->server_name && std::strstr(info->server_name, "PipeWire"))
        self.serverPaces_ = false;
}

void PulseDriver::OnSourceEvent(pa_context* context, unsigned type, std::uint32_t, void* data)
{
    auto& self = *static_cast<PulseDriver*>(data);
    if (context == self.context_ && (type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SOURCE)
        self.RefreshSources();
}

void PulseDriver::OnSourceInfo(pa_context* context, const pa_source_info* info, int eol, void* data)
{
    auto& self = *static_cast<PulseDriver*>(data);
    if (context != self.context_)
        return;
    if (eol < 0) {
        self.arriving_.clear();
        return;
    }
    if (eol == 0) {
        self.arriving_.push_back({info->name, info->description && *info->description ? info->description : info->name});
        return;
    }
    self.sourcesKnown_ = true;
    if (self.arriving_ != self.sources_) {
        self.sources_.swap(self.arriving_);
        self.sourcesChanged_.store(true);
        self.Wake();
    }
    self.arriving_.clear();
    // A recording the server moved elsewhere when its input went.
    if (Run* run = self.live_;
        run && run->phase.load() == kRecording && !run->device.empty() && !self.Present(run->device))
        self.SourceGone(*run);
}

void PulseDriver::OnStreamState(pa_stream* stream, void* data)
{
    auto& self = *static_cast<PulseDriver*>(data);
    Run* run = self.live_;
    if (!run)
        return;
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (stream == run->next) {
        if (state == PA_STREAM_READY) {
            // The move is done: the window being filled held the old input.
            self.CloseStream(run->stream);
            run->stream = run->next;
            run->device = run->nextDevice;
            run->next = nullptr;
            run->Gap();
        } else if (state == PA_STREAM_FAILED) {
            self.CloseStream(run->next);
        }
        return;
    }
    if (stream != run->stream)
        return;
    if (state == PA_STREAM_READY) {
        if (run->phase.load() == kConnecting) {
            run->Recording();
            self.Wake();
        }
        return;
    }
    if (state != PA_STREAM_FAILED)
        return;
    const bool connected = self.contextState_.load() == PA_CONTEXT_READY;
    if (run->phase.load() == kConnecting) {
        if (!run->device.empty() && connected) {
            // A chosen input that cannot be opened: the default, quietly.
            self.CloseStream(run->stream);
            self.OpenStream(*run, {}, false);
            return;
        }
        run->Fail(pa_context_errno(self.context_));
        self.Wake();
        return;
    }
    // The server ended the recording: when its chosen input went, the default
    // takes over; otherwise nothing more comes, and the frame cycle ends the
    // run when it notices.
    self.CloseStream(run->stream);
    if (!run->device.empty() && connected) {
        self.SourceGone(*run);
        self.OpenStream(*run, {}, false);
        run->Gap();
    }
}

void PulseDriver::OnStreamMoved(pa_stream* stream, void* data)
{
    auto& self = *static_cast<PulseDriver*>(data);
    Run* run = self.live_;
    if (!run || stream != run->stream)
        return;
    run->Gap();
    if (run->phase.load() == kRecording && !run->device.empty() && !self.Present(run->device))
        self.SourceGone(*run);
}

// No allocation and no wait here: the sound is copied into the windows.
//
// The server hands sound over in pieces of a few milliseconds, each its own
// call here, and every call into the client library costs system calls (one
// to check for a fork, and the release of each piece taken): the pieces stay
// queued in the stream until they complete the block being gathered, which
// is the earliest the windows could use them, and are then taken together.
void PulseDriver::OnRead(pa_stream* stream, std::size_t readable, void* data)
{
    auto& self = *static_cast<PulseDriver*>(data);
    Run* run = self.live_;
    const bool ours = run && stream == run->stream;
    const unsigned long handOvers = ours ? run->windows->HandOvers() : 0;
    const bool followed = self.followed_.load(std::memory_order_relaxed);
    if (ours && run->filled + readable / sizeof(float) < run->blockFrames) {
        self.PaceFor(*run, readable / sizeof(float));
        return;
    }
    while (readable > 0) {
        const void* sound = nullptr;
        std::size_t bytes = 0;
        if (pa_stream_peek(stream, &sound, &bytes) < 0 || bytes == 0)
            return;
        if (ours) {
            // The server hands whole samples over.
            if (sound)
                run->Feed(static_cast<const float*>(sound), bytes / sizeof(float),
                          (readable - std::min(bytes, readable)) / sizeof(float), followed);
            else
                run->Gap(); // the read index jumped: sound is missing
        }
        pa_stream_drop(stream);
        readable -= std::min(bytes, readable);
    }
    if (!ours)
        return;
    if (run->windows->HandOvers() != handOvers)
        self.HandedOver(*run);
    self.PaceFor(*run, 0);
}

// The next wait of the loop listens for requests only until the block that
// hands the next window over is due, `queued` samples being already
// in the stream: due by the run's rate, and for the first wait for that
// block, later by the run's margin (HandedOver). A wait that ends with the
// block still short is followed by waits by the rate alone.
void PulseDriver::PaceFor(Run& run, std::size_t queued)
{
    // A follower of the stream: no pace. The server sends a block's
    // fragment as it fills, and the loop wakes for it; a paced wait would
    // end before it has come and wake the loop twice a block.
    if (followed_.load(std::memory_order_relaxed))
        return;
    const unsigned long have = run.filled + queued;
    const unsigned long needed = run.windows->FramesToHandOver();
    if (needed <= have)
        return;
    const auto due = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(static_cast<double>(needed - have) / run.rate));
    if (!run.awaiting || run.dueWait == waits_) {
        run.awaiting = true;
        run.due = due;
        run.dueWait = waits_;
    }
    pacedUntil_ = run.dueWait == waits_ ? due + run.margin : due;
}

// A window has been handed over. A server hands sound over in bursts, so the
// block that hands a window over often comes some milliseconds after the
// rate says, and a wait for it by the rate alone ends too soon, so the loop
// would wake again for the rest. When the first
// wait for this window ended too soon, the margin becomes how late the block
// came after it was due, at most a block's time (the window is then handed
// over that much later at most); when it did not, the margin shrinks by a
// sixty-fourth of a block, so that it follows a server that comes sooner.
void PulseDriver::HandedOver(Run& run)
{
    if (run.awaiting) {
        using Duration = std::chrono::steady_clock::duration;
        const auto block = std::chrono::duration_cast<Duration>(
            std::chrono::duration<double>(static_cast<double>(run.blockFrames) / run.rate));
        if (waits_ > run.dueWait + 1)
            run.margin = std::clamp<Duration>(std::chrono::steady_clock::now() - run.due, Duration::zero(), block);
        else
            run.margin = std::max<Duration>(run.margin - block / 64, Duration::zero());
    }
    run.awaiting = false;
}

} // namespace tonalux
