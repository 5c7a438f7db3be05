#pragma once

#include <array>

#include "common/Colour.h"
#include "notes/NoteTables.h"

// Where the staff and keyboard parts stand, in twips inside their panels.
namespace tonalux::layout {

struct TwipRect {
    int left;
    int top;
    int width;
    int height;
};

// Staff panel.
inline constexpr TwipRect kStaffPanel{120, 2340, 2475, 4635};
inline constexpr int kStaffLineCount = 24;
inline constexpr int kStaffLineWidthPx = 3;
inline constexpr TwipRect kTrebleClef{240, 1320, 600, 1365};
inline constexpr TwipRect kBassClef{240, 2400, 600, 1440};
inline constexpr int kHeadLeft = 1440;
inline constexpr int kHeadWidth = 315;
inline constexpr int kHeadHeight = 195;
inline constexpr int kAccidentalLeft = 960;
inline constexpr int kAccidentalSize = 435;
inline constexpr double kAccidentalPointSize = 15.75;

struct StaffLine {
    int y;
    int x1;
    int x2;
};

// Line k (1..24), from the lowest ledger line up, half a line spacing per
// diatonic step. The staves' own lines run the full width; ledger lines are
// short, just around the head.
constexpr StaffLine StaffLineAt(int k)
{
    const int y = 4320 - 180 * (k - 1);
    const bool staffLine = (k >= 6 && k <= 10) || (k >= 12 && k <= 16);
    return staffLine ? StaffLine{y, 240, 2240} : StaffLine{y, 1320, 1860};
}

// One diatonic step is 90 twips, one octave seven steps.
constexpr int NoteHeadTop(int octave, int step) { return 4320 - 630 * octave - 90 * step; }
constexpr int AccidentalTop(int headTop) { return headTop - 140; }

// Keyboard panel.
inline constexpr TwipRect kKeyboardPanel{2760, 4740, 12135, 2235};
inline constexpr int kKeyTop = 1020;
inline constexpr int kWhiteKeyWidth = 255;
inline constexpr int kWhiteKeyHeight = 1035;
inline constexpr int kBlackKeyWidth = 195;
inline constexpr int kBlackKeyHeight = 615;
inline constexpr int kWhiteKeyPitch = 240; // neighbours overlap by 15 twips
inline constexpr int kOctaveWidth = 1680;

constexpr bool IsBlackKey(int k)
{
    const int p = PitchClass(k);
    return p == 1 || p == 3 || p == 6 || p == 8 || p == 10;
}

constexpr Colour NaturalKeyColour(int k) { return IsBlackKey(k) ? colours::Black : colours::White; }

constexpr TwipRect KeyRect(int k)
{
    const int p = PitchClass(k);
    const int o = Octave(k);
    if (IsBlackKey(k)) {
        // Left edges of DO#, MIb, FA#, SOL#, SIb within an octave.
        constexpr std::array<int, 12> blackLeft{0, 300, 0, 600, 0, 0, 1020, 0, 1290, 0, 1560, 0};
        return {blackLeft[p] + kOctaveWidth * o, kKeyTop, kBlackKeyWidth, kBlackKeyHeight};
    }
    // Index of each white key within its octave.
    constexpr std::array<int, 12> whiteIndex{0, 0, 1, 0, 2, 3, 0, 4, 0, 5, 0, 6};
    const int w = 7 * o + whiteIndex[p];
    return {180 + kWhiteKeyPitch * w, kKeyTop, kWhiteKeyWidth, kWhiteKeyHeight};
}

// The wood backdrop, shown at its natural size and clipped by the panel.
inline constexpr int kWoodWidthPx = 815;
inline constexpr int kWoodHeightPx = 242;
inline constexpr int kHandHotX = 12;
inline constexpr int kHandHotY = 0;

} // namespace tonalux::layout
