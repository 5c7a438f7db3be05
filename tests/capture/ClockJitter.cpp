// A measured run, not a test: how evenly the stream's clock dates the blocks
// of a recording from the default input, at each rate the panel offers, with
// the capture's own block length (a window of 4096 points). Prints, per rate,
// how far each block's time strays from where the frames received so far put
// it: the spread of those departures within each second (what a loss must
// exceed to be told from the clock's own jitter), the largest step from one
// block to the next, and the drift over the whole run.
//
//   clock_jitter [seconds per rate, default 10]
//
// Run it against the test server (scripts/pulse-test-server.sh start, then
// the variables of its env file); clock_jitter_shim is the same run with the
// fault tests' ALSA shim linked in, passing every call on.

#include <portaudio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

struct Block {
    double time;
    unsigned long frames;
};

struct Recording {
    std::vector<Block> blocks;
};

int Record(const void*, void*, unsigned long frames, const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags,
           void* data)
{
    auto& recording = *static_cast<Recording*>(data);
    if (recording.blocks.size() < recording.blocks.capacity())
        recording.blocks.push_back({time ? time->inputBufferAdcTime : 0.0, frames});
    return paContinue;
}

// As the capture chooses them: a window of 4096 points in blocks of at most
// about 30 ms.
unsigned long FramesPerCallback(int rate)
{
    int frames = 4096 / 2;
    while (frames > 32 && frames * 32 > rate)
        frames /= 2;
    return static_cast<unsigned long>(frames);
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (Pa_Initialize() != paNoError)
        return 1;
    std::printf("rate   block   blocks  spread/s max  spread/s p99  step max  drift\n");
    for (const int rate : {4096, 8192, 16384, 32768}) {
        Recording recording;
        const unsigned long frames = FramesPerCallback(rate);
        recording.blocks.reserve(static_cast<std::size_t>(seconds * rate / frames) + 64);
        PaStreamParameters input{};
        input.device = Pa_GetDefaultInputDevice();
        if (input.device == paNoDevice)
            return 1;
        input.channelCount = 1;
        input.sampleFormat = paUInt8;
        input.suggestedLatency = Pa_GetDeviceInfo(input.device)->defaultLowInputLatency;
        PaStream* stream = nullptr;
        if (Pa_OpenStream(&stream, &input, nullptr, rate, frames, paClipOff | paDitherOff, &Record, &recording)
                != paNoError
            || Pa_StartStream(stream) != paNoError)
            return 1;
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        Pa_StopStream(stream);
        Pa_CloseStream(stream);

        // The first second is left out: the server may still be settling.
        const auto& b = recording.blocks;
        std::size_t first = 0;
        while (first < b.size() && b[first].time - b[0].time < 1.0)
            ++first;
        std::vector<double> spreads;
        double stepMax = 0, drift = 0;
        double received = 0;
        std::size_t secondStart = first;
        double low = 0, high = 0;
        for (std::size_t i = first; i < b.size(); ++i) {
            const double departure = b[i].time - (b[first].time + received / rate);
            if (i > first)
                stepMax = std::max(stepMax, std::abs(b[i].time - b[i - 1].time - double(b[i - 1].frames) / rate));
            if (i == secondStart) {
                low = high = departure;
            } else {
                low = std::min(low, departure);
                high = std::max(high, departure);
            }
            if (b[i].time - b[secondStart].time >= 1.0) {
                spreads.push_back(high - low);
                secondStart = i + 1;
            }
            received += b[i].frames;
            drift = departure;
        }
        std::sort(spreads.begin(), spreads.end());
        const double spreadMax = spreads.empty() ? 0 : spreads.back();
        const double spreadP99 = spreads.empty() ? 0 : spreads[spreads.size() * 99 / 100];
        std::printf("%5d  %5lu  %7zu  %9.2f ms  %9.2f ms  %6.2f ms  %+.2f ms over %.0f s\n", rate, frames, b.size(),
                    spreadMax * 1e3, spreadP99 * 1e3, stepMax * 1e3, drift * 1e3,
                    b.empty() ? 0.0 : b.back().time - b[first].time);
        std::fflush(stdout);
    }
    Pa_Terminate();
    return 0;
}
