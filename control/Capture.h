#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace tonalux {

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

    // Stops recording and releases the buffers. Silent; safe after a failed
    // start and when nothing is open.
    virtual void StopCapture() = 0;

    // Called on the user-interface thread when buffer 0 completes, so a frame
    // that is due can run without polling. Optional for sources that are
    // always ready.
    void SetBufferDoneHandler(std::function<void()> handler) { bufferDone_ = std::move(handler); }

    // Called on the user-interface thread when a start that was still
    // Starting() ends: true when recording, false when it failed.
    void SetStartHandler(std::function<void(bool)> handler) { startDone_ = std::move(handler); }

protected:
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

private:
    std::function<void()> bufferDone_;
    std::function<void(bool)> startDone_;
};

} // namespace tonalux
