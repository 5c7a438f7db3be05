#pragma once

#include "playback/TonePlayer.h"
#include "playback/ToneSynth.h"

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace tonalux {

// The reference tone's stream name in the desktop's sound settings.
inline constexpr const char* kToneStreamName = "Tonalux";

// Plays the tone on the sound server's default output with libpulse: a
// playback stream named kToneStreamName, float samples at kRate, a short
// buffer so that the tone starts and stops within some tens of
// milliseconds. Everything that talks to the server runs on libpulse's
// threaded main loop; Play and Stop only take its lock, which the loop never
// holds while it waits on the server, and nothing waits for an answer. The
// server is connected to at the first Play; a server that is not there, or
// goes away while a tone plays, gives one Failed event for that tone, and the
// next Play tries again.
class PulsePlayback final : public TonePlayer {
public:
    static constexpr int kRate = 48000;
    static constexpr int kBufferMs = 40;

    PulsePlayback();
    ~PulsePlayback() override;

    PulsePlayback(const PulsePlayback&) = delete;
    PulsePlayback& operator=(const PulsePlayback&) = delete;

    void Play(double hertz, ToneKind kind) override;
    void Stop() override;

private:
    class Lock;

    // Main-loop lock held.
    void Connect();
    void DropContext();
    void OpenStream();
    void CloseStream();
    void Fail(const char* source, int error);
    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnWrite(pa_stream* stream, std::size_t bytes, void* self);
    static void OnStarted(pa_stream* stream, void* self);
    static void OnDrained(pa_stream* stream, int success, void* self);

    pa_threaded_mainloop* loop_ = nullptr;
    // Under the main loop's lock.
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    ToneSynth synth_;
    double hertz_ = 440.0;
    ToneKind kind_ = ToneKind::Plain;
    bool wanted_ = false;   // a tone is asked for and not yet ended or failed
    bool draining_ = false;
};

} // namespace tonalux
