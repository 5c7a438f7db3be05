#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "playback/TonePlayer.h"
#include "playback/ToneSynth.h"

struct PaStreamCallbackTimeInfo;

namespace tonalux {

// Plays the tone on PortAudio's default output (plain ALSA, JACK), for the
// program that records through PortAudio. PortAudio's calls may wait on the
// device (opening, stopping a stream), so they all run on a thread of the
// player's own; Play and Stop only leave it a request.
class PortAudioPlayback final : public TonePlayer {
public:
    PortAudioPlayback();
    ~PortAudioPlayback() override;

    PortAudioPlayback(const PortAudioPlayback&) = delete;
    PortAudioPlayback& operator=(const PortAudioPlayback&) = delete;

    void Play(double hertz, ToneKind kind) override;
    void Stop() override;

private:
    struct Request {
        enum Kind { Play, Stop, Ended, Quit } kind;
        double hertz;
        ToneKind tone;
    };

    void Post(const Request& request);
    void Run();
    void Start(double hertz, ToneKind kind);
    void Close();
    static int OnSamples(const void* input, void* output, unsigned long frames, const PaStreamCallbackTimeInfo* time,
                         unsigned long flags, void* self);
    static void OnFinished(void* self);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> requests_;
    // The player's thread only.
    void* stream_ = nullptr;
    bool initialised_ = false;
    ToneSynth synth_;
    std::thread thread_;
};

} // namespace tonalux
