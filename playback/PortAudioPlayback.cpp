#include "playback/PortAudioPlayback.h"

#include <portaudio.h>

namespace tonalux {

PortAudioPlayback::PortAudioPlayback() : thread_([this] { Run(); }) {}

PortAudioPlayback::~PortAudioPlayback()
{
    Post({Request::Quit, 0.0, ToneKind::Plain});
    thread_.join();
}

void PortAudioPlayback::Play(double hertz, ToneKind kind) { Post({Request::Play, hertz, kind}); }

void PortAudioPlayback::Stop()
{
    // Heard at once: the callback reads the release itself.
    synth_.Release();
    Post({Request::Stop, 0.0, ToneKind::Plain});
}

void PortAudioPlayback::Post(const Request& request)
{
    {
        const std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    wake_.notify_one();
}

void PortAudioPlayback::Run()
{
    for (;;) {
        Request request{};
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return !requests_.empty(); });
            request = requests_.front();
            requests_.pop_front();
        }
        switch (request.kind) {
        case Request::Play:
            Start(request.hertz, request.tone);
            break;
        case Request::Stop:
            // Again, for a Stop that came before its Play had started the
            // tone; the fade out then ends the stream by itself.
            synth_.Release();
            break;
        case Request::Ended:
            if (stream_) {
                Close();
                Tell(ToneEvent::Ended);
            }
            break;
        case Request::Quit:
            Close();
            if (initialised_)
                Pa_Terminate();
            return;
        }
    }
}

void PortAudioPlayback::Start(double hertz, ToneKind kind)
{
    Close();
    const auto fail = [this](PaError error) {
        Close();
        Tell(ToneEvent::Failed, {kToneContext,
                                 kToneCannotPlayText,
                                 {Pa_GetErrorText(error)}});
    };
    if (!initialised_) {
        if (const PaError error = Pa_Initialize(); error != paNoError)
            return fail(error);
        initialised_ = true;
    }
    const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    const PaDeviceInfo* info = device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
    if (!info)
        return fail(paInvalidDevice);
    const int rate = info->defaultSampleRate >= 8000.0 ? static_cast<int>(info->defaultSampleRate) : 48000;
    synth_.Start(hertz, kind, rate);
    PaStreamParameters output{};
    output.device = device;
    output.channelCount = 1;
    output.sampleFormat = paFloat32;
    // The high latency: an output that runs dry leaves a hole in the tone,
    // which the ear hears as a click; the tone starts some tens of
    // milliseconds later instead.
    output.suggestedLatency = info->defaultHighOutputLatency;
    PaStream* stream = nullptr;
    PaError error = Pa_OpenStream(&stream, nullptr, &output, rate, paFramesPerBufferUnspecified, paNoFlag,
                                  &PortAudioPlayback::OnSamples, this);
    if (error != paNoError)
        return fail(error);
    stream_ = stream;
    if ((error = Pa_SetStreamFinishedCallback(stream, &PortAudioPlayback::OnFinished)) != paNoError ||
        (error = Pa_StartStream(stream)) != paNoError)
        return fail(error);
    Tell(ToneEvent::Started);
}

void PortAudioPlayback::Close()
{
    if (!stream_)
        return;
    auto* stream = static_cast<PaStream*>(stream_);
    stream_ = nullptr;
    Pa_AbortStream(stream);
    Pa_CloseStream(stream);
}

int PortAudioPlayback::OnSamples(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                                 unsigned long,
                                 void* data)
{
    auto& self = *static_cast<PortAudioPlayback*>(data);
    auto* out = static_cast<float*>(output);
    const std::size_t written = self.synth_.Fill(out, frames);
    for (std::size_t k = written; k < frames; ++k)
        out[k] = 0.0f;
    return written < frames ? paComplete : paContinue;
}

void PortAudioPlayback::OnFinished(void* data)
{
    auto& self = *static_cast<PortAudioPlayback*>(data);
    // Closing the stream from its own callback is not allowed: the thread
    // does it.
    self.Post({Request::Ended, 0.0, ToneKind::Plain});
}

} // namespace tonalux
