#include "tests/capture/DeviceShim.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <thread>

namespace {

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void Wait(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Takes one from a count of calls still to be slowed; false when none is left.
bool TakeOne(std::atomic<int>& count)
{
    int left = count.load();
    while (left > 0 && !count.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0;
}

// The device a recording was last started on: the closes of devices that are
// only probed are never held.
std::atomic<const snd_pcm_t*> lastStarted{nullptr};

// Waits, counted in `held`, until `release` is set or a minute has passed.
void Hold(std::atomic<int>& held, const std::atomic<bool>& release)
{
    held.fetch_add(1);
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!release.load() && std::chrono::steady_clock::now() < until)
        Wait(10);
    held.fetch_sub(1);
}

// Counts a block of a recording; the milliseconds it is to be held up, or 0.
int RecordingBlock()
{
    tonalux::shim::recordingReads.fetch_add(1);
    if (tonalux::shim::holdRecordingMs.load() == 0 || TakeOne(tonalux::shim::holdAfterReads))
        return 0;
    return tonalux::shim::holdRecordingMs.exchange(0);
}

} // namespace

extern "C" {

int snd_pcm_open(snd_pcm_t** pcm, const char* name, snd_pcm_stream_t stream, int mode)
{
    static const auto next = Next<int (*)(snd_pcm_t**, const char*, snd_pcm_stream_t, int)>("snd_pcm_open");
    tonalux::shim::opens.fetch_add(1);
    Wait(tonalux::shim::openDelayMs.load());
    return next(pcm, name, stream, mode);
}

int snd_pcm_start(snd_pcm_t* pcm)
{
    static const auto next = Next<int (*)(snd_pcm_t*)>("snd_pcm_start");
    lastStarted.store(pcm);
    if (TakeOne(tonalux::shim::slowStarts))
        Wait(tonalux::shim::startDelayMs.load());
    return next(pcm);
}

int snd_pcm_drop(snd_pcm_t* pcm)
{
    static const auto next = Next<int (*)(snd_pcm_t*)>("snd_pcm_drop");
    if (snd_pcm_stream(pcm) == SND_PCM_STREAM_CAPTURE && TakeOne(tonalux::shim::holdDrops))
        Hold(tonalux::shim::dropsHeld, tonalux::shim::releaseDrops);
    return next(pcm);
}

int snd_pcm_close(snd_pcm_t* pcm)
{
    static const auto next = Next<int (*)(snd_pcm_t*)>("snd_pcm_close");
    if (snd_pcm_stream(pcm) == SND_PCM_STREAM_CAPTURE && lastStarted.load() == pcm
        && TakeOne(tonalux::shim::holdCloses))
        Hold(tonalux::shim::closesHeld, tonalux::shim::releaseCloses);
    return next(pcm);
}

snd_pcm_sframes_t snd_pcm_mmap_commit(snd_pcm_t* pcm, snd_pcm_uframes_t offset, snd_pcm_uframes_t frames)
{
    static const auto next =
        Next<snd_pcm_sframes_t (*)(snd_pcm_t*, snd_pcm_uframes_t, snd_pcm_uframes_t)>("snd_pcm_mmap_commit");
    if (snd_pcm_stream(pcm) == SND_PCM_STREAM_CAPTURE)
        Wait(RecordingBlock());
    return next(pcm, offset, frames);
}

snd_pcm_sframes_t snd_pcm_readi(snd_pcm_t* pcm, void* buffer, snd_pcm_uframes_t frames)
{
    static const auto next = Next<snd_pcm_sframes_t (*)(snd_pcm_t*, void*, snd_pcm_uframes_t)>("snd_pcm_readi");
    const int held = snd_pcm_stream(pcm) == SND_PCM_STREAM_CAPTURE ? RecordingBlock() : 0;
    Wait(held);
    // The sound that arrived meanwhile is thrown away, as a device whose
    // buffer ran over loses it.
    if (const int lose = held > 0 ? tonalux::shim::loseRecordingMs.exchange(0) : 0; lose > 0) {
        snd_pcm_hw_params_t* params;
        snd_pcm_hw_params_alloca(&params);
        unsigned rate = 0;
        if (snd_pcm_hw_params_current(pcm, params) == 0 && snd_pcm_hw_params_get_rate(params, &rate, nullptr) == 0) {
            std::vector<char> scratch(static_cast<std::size_t>(snd_pcm_frames_to_bytes(pcm, 1024)));
            for (long left = static_cast<long>(rate) * lose / 1000; left > 0;) {
                const snd_pcm_sframes_t got = next(pcm, scratch.data(), static_cast<snd_pcm_uframes_t>(std::min(left, 1024L)));
                if (got <= 0)
                    break;
                left -= got;
            }
        }
    }
    return next(pcm, buffer, frames);
}

} // extern "C"
