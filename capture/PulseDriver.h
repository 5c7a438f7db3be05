#pragma once

#include "capture/CaptureDriver.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct pa_context;
struct pa_mainloop;
struct pollfd;
struct pa_server_info;
struct pa_source_info;
struct pa_stream;

namespace tonalux {

// libpulse: records straight from the sound server (PulseAudio, or PipeWire
// through pipewire-pulse), in the server's 32-bit float, mono at the run's
// rate (the server converts), in blocks of the windows' length.
//
// The loop wakes about once a window to take the sound (Poll()), unless the
// stream is followed (Follow()): it then takes each block as the server's
// fragment brings it, writes what came beyond it to the stream before that
// block is whole, and tells the follower once a wakeup.
//
// Everything that talks to the server runs on libpulse's main loop, on a
// thread of its own started once for the object's lifetime. No other thread
// ever waits on the server: the session's thread only takes the main loop's
// lock, which the loop holds just while it runs a callback or sends a
// request (it never waits on the server while holding it), to ask for
// something, and learns of the answers from the callbacks, through an eventfd
// (Signal()). Streams are disconnected without waiting for the server's
// reply. A dead, frozen or restarting server can therefore hold no call of
// the program; a start with no answer within the patience ends with "ne
// répond pas" (Audio).
//
// A window is one unbroken stretch of sound: a hole in what the stream
// delivers (its read index jumped), a move to another source and a change of
// stream drop the window being filled (WindowCycle).
//
// The inputs are the server's sources, monitors of outputs included, by
// their descriptions; the list follows sources appearing and going. A stream
// moves to another input without a pause: the old one records until the new
// one does.
class PulseDriver final : public CaptureDriver {
public:
    // How often a connection to a server that went away is tried again while
    // nothing records, so the input list comes back with the server.
    static constexpr std::chrono::milliseconds kReconnectPeriod{1000};

    // Connects at once.
    PulseDriver();
    ~PulseDriver() override;

    PulseDriver(const PulseDriver&) = delete;
    PulseDriver& operator=(const PulseDriver&) = delete;

    // Waits at most `wait` for the server to accept the connection made at
    // construction: true once it has, false when it refused or did not answer.
    bool ServerAnswers(std::chrono::milliseconds wait);

    // The connection: the main loop's descriptor, the server's sources as
    // last listed (none while not connected), a Retry() asked for
    // kReconnectPeriod after the server went away, to connect again.
    int Signal() const override { return signal_; }
    std::vector<SoundSource> Sources() const override;
    DriverEvents TakeEvents() override;
    void Retry() override;

    // The stream. Ready() runs the main loop again if its wait failed; a
    // stream moves without a pause; Close() disconnects without waiting for
    // the server's reply.
    std::string Ready() override;
    void Open(const StreamRequest& request) override;
    bool Move(const std::string& source) override;
    void StartFailed(bool answered) override;
    void Close(bool opened) override;
    // Followed: each block is taken as it comes, with no paced wait,
    // instead of the blocks being taken together about once a window.
    void Follow(bool on) override;

    // The input the current run records from: its name, or empty for the
    // default (also when nothing records).
    std::string RecordedSource() const;

private:
    struct Run;
    class Lock;

    // Main-loop lock held.
    void Connect();
    void DropContext();
    void OpenStream(Run& run, const std::string& device, bool next);
    void CloseStream(pa_stream*& stream);
    void CloseStreams(Run& run);
    void RefreshSources();
    bool Present(const std::string& name) const;
    void SourceGone(Run& run);
    void Wake();

    // Main-loop thread.
    void RunLoop();
    void ReviveLoop();
    static int Poll(pollfd* fds, unsigned long count, int timeout, void* self);
    void PaceFor(Run& run, std::size_t queued);
    void HandedOver(Run& run);

    // Main-loop thread, lock held.
    static void OnContextState(pa_context* context, void* self);
    static void OnServerInfo(pa_context* context, const pa_server_info* info, void* self);
    static void OnSourceEvent(pa_context* context, unsigned type, std::uint32_t index, void* self);
    static void OnSourceInfo(pa_context* context, const pa_source_info* info, int eol, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnStreamMoved(pa_stream* stream, void* self);
    static void OnRead(pa_stream* stream, std::size_t bytes, void* self);

    // The session's thread.
    void DropRun();

    const int signal_; // eventfd: windows handed over and answers from the server
    const int attention_; // eventfd: requests to the loop, which end a paced wait
    pa_mainloop* loop_ = nullptr;
    // The main loop's lock: held by its thread except while it waits.
    mutable std::recursive_mutex mutex_;
    std::thread loopThread_;
    bool quitting_ = false; // under the lock: the end asked the loop to return
    std::atomic<bool> loopEnded_{false}; // it returned without being asked
    // A run records: the loop's waits may be paced.
    std::atomic<bool> pace_{false};
    // Follow(): pieces taken as they come, none of the waits paced.
    std::atomic<bool> followed_{false};
    // Main-loop thread: the server takes paced waits. PipeWire's PulseAudio
    // server stops handing a recording sound when its client leaves the
    // connection unread for a while, so with it every wait listens to the
    // server.
    bool serverPaces_ = true;
    // Main-loop thread: the next wait listens for requests only until then.
    std::chrono::steady_clock::time_point pacedUntil_{};
    // Main-loop thread: the loop's waits so far, those that may sleep.
    unsigned long waits_ = 0;

    // Under the main loop's lock.
    pa_context* context_ = nullptr;
    Run* live_ = nullptr; // run_, as the main loop sees it
    std::vector<SoundSource> sources_;
    std::vector<SoundSource> arriving_; // a list being received
    bool sourcesKnown_ = false;

    // Set by the main loop, read by anyone.
    std::atomic<int> contextState_{0};
    std::atomic<bool> sourcesChanged_{false};
    std::atomic<bool> sourceGone_{false};
    std::atomic<bool> contextLost_{false};
    // Lets a thread wait, with a bound, for an answer from the main loop.
    std::mutex stateMutex_;
    std::condition_variable stateChanged_;

    // The session's thread.
    std::unique_ptr<Run> run_;
};

} // namespace tonalux
