#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/AddedSettings.h"

namespace tonalux {

// The six stepped settings of the panel, in the order of their scroll bars.
enum class Bar { SampleRate, Window, MinFrequency, MaxFrequency, Refresh, Damping };
inline constexpr int kBarCount = 6;

struct BarRange {
    std::int16_t min;
    std::int16_t max;
};

inline constexpr std::array<BarRange, kBarCount> kBarRanges{{{12, 15}, {8, 12}, {0, 13}, {1, 14}, {0, 7}, {0, 10}}};
inline constexpr std::array<std::int16_t, kBarCount> kDefaultPositions{15, 12, 5, 13, 0, 0};
inline constexpr std::array<int, 8> kRefreshPeriods{1, 10, 20, 50, 100, 200, 500, 1000};
inline constexpr const char* kDefaultCorrection = "1.00000";

// The user's settings: one position per scroll bar, the correction as typed,
// the colour mode and the reading. Everything else is derived from these.
struct PanelSettings {
    std::int16_t SampleRateExp = kDefaultPositions[0];
    std::int16_t WindowExp = kDefaultPositions[1];
    std::int16_t MinFreqExp = kDefaultPositions[2];
    std::int16_t MaxFreqExp = kDefaultPositions[3];
    std::int16_t RefreshIndex = kDefaultPositions[4];
    std::int16_t DampingTens = kDefaultPositions[5];
    std::string CorrectionText = kDefaultCorrection;
    bool ColourMode = true; // false: black and white
    // true: the frame reads the fundamental of the sound; false: its
    // strongest frequency in the band.
    bool Fundamental = false;
    // Settings added after the nine lines above, by name.
    AddedSettings Added;

    // The position of one bar, by its place on the panel.
    std::int16_t& Position(Bar bar);
    std::int16_t Position(Bar bar) const { return const_cast<PanelSettings*>(this)->Position(bar); }

    int SampleRate() const;
    int WindowSize() const;
    int MinFrequency() const;
    int MaxFrequency() const;
    int RefreshPeriod() const; // milliseconds
    int DampingCount() const;
    double Correction() const;
};

// The value a bar stands for at a position: what its field shows.
int ShownValue(Bar bar, int position);

// The window duration readout: whole milliseconds, then " ms ".
std::string DurationText(int windowSize, int sampleRate);

} // namespace tonalux
