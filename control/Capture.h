#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tonalux {

// An input the user can record from: `name` is stable across runs and is what
// the settings keep; `description` is what the user reads.
struct SoundSource {
    std::string name;
    std::string description;

    bool operator==(const SoundSource&) const = default;
};

// A reader of a capture's stream on the recording thread (SetStreamListener):
// given every sample written to the stream, in order, `gap` when sound was
// lost before them. Its answer says whether the stream handler is to be
// called now; without a listener it is called for every write.
class StreamListener {
public:
    virtual ~StreamListener() = default;
    virtual bool Heard(const float* samples, std::size_t count, bool gap) = 0;
};

// A source of sound windows for the frame cycle: the sound card in the
// program, a synthetic tone in tests.
//
// Two buffers of `size` bytes are queued at start; the source fills them in
// order. Only buffer 0 circulates: the frame copies it out and queues it again,
// so each frame analyses the window collected after the previous frame.
class Capture {
public:
    virtual ~Capture() = default;

    // Opens the device at `rate` samples per second (8-bit unsigned mono) and
    // starts recording into two zero-filled buffers of `size` bytes. Returns
    // false after the user has been told why.
    //
    // A device that is slow to start may still be starting when this returns
    // true (Starting()); the start's end is then told to the start handler,
    // with false after the user has been told why it failed.
    virtual bool StartCapture(int rate, int size) = 0;

    // True while a start that returned true is still waiting for the device.
    virtual bool Starting() const { return false; }

    // True once buffer 0 holds a complete window. Never blocks.
    virtual bool BufferDone() const = 0;

    // Copies buffer 0 into samples[0 .. size-1] and hands it back to the
    // device. Called only after BufferDone() returned true.
    virtual void NextBuffer(std::uint8_t* samples) = 0;

    // The same, with the window of `size` samples also in full precision:
    // full[0 .. size-1] in -1 to 1, the sound that samples[] was rounded
    // from. A source that records only 8-bit sound gives
    // (samples[i] - 128) / 128.
    virtual void NextFullBuffer(std::uint8_t* samples, float* full, int size)
    {
        NextBuffer(samples);
        for (int i = 0; i < size; ++i)
            full[i] = (static_cast<float>(samples[i]) - 128.0f) / 128.0f;
    }

    // Every sample recorded since the last call, in full precision and in
    // order, for the analyses that follow the sound without a break (the
    // windows of NextBuffer leave gaps between them): at most `max` into
    // `out`, returning how many. `gap` is set when sound was lost, or not
    // read in time, before the first of them. Never blocks; 0 from a source
    // that does not keep the stream.
    virtual std::size_t ReadStream(float* out, std::size_t max, bool& gap)
    {
        static_cast<void>(out);
        static_cast<void>(max);
        gap = false;
        return 0;
    }

    // Stops recording and releases the buffers. Silent; safe after a failed
    // start and when nothing is open.
    virtual void StopCapture() = 0;

    // Called on the user-interface thread soon after new sound is in the
    // stream, for a reader of ReadStream() that shows it as it comes; the
    // source then hands its sound over in short pieces rather than about a
    // window at a time, which costs it more wakeups. An empty handler ends
    // that. Kept across starts; a source that keeps no stream never calls it.
    void SetStreamHandler(std::function<void()> handler)
    {
        streamCame_ = std::move(handler);
        Following(static_cast<bool>(streamCame_));
    }

    // A listener for the stream on the recording thread, or none (null).
    // Once this returns the one before is no longer called. A source that
    // records on no thread of its own never calls it; false then.
    virtual bool SetStreamListener(StreamListener* listener)
    {
        static_cast<void>(listener);
        return false;
    }

    // The inputs the user can choose from, without the default one; empty
    // when the source knows of none.
    virtual std::vector<SoundSource> Sources() const { return {}; }

    // Starts looking for the inputs, for a source that does not follow them
    // by itself; never blocks. Sources() then changes, and the sources
    // handler is told, once they are found.
    virtual void FindSources() {}

    // Records from the input named `name` from now on, or from the system's
    // default input when `name` is empty or names no input present. A run in
    // progress moves to it from its next window.
    virtual void ChooseSource(const std::string& name) { static_cast<void>(name); }

    // Called on the user-interface thread when Sources() has changed.
    void SetSourcesHandler(std::function<void()> handler) { sourcesChanged_ = std::move(handler); }

    // Called on the user-interface thread when buffer 0 completes, so a frame
    // that is due can run without polling. Optional for sources that are
    // always ready.
    void SetBufferDoneHandler(std::function<void()> handler) { bufferDone_ = std::move(handler); }

    // Called on the user-interface thread when a start that was still
    // Starting() ends: true when recording, false when it failed. A source
    // that moves a run to another input by starting it again tells the end
    // of that start here too.
    void SetStartHandler(std::function<void(bool)> handler) { startDone_ = std::move(handler); }

protected:
    // SetStreamHandler(): a handler is set (`on`) or taken away.
    virtual void Following(bool on) { static_cast<void>(on); }
    bool Followed() const { return static_cast<bool>(streamCame_); }

    void NotifyStreamCame() const
    {
        if (streamCame_)
            streamCame_();
    }

    void NotifyBufferDone() const
    {
        if (bufferDone_)
            bufferDone_();
    }

    void NotifyStartDone(bool started) const
    {
        if (startDone_)
            startDone_(started);
    }

    void NotifySourcesChanged() const
    {
        if (sourcesChanged_)
            sourcesChanged_();
    }

private:
    std::function<void()> bufferDone_;
    std::function<void(bool)> startDone_;
    std::function<void()> sourcesChanged_;
    std::function<void()> streamCame_;
};

} // namespace tonalux
