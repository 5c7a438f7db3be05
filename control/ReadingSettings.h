#pragma once

#include <string_view>

#include "files/AddedSettings.h"

namespace tonalux {

// The lines of the settings that steady the reading: a level gate, a hold of
// the last note and the in-tune tolerance.
inline constexpr const char* kGateName = "seuil";           // dBFS; absent: no gate
inline constexpr const char* kHoldName = "maintien";        // seconds; absent: the last note stays
inline constexpr const char* kToleranceName = "tolerance";  // cents

inline constexpr double kMinGateDb = -100.0;
inline constexpr double kMaxGateDb = 0.0;
inline constexpr double kMinHoldSeconds = 0.1;
inline constexpr double kMaxHoldSeconds = 60.0;
inline constexpr double kMinToleranceCents = 1.0;
inline constexpr double kMaxToleranceCents = 10.0;
inline constexpr double kDefaultToleranceCents = 3.0;

// What the lines hold. A missing line, or one that is not a plain number in
// its range, gives the setting's default: no gate, no hold, 3 cents.
struct ReadingChoices {
    bool Gated = false;
    double GateDb = kMinGateDb; // a window below this level counts as no sound, when Gated
    bool Held = false;
    double HoldSeconds = 0.0; // "---" after this long without a note, when Held
    double ToleranceCents = kDefaultToleranceCents;

    bool operator==(const ReadingChoices&) const = default;
};

ReadingChoices ReadReadingChoices(const AddedSettings& added);

// A decimal number and nothing else ("-42", "2.5", blanks around it allowed),
// within [min, max]; false otherwise.
bool ReadSettingNumber(std::string_view text, double min, double max, double& value);

} // namespace tonalux
