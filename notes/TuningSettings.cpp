/*
 * Builds a tuning from the settings kept as text. Reference, transposition, tonic and temperament
 * are read in turn, and a missing or refused value leaves the default in place. The tonic is read
 * before the temperament, whose offsets are laid on it. A Scala file that can't be read is
 * reported through the caller's problem string.
 */
#include "notes/TuningSettings.h"

#include <charconv>
#include <optional>

#include "common/NumberText.h"
#include "notes/ScalaFile.h"

namespace tonalux {
namespace {

// A signed whole number and nothing else, blanks around it allowed.
std::optional<int> ReadInteger(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // std::from_chars takes a minus but not a plus, so "+3" loses its sign here.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "3" passes, "3b" and a number too large for an int do not.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

double ReadReference(std::string_view text)
{
    // A tenth of a hertz is finer than any ensemble tunes to.
    const double reference = RoundEven(ReadNumber(text) * 10.0) / 10.0;
    // The range is tested after rounding, so 442.04 is judged as 442.0. A NaN fails both
    // comparisons and gives 0 too, which callers take as refused.
    return reference >= kMinReference && reference <= kMaxReference ? reference : 0.0;
}

Tuning TuningFromSettings(const PanelSettings& settings, std::string& problem)
{
    problem.clear();
    const AddedSettings& added = settings.Added;
    Tuning tuning;

    if (const auto text = added.Get(kReferenceName))
        if (const double reference = ReadReference(*text); reference > 0.0)
            tuning.Reference = reference;

    // Accepted when it is one of the listed transpositions; another whole number changes nothing.
    if (const auto text = added.Get(kTranspositionName))
        if (const auto k = ReadInteger(*text))
            for (const Transposition& t : kTranspositions)
                if (t.Semitones == *k)
                    tuning.Transposition = *k;

    int tonic = 0;
    if (const auto text = added.Get(kTonicName))
        if (const auto t = ReadInteger(*text); t && *t >= 0 && *t < 12)
            tonic = *t;

    const std::string key = added.Get(kTemperamentName).value_or("");
    for (const Temperament& temperament : kTemperaments)
        if (temperament.Key == key)
            tuning.Offsets = LaidOn(temperament.FromTonic, tonic);
    // The scale is read into its own table and laid on the tonic once the reading succeeds, so a
    // failed one leaves the tuning's offsets alone.
    if (key == kScalaKey) {
        PitchOffsets fromTonic{};
        if (ReadScalaFile(added.Get(kScalaName).value_or(""), fromTonic, problem))
            tuning.Offsets = LaidOn(fromTonic, tonic);
        else
            problem += " Le tempérament égal le remplace.";
    }
    return tuning;
}

} // namespace tonalux
