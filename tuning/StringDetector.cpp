#include "tuning/StringDetector.h"

#include <cmath>

namespace tonalux {

void StringDetector::SetInstrument(const Instrument& instrument)
{
    instrument_ = instrument;
    locked_ = 0;
    followed_ = 0;
    last_ = 0;
    prepared_ = false;
}

void StringDetector::Lock(int number) { locked_ = number >= 1 && number <= instrument_.Count ? number : 0; }

void StringDetector::Prepare(const Tuning& tuning)
{
    // The pitches change only with the tuning: most frames compare it and
    // reuse them.
    if (prepared_ && tuning == preparedFor_)
        return;
    for (int k = 0; k < instrument_.Count; ++k)
        octaves_[k] = std::log2(StringPitch(instrument_.Strings[k], tuning));
    preparedFor_ = tuning;
    prepared_ = true;
}

double StringDetector::CentsFrom(double f, int number, const Tuning& tuning)
{
    if (!(f > 0.0) || !std::isfinite(f) || number < 1 || number > instrument_.Count)
        return 0.0;
    Prepare(tuning);
    return (std::log2(f) - octaves_[number - 1]) * 1200.0;
}

StringReading StringDetector::Read(double f, const Tuning& tuning)
{
    // Frequencies too small for a logarithm have no string.
    if (!Active() || !(f > 0.0) || !std::isfinite(f) || !std::isfinite(std::log2(f))) {
        followed_ = 0;
        return {};
    }
    Prepare(tuning);
    const double octave = std::log2(f);
    const auto distance = [&](int number) { return std::fabs(octave - octaves_[number - 1]) * 1200.0; };

    int number = locked_;
    if (number == 0) {
        // The nearest; of strings at the same pitch, the first.
        int nearest = 1;
        for (int k = 2; k <= instrument_.Count; ++k)
            if (distance(k) < distance(nearest))
                nearest = k;
        number = followed_ == 0 || distance(followed_) - distance(nearest) > kHysteresisCents ? nearest : followed_;
    }
    // Unlocked, the string kept is followed from there.
    followed_ = number;
    last_ = number;
    return {number, (octave - octaves_[number - 1]) * 1200.0};
}

} // namespace tonalux
