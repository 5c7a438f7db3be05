#pragma once

#include <cstdint>

#include "control/Capture.h"

namespace tonalux {

// A capture source that makes a steady tone instead of recording:
// round(128 + amplitude·cos(2π·frequency·t)), 8-bit unsigned, continuing
// from window to window. Always has a window ready unless told to stall, and
// can be told to fail its start.
class SyntheticTone : public Capture {
public:
    explicit SyntheticTone(double frequency = 442.0, double amplitude = 100.0);

    bool StartCapture(int rate, int size) override;
    bool BufferDone() const override { return open_ && delivering_; }
    void NextBuffer(std::uint8_t* samples) override;
    void StopCapture() override;
    // The tone's continuous sound: a window's worth of samples each call, in
    // full precision, following on from the last call.
    std::size_t ReadStream(float* out, std::size_t max, bool& gap) override;

    void SetFrequency(double frequency) { frequency_ = frequency; }
    void SetAmplitude(double amplitude) { amplitude_ = amplitude; }
    // false: windows stop arriving, as from a device that went away.
    void SetDelivering(bool delivering);
    void SetFailStart(bool fail) { failStart_ = fail; }

    bool IsOpen() const { return open_; }
    int Rate() const { return rate_; }
    int BufferSize() const { return size_; }
    long WindowsDelivered() const { return windows_; }

private:
    double frequency_;
    double amplitude_;
    bool delivering_ = true;
    bool failStart_ = false;
    bool open_ = false;
    int rate_ = 0;
    int size_ = 0;
    long windows_ = 0;
    std::int64_t sampleClock_ = 0;
    std::int64_t streamClock_ = 0;
};

} // namespace tonalux
