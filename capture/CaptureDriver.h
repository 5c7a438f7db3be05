#pragma once

#include "capture/StartState.h"
#include "capture/WindowCycle.h"
#include "common/Translate.h"
#include "control/Capture.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace tonalux {

// The recording's name in the desktop's sound settings and mixers.
inline constexpr const char* kStreamName = QT_TRANSLATE_NOOP("Messages", "Analyse du son");

// One stream to open: `rate` samples a second into `windows`, in blocks of
// its BlockFrames(), from `source` (empty: the default input), named `name`
// where the sound system shows recordings. The driver ends `start` on its
// own thread: empty when recording, or the library's reason.
struct StreamRequest {
    int rate = 0;
    std::string source;
    std::string name;
    std::shared_ptr<WindowCycle> windows;
    std::shared_ptr<StartState> start;
};

// What a driver has to tell, read when its descriptor became readable.
struct DriverEvents {
    bool sourcesChanged = false;
    // The chosen input went away while it recorded; the default took over.
    bool sourceGone = false;
    // Call Retry() after this long; negative: no need.
    std::chrono::milliseconds retryIn{-1};
};

// One sound library as the capture session sees it. The driver delivers
// blocks and gaps into the stream's WindowCycle and the start's end into its
// StartState, both from a thread of its own, and writes its descriptor after
// each so the session hears of them. Every call here is made on the
// session's thread and never waits on the device or the server.
class CaptureDriver {
public:
    virtual ~CaptureDriver() = default;

    // Makes what a stream needs first (the driver's thread, its
    // descriptor): empty, or why no stream can be asked for (the start then
    // fails at once).
    virtual std::string Ready() = 0;
    // Has the stream opened; valid after Ready().
    virtual void Open(const StreamRequest& request) = 0;
    // Lets the stream go, without waiting on the device. `opened`: its start
    // ended recording (or there was none left).
    virtual void Close(bool opened) = 0;
    // The stream's start failed; `answered`: the driver ended it, rather
    // than the session's patience.
    virtual void StartFailed(bool answered) = 0;
    // Records the stream from `source` from its next window. False when the
    // driver cannot move a stream: the session then opens it again there.
    virtual bool Move(const std::string& source) = 0;

    // The inputs the library knows of, without the default.
    virtual std::vector<SoundSource> Sources() const = 0;
    // Starts looking for the inputs, for a library that does not follow them.
    virtual void FindSources() {}

    // An eventfd written when a window is handed over, a start has ended or
    // an event is to be told; -1 while the driver has none.
    virtual int Signal() const = 0;
    // The descriptor became readable: clears it and says what happened.
    virtual DriverEvents TakeEvents() = 0;
    // What TakeEvents() asked for with `retryIn`.
    virtual void Retry() {}
    // Capture::SetStreamHandler(): hand the sound to the stream in short
    // pieces as it comes (`on`), or as is cheapest. Kept across streams.
    virtual void Follow(bool on) { static_cast<void>(on); }
    // The driver hands the sound over in the windows' blocks as they come, so
    // a followed stream wants the short blocks of a stream opened anew.
    virtual bool FollowsInBlocks() const { return false; }
    // A text of the program's to show at the end of a start, or "".
    virtual const char* StartNote() { return ""; }
};

} // namespace tonalux
