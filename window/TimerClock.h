#pragma once

#include <chrono>
#include <functional>

#include <QTimer>

#include "control/FrameStages.h"

namespace tonalux {

// The frame timer as a Qt timer on the user-interface thread. A Qt timer
// that falls behind fires once, never a backlog, so late ticks merge.
class QtFrameTimer : public FrameTimer {
public:
    QtFrameTimer(QObject* owner, std::function<void()> onTick) : timer_(new QTimer(owner)), onTick_(std::move(onTick))
    {
        timer_->setObjectName("Timer1");
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_, &QTimer::timeout, timer_, [this] { Tick(); });
    }

    void StartTimer(int periodMs) override { timer_->start(periodMs); }
    void StopTimer() override { timer_->stop(); }

    // What a timeout does; tests call it to deliver a tick at once.
    void Tick() { onTick_(); }

    QTimer* Timer() const { return timer_; }

private:
    QTimer* timer_; // owned by `owner`
    std::function<void()> onTick_;
};

class SteadyClock : public Clock {
public:
    double NowMs() const override
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

} // namespace tonalux
