/*
 * Turns Play and Stop into work on libpulse's threaded main loop, which calls back into the same
 * object. Play notes the tone and sets wanted_, then reuses the stream, opens one, or connects
 * first and lets OnContextState open it. OnWrite pulls samples from the synth until it ends and
 * then asks for a drain; OnDrained closes the stream and tells Ended. Calling threads and
 * callbacks share this state under the main loop's lock.
 */
#include "playback/PulsePlayback.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <string>

namespace tonalux {

// Holds the main loop's lock for a scope. Only calling threads use it: libpulse runs the callbacks
// with the lock already held, and the loop's own thread must not ask for it.
class PulsePlayback::Lock {
public:
    explicit Lock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~Lock() { pa_threaded_mainloop_unlock(loop_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

PulsePlayback::PulsePlayback() : loop_(pa_threaded_mainloop_new())
{
    // A loop that can't be made or started leaves loop_ null, which Play, Stop and the destructor
    // check before they take the lock.
    if (loop_ && pa_threaded_mainloop_start(loop_) < 0) {
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
    }
}

PulsePlayback::~PulsePlayback()
{
    if (!loop_)
        return;
    {
        // The inner scope gives the lock back before the loop is stopped: stopping joins the
        // loop's thread, which may still need that lock to finish.
        const Lock lock(loop_);
        wanted_ = false;
        CloseStream();
        DropContext();
    }
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

void PulsePlayback::Play(double hertz, ToneKind kind)
{
    if (!loop_) {
        Tell(ToneEvent::Failed, {kToneContext, kToneCannotPlayText,
                                 {pa_strerror(PA_ERR_INTERNAL)}});
        return;
    }
    const Lock lock(loop_);
    hertz_ = hertz;
    kind_ = kind;
    wanted_ = true;
    // A stream still draining the last tone goes at once.
    if (draining_)
        CloseStream();
    // An open stream is kept and only the synth starts over; the lock keeps OnWrite from filling
    // meanwhile.
    if (stream_) {
        synth_.Start(hertz_, kind_, kRate);
        return;
    }
    // A missing context counts as unconnected. A failed or terminated one can't be revived, so
    // Connect replaces it.
    const pa_context_state_t state = context_ ? pa_context_get_state(context_) : PA_CONTEXT_UNCONNECTED;
    if (state == PA_CONTEXT_READY)
        OpenStream();
    else if (!context_ || !PA_CONTEXT_IS_GOOD(state))
        Connect();
    // Otherwise the connection under way opens the stream once ready.
}

void PulsePlayback::Stop()
{
    if (!loop_)
        return;
    const Lock lock(loop_);
    if (!wanted_)
        return;
    // The fade out still has to pass through OnWrite, so wanted_ stays true until OnDrained tells
    // Ended. While draining there is nothing left to fade.
    if (stream_ && !draining_) {
        synth_.Release();
        return;
    }
    if (!stream_) {
        // Still connecting: nothing was heard.
        wanted_ = false;
        Tell(ToneEvent::Ended);
    }
}

void PulsePlayback::Connect()
{
    DropContext();
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Tonalux");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, TONALUX_APP_ID);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, TONALUX_APP_ID);
    context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "Tonalux", properties);
    pa_proplist_free(properties);
    if (!context_) {
        Fail(kToneCannotPlayText, PA_ERR_INTERNAL);
        return;
    }
    pa_context_set_state_callback(context_, &PulsePlayback::OnContextState, this);
    // Only starts the connection; the outcome comes to OnContextState. NOAUTOSPAWN keeps libpulse
    // from launching a server where none runs.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        Fail(kToneServerGoneText,
             pa_context_errno(context_));
}

void PulsePlayback::DropContext()
{
    if (!context_)
        return;
    // Cleared first, since disconnecting changes the state and would call OnContextState, which
    // would go through Fail and come back here.
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}

void PulsePlayback::OpenStream()
{
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_FLOAT32NE;
    spec.rate = kRate;
    spec.channels = 1;
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, kToneStreamName);
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "production");
    pa_proplist_sets(properties, PA_PROP_MEDIA_ICON_NAME, TONALUX_APP_ID);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, TONALUX_APP_ID);
    stream_ = pa_stream_new_with_proplist(context_, kToneStreamName, &spec, nullptr, properties);
    pa_proplist_free(properties);
    if (!stream_) {
        Fail(kToneCannotPlayText,
             pa_context_errno(context_));
        return;
    }
    // The synth starts before the stream connects, so the first OnWrite doesn't find it ended and
    // drain at once.
    synth_.Start(hertz_, kind_, kRate);
    draining_ = false;
    pa_stream_set_state_callback(stream_, &PulsePlayback::OnStreamState, this);
    pa_stream_set_write_callback(stream_, &PulsePlayback::OnWrite, this);
    pa_stream_set_started_callback(stream_, &PulsePlayback::OnStarted, this);
    // A short buffer: the tone starts soon after the click and a second
    // click is heard at once.
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    // The target fill in bytes: 40 ms of mono floats at 48000 is 1920 frames, or 7680 bytes. The
    // fields set to -1 leave the choice to the server.
    attributes.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kBufferMs * 1000, &spec));
    attributes.prebuf = static_cast<std::uint32_t>(-1);
    attributes.minreq = static_cast<std::uint32_t>(-1);
    attributes.fragsize = static_cast<std::uint32_t>(-1);
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_playback(stream_, nullptr, &attributes, flags, nullptr, nullptr) < 0)
        Fail(kToneCannotPlayText,
             pa_context_errno(context_));
}

void PulsePlayback::CloseStream()
{
    if (!stream_)
        return;
    // With these gone, the disconnect below can't call back into an object that is giving the
    // stream up.
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_started_callback(stream_, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)))
        pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
    draining_ = false;
}

// One message for the tone asked for, then nothing until the next Play.
void PulsePlayback::Fail(const char* source, int error)
{
    // The cleanup runs even when no tone is wanted, as when the server goes away between tones;
    // only the message is then left out.
    CloseStream();
    DropContext();
    if (!wanted_)
        return;
    wanted_ = false;
    Tell(ToneEvent::Failed, {kToneContext, source, {pa_strerror(error)}});
}

void PulsePlayback::OnContextState(pa_context* context, void* data)
{
    auto& self = *static_cast<PulsePlayback*>(data);
    const pa_context_state_t state = pa_context_get_state(context);
    // A Stop while connecting clears wanted_; the context then becomes ready without a stream and
    // waits for the next Play.
    if (state == PA_CONTEXT_READY && self.wanted_ && !self.stream_)
        self.OpenStream();
    else if (!PA_CONTEXT_IS_GOOD(state))
        self.Fail(kToneServerGoneText,
                  pa_context_errno(context));
}

void PulsePlayback::OnStreamState(pa_stream* stream, void* data)
{
    auto& self = *static_cast<PulsePlayback*>(data);
    if (pa_stream_get_state(stream) == PA_STREAM_FAILED)
        self.Fail(kToneCannotPlayText,
                  pa_context_errno(self.context_));
}

void PulsePlayback::OnWrite(pa_stream* stream, std::size_t bytes, void* data)
{
    auto& self = *static_cast<PulsePlayback*>(data);
    while (bytes >= sizeof(float) && !self.synth_.Ended()) {
        void* buffer = nullptr;
        std::size_t size = bytes;
        // The buffer handed over may be smaller than asked for, so the loop goes on until the
        // request is met or the synth ends.
        if (pa_stream_begin_write(stream, &buffer, &size) < 0 || !buffer || size < sizeof(float))
            break;
        const std::size_t frames = self.synth_.Fill(static_cast<float*>(buffer), size / sizeof(float));
        // Happens when the last buffer was filled exactly to the tone's end: the synth notices
        // only on the next Fill, and the write already begun must be cancelled.
        if (frames == 0) {
            pa_stream_cancel_write(stream);
            break;
        }
        pa_stream_write(stream, buffer, frames * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE);
        bytes -= std::min(bytes, frames * sizeof(float));
    }
    if (self.synth_.Ended() && !self.draining_) {
        self.draining_ = true;
        // A tone stopped before the buffer first filled still plays out.
        if (pa_operation* trigger = pa_stream_trigger(stream, nullptr, nullptr))
            pa_operation_unref(trigger);
        if (pa_operation* drain = pa_stream_drain(stream, &PulsePlayback::OnDrained, data))
            pa_operation_unref(drain);
    }
}

void PulsePlayback::OnStarted(pa_stream*, void* data)
{
    auto& self = *static_cast<PulsePlayback*>(data);
    // A tone written to its end before playback begins gives Ended without Started.
    if (self.wanted_ && !self.draining_)
        self.Tell(ToneEvent::Started);
}

void PulsePlayback::OnDrained(pa_stream* stream, int, void* data)
{
    auto& self = *static_cast<PulsePlayback*>(data);
    // A drain of a stream already replaced says nothing.
    if (stream != self.stream_)
        return;
    self.CloseStream();
    if (self.wanted_) {
        self.wanted_ = false;
        self.Tell(ToneEvent::Ended);
    }
}

} // namespace tonalux
