/*
 * Turns the small integer positions of the scroll bars into the values they stand for. The integer
 * getters pass their stored position through ShownValue, the same conversion the panel's fields
 * display, so a field and the analysis cannot disagree.
 */
#include "control/PanelSettings.h"

#include <algorithm>

#include "common/NumberText.h"

namespace tonalux {

int ShownValue(Bar bar, int position)
{
    const BarRange range = kBarRanges[static_cast<int>(bar)];
    // The position becomes an array index or a shift count below, so an out-of-range one is first
    // moved to the nearest end of its bar.
    position = std::clamp(position, static_cast<int>(range.min), static_cast<int>(range.max));
    switch (bar) {
    case Bar::Refresh:
        return kRefreshPeriods[position];
    case Bar::Damping:
        // Position 0 gives 1, not 0, because PitchEstimator divides by this count.
        return position == 0 ? 1 : 10 * position;
    default:
        return 1 << position;
    }
}

std::int16_t& PanelSettings::Position(Bar bar)
{
    switch (bar) {
    case Bar::SampleRate:
        return SampleRateExp;
    case Bar::Window:
        return WindowExp;
    case Bar::MinFrequency:
        return MinFreqExp;
    case Bar::MaxFrequency:
        return MaxFreqExp;
    case Bar::Refresh:
        return RefreshIndex;
    case Bar::Damping:
        break;
    }
    return DampingTens;
}

int PanelSettings::SampleRate() const { return ShownValue(Bar::SampleRate, SampleRateExp); }
int PanelSettings::WindowSize() const { return ShownValue(Bar::Window, WindowExp); }
int PanelSettings::MinFrequency() const { return ShownValue(Bar::MinFrequency, MinFreqExp); }
int PanelSettings::MaxFrequency() const { return ShownValue(Bar::MaxFrequency, MaxFreqExp); }
int PanelSettings::RefreshPeriod() const { return ShownValue(Bar::Refresh, RefreshIndex); }
int PanelSettings::DampingCount() const { return ShownValue(Bar::Damping, DampingTens); }
double PanelSettings::Correction() const { return ReadNumber(CorrectionText); }

std::string DurationText(int windowSize, int sampleRate)
{
    // The cast avoids an integer division that would give 0: 4096 samples at 32768 Hz make 125 ms.
    return WholeText(static_cast<double>(windowSize) / sampleRate * 1000.0) + " ms ";
}

} // namespace tonalux
