#pragma once

#include "capture/CaptureDriver.h"

#include <portaudio.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tonalux {

// The text shown once, at the next start, when so many closes are stuck in
// the sound server that the next stuck one will be waited for.
inline constexpr const char* kClosesHeldText =
    QT_TRANSLATE_NOOP("Messages", "Le serveur de son retient des enregistrements arrêtés sans les libérer. Les "
                                  "prochaines analyses attendront qu'il les libère ; s'il ne le fait pas, "
                                  "redémarrez Tonalux.");

// A device as PortAudio's scan reports it.
struct PortAudioDevice {
    std::string hostApi; // "ALSA", "JACK Audio Connection Kit", ...
    std::string name;
    int inputChannels = 0;
};

// The inputs among `devices`, in their order: those with input channels,
// named for the settings by host API and device name (a device's index
// changes from one scan to the next, its name does not), described by the
// device's name, with its host API added where another host API has a device
// of that name.
std::vector<SoundSource> InputSources(const std::vector<PortAudioDevice>& devices);

// PortAudio (plain ALSA, JACK): records the chosen input device, or the
// system's default one, mono in the device's best format (float, else
// 16-bit, made float a block at a time).
//
// The audio callback runs on PortAudio's thread and only hands blocks to the
// windows, which write the eventfd when a window is done.
//
// Opening, starting and closing the device can block for a minute when the
// sound server hangs, so they run on a device thread of their own and the
// session's thread never waits on the device for long: Close hands the
// stream away and returns, and the device thread ends the start. A close
// that has not ended within a couple of seconds (a sound server that died
// can leave it stuck for good) is left to finish apart, so the next start is
// not held up behind it; up to kMostAbandonedCloses of them, after which the
// next stuck close is waited for in line and the user is told so once, at
// the end of the next start.
//
// PortAudio looks for devices once, at the first start, and keeps what it
// found while starts succeed: looking again opens every device the system
// knows of, which on a loaded machine can take seconds. A start that fails
// looks again at once, and makes the next one look again; not while a stuck
// stream is still being aborted, as looking again closes every open stream
// and would wait on that one too.
//
// A window is one unbroken stretch of sound: PortAudio reports an overflow,
// or the recording's clock jumps ahead by more than a block, as a gap.
//
// The inputs are the devices PortAudio found with input channels. They are
// known once PortAudio has looked for devices, on the device thread: at
// FindSources(), at the first start, and again at each fresh look after a
// failed start. A stream records from the device it was opened on, so it
// cannot be moved.
class PortAudioDriver final : public CaptureDriver {
public:
    // How long the program's exit waits for a device that still has not let go.
    static constexpr std::chrono::milliseconds kExitTimeout{2000};
    // Closes left to finish apart, over the whole process, before the next
    // stuck one is waited for in line.
    static constexpr int kMostAbandonedCloses = 4;

    PortAudioDriver() = default;
    ~PortAudioDriver() override;

    PortAudioDriver(const PortAudioDriver&) = delete;
    PortAudioDriver& operator=(const PortAudioDriver&) = delete;

    // Starts the device thread, whose eventfd is Signal().
    std::string Ready() override;
    int Signal() const override;
    // Queued to the device thread, behind any close still under way.
    void Open(const StreamRequest& request) override;
    void Close(bool opened) override;
    bool FollowsInBlocks() const override { return true; }
    void StartFailed(bool answered) override;
    // Never: a stream records from the device it was opened on.
    bool Move(const std::string& source) override;
    // Those PortAudio found when it last looked (FindSources(), a start).
    std::vector<SoundSource> Sources() const override;
    void FindSources() override;
    DriverEvents TakeEvents() override;
    // Once, when so many closes are stuck that the next one will be waited for.
    const char* StartNote() override;

private:
    struct Run;    // one recording: its windows and stream
    struct Device; // the device thread and what it shares with the runs
    struct Start;  // a start handed to the device thread

    static int Record(const void* input, void* output, unsigned long frames,
                      const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags flags, void* run);
    static void StartOnDevice(Device& device, Start& start);
    static void Scan(Device& device);
    static void CloseStream(const std::shared_ptr<Run>& run);
    // True when kMostAbandonedCloses closes are stuck.
    static bool ClosesHeld();

    void Drain();

    // Created by the first start; the device thread holds it too, so it
    // outlives this object when the thread is left behind at exit.
    std::shared_ptr<Device> device_;
    // The run being recorded. Once stopped it belongs to the device thread,
    // which frees it after the stream is closed.
    std::shared_ptr<Run> run_;
    bool toldClosesHeld_ = false;
};

} // namespace tonalux
