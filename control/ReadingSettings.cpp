/*
 * Reads the gate, hold and tolerance from the added settings by name. ReadReadingChoices starts
 * from the defaults and replaces one only when ReadSettingNumber accepts its text, so a bad line
 * leaves the other choices untouched.
 */
#include "control/ReadingSettings.h"

#include <charconv>
#include <cmath>

namespace tonalux {

bool ReadSettingNumber(std::string_view text, double min, double max, double& value)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // from_chars accepts a minus sign but no plus.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double read = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), read, std::chars_format::fixed);
    // Requiring end at the last character refuses "3 dB" and "1e3", where fixed format stops
    // early. The finite test is needed because from_chars reads "nan", which would pass both range
    // comparisons.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(read) ||
        read < min || read > max)
        return false;
    value = read;
    return true;
}

ReadingChoices ReadReadingChoices(const AddedSettings& added)
{
    ReadingChoices choices;
    double value = 0.0;
    if (const auto text = added.Get(kGateName); text && ReadSettingNumber(*text, kMinGateDb, kMaxGateDb, value)) {
        choices.Gated = true;
        choices.GateDb = value;
    }
    if (const auto text = added.Get(kHoldName);
        text && ReadSettingNumber(*text, kMinHoldSeconds, kMaxHoldSeconds, value)) {
        choices.Held = true;
        choices.HoldSeconds = value;
    }
    if (const auto text = added.Get(kToleranceName);
        text && ReadSettingNumber(*text, kMinToleranceCents, kMaxToleranceCents, value))
        choices.ToleranceCents = value;
    return choices;
}

} // namespace tonalux
