#pragma once

#include <functional>
#include <mutex>
#include <utility>

#include "common/Translate.h"
#include "control/ToneTexts.h"

namespace tonalux {

// How a reference tone sounds: a plain sine, or something like a plucked
// string (harmonics that die away, plucked again every few seconds).
enum class ToneKind { Plain, Plucked };

enum class ToneEvent {
    Started, // the output has begun playing the tone
    Ended,   // the tone has faded out and the output is released
    Failed,  // it could not play; the text says why, and Ended follows no more
};

// Plays a reference tone through the sound output. No call ever waits on the
// output: Play and Stop ask, and the events tell what happened, from the
// player's own thread (the window moves them to its own).
class TonePlayer {
public:
    using Handler = std::function<void(ToneEvent, const UserText&)>;

    virtual ~TonePlayer() = default;

    // Plays `hertz` until Stop, or for ToneSynth::kLongestSeconds, fading in
    // and out. A tone already playing is replaced.
    virtual void Play(double hertz, ToneKind kind) = 0;
    // Fades the tone out; nothing when none plays.
    virtual void Stop() = 0;

    // Who hears the events; empty for no one. Returns once no event is
    // being told to the previous handler.
    void SetHandler(Handler handler)
    {
        const std::lock_guard lock(handlerMutex_);
        handler_ = std::move(handler);
    }

protected:
    void Tell(ToneEvent event, const UserText& text = {})
    {
        const std::lock_guard lock(handlerMutex_);
        if (handler_)
            handler_(event, text);
    }

private:
    std::mutex handlerMutex_;
    Handler handler_;
};

} // namespace tonalux
