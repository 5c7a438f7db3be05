#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace tonalux {

// One start of a recording, shared by the session, which waits for its end
// or gives up on it, and the driver's thread, which ends it.
class StartState {
public:
    // Driver's thread: the start has ended; `error` is empty when recording.
    // False when the session had already given up on it: the driver then
    // closes whatever it opened.
    bool Finish(std::string error)
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
            error_ = std::move(error);
            if (abandoned_)
                return false;
        }
        finished_.notify_all();
        return true;
    }

    // Waits at most `wait` for the end; true once ended.
    bool WaitFor(std::chrono::milliseconds wait)
    {
        std::unique_lock lock(mutex_);
        return finished_.wait_for(lock, wait, [this] { return done_; });
    }

    bool Finished() const
    {
        std::lock_guard lock(mutex_);
        return done_;
    }

    // Nobody waits for it any more. True when it had ended, with Error()
    // saying how.
    bool Abandon()
    {
        std::lock_guard lock(mutex_);
        abandoned_ = true;
        return done_;
    }

    bool Abandoned() const
    {
        std::lock_guard lock(mutex_);
        return abandoned_;
    }

    std::string Error() const
    {
        std::lock_guard lock(mutex_);
        return error_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    bool abandoned_ = false;
    std::string error_;
};

} // namespace tonalux
