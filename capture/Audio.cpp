#include "capture/Audio.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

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

} // namespace

Audio::Audio(Messages& messages)
    : messages_(messages)
{
}

Audio::~Audio()
{
    StopCapture();
    notifier_.reset();
    if (signal_ >= 0)
        close(signal_);
}

bool Audio::StartCapture(int rate, int size)
{
    StopCapture();

    {
        QuietProbe quiet;
        const PaError error = Pa_Initialize();
        if (error != paNoError) {
            Fail(error);
            return false;
        }
    }
    initialized_ = true;

    PaStreamParameters input{};
    input.device = Pa_GetDefaultInputDevice();
    if (input.device == paNoDevice) {
        Fail(paDeviceUnavailable);
        return false;
    }
    input.channelCount = 1;
    input.sampleFormat = paUInt8;
    input.suggestedLatency = Pa_GetDeviceInfo(input.device)->defaultLowInputLatency;

    size_ = size;
    for (int i = 0; i < kBuffers; ++i) {
        buffers_[i] = std::make_unique<std::uint8_t[]>(size); // zero-filled
        done_[i].store(false, std::memory_order_relaxed);
    }
    filling_ = -1;
    filled_ = 0;
    taken_ = 0;
    queued_.store(0, std::memory_order_relaxed);
    for (int i = 0; i < kBuffers; ++i)
        Queue(i);

    if (signal_ < 0)
        signal_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // The notifier needs an event loop; without one, BufferDone() still works.
    if (!notifier_ && signal_ >= 0 && QCoreApplication::instance()) {
        notifier_ = std::make_unique<QSocketNotifier>(signal_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                         [this] { OnBufferSignal(); });
    }

    PaError error;
    {
        QuietProbe quiet;
        error = Pa_OpenStream(&stream_, &input, nullptr, rate, paFramesPerBufferUnspecified,
                              paClipOff | paDitherOff, &Audio::Record, this);
    }
    if (error != paNoError) {
        stream_ = nullptr;
        Fail(error);
        return false;
    }

    error = Pa_StartStream(stream_);
    if (error != paNoError) {
        Fail(error);
        return false;
    }
    return true;
}

bool Audio::BufferDone() const
{
    return buffers_[0] && done_[0].load(std::memory_order_acquire);
}

void Audio::NextBuffer(std::uint8_t* samples)
{
    if (!BufferDone())
        return;
    std::memcpy(samples, buffers_[0].get(), static_cast<std::size_t>(size_));
    done_[0].store(false, std::memory_order_relaxed);
    Queue(0);
}

void Audio::StopCapture()
{
    if (stream_) {
        // Abort rather than stop: stopping waits for queued sound to drain,
        // which never happens once the sound server has gone away.
        Pa_AbortStream(stream_);
        Pa_CloseStream(stream_);
        stream_ = nullptr;
    }
    if (initialized_) {
        QuietProbe quiet;
        Pa_Terminate();
        initialized_ = false;
    }
    for (int i = 0; i < kBuffers; ++i) {
        buffers_[i].reset();
        done_[i].store(false, std::memory_order_relaxed);
    }
    size_ = 0;
    if (signal_ >= 0) {
        std::uint64_t count;
        while (read(signal_, &count, sizeof count) == sizeof count) {
        }
    }
}

void Audio::Queue(int buffer)
{
    const unsigned position = queued_.load(std::memory_order_relaxed);
    queue_[position % kBuffers] = buffer;
    queued_.store(position + 1, std::memory_order_release);
}

void Audio::Fail(PaError error)
{
    std::string text = Pa_GetErrorText(error);
    if (error == paUnanticipatedHostError) {
        const PaHostErrorInfo* host = Pa_GetLastHostErrorInfo();
        if (host && host->errorText && *host->errorText)
            text += std::string(": ") + host->errorText;
    }
    StopCapture();
    messages_.ShowMessage(text);
}

void Audio::OnBufferSignal()
{
    std::uint64_t count;
    while (read(signal_, &count, sizeof count) == sizeof count) {
    }
    if (BufferDone())
        NotifyBufferDone();
}

int Audio::Record(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                  PaStreamCallbackFlags, void* self)
{
    if (input)
        static_cast<Audio*>(self)->Store(static_cast<const std::uint8_t*>(input), frames);
    return paContinue;
}

// Audio thread: no allocation, no locks, no Qt.
void Audio::Store(const std::uint8_t* input, unsigned long frames)
{
    while (frames > 0) {
        if (filling_ < 0) {
            if (taken_ == queued_.load(std::memory_order_acquire))
                return; // no buffer queued: this sound is not analysed
            filling_ = queue_[taken_ % kBuffers];
            filled_ = 0;
            ++taken_;
        }
        const auto count = std::min<unsigned long>(frames, static_cast<unsigned long>(size_ - filled_));
        std::memcpy(buffers_[filling_].get() + filled_, input, count);
        input += count;
        frames -= count;
        filled_ += static_cast<int>(count);
        if (filled_ == size_) {
            done_[filling_].store(true, std::memory_order_release);
            if (filling_ == 0) {
                const std::uint64_t one = 1;
                [[maybe_unused]] const auto written = write(signal_, &one, sizeof one);
            }
            filling_ = -1;
        }
    }
}

} // namespace tonalux
