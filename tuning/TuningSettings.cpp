#include "tuning/TuningSettings.h"

#include <charconv>
#include <optional>

#include "common/NumberText.h"
#include "tuning/ScalaFile.h"

namespace tonalux {
namespace {

// A signed whole number and nothing else, blanks around it allowed.
std::optional<int> ReadInteger(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

double ReadReference(std::string_view text)
{
    // Read as the field shows it, comma or point; a tenth of a hertz is
    // finer than any ensemble tunes to.
    const std::optional<double> typed = ReadDecimal(text);
    if (!typed)
        return 0.0;
    const double reference = RoundEven(*typed * 10.0) / 10.0;
    return reference >= kMinReference && reference <= kMaxReference ? reference : 0.0;
}

TuningChoices ReadTuningChoices(const AddedSettings& added)
{
    TuningChoices choices;
    if (const auto text = added.Get(kReferenceName))
        if (const double reference = ReadReference(*text); reference > 0.0)
            choices.Reference = reference;

    if (const auto text = added.Get(kTranspositionName))
        if (const auto k = ReadInteger(*text))
            for (const Transposition& t : kTranspositions)
                if (t.Semitones == *k)
                    choices.Transposition = *k;

    if (const auto text = added.Get(kTonicName))
        if (const auto t = ReadInteger(*text); t && *t >= 0 && *t < 12)
            choices.Tonic = *t;

    const std::string key = added.Get(kTemperamentName).value_or("");
    for (int k = 0; k < kTemperamentCount; ++k)
        if (kTemperaments[k].Key == key)
            choices.Temperament = k;
    if (key == kScalaKey) {
        choices.Temperament = kScalaTemperament;
        choices.ScalaPath = added.Get(kScalaName).value_or("");
    }
    return choices;
}

Tuning TuningFromSettings(const PanelSettings& settings, UserText& problem)
{
    problem = {};
    const TuningChoices choices = ReadTuningChoices(settings.Added);
    Tuning tuning;
    tuning.Reference = choices.Reference;
    tuning.Transposition = choices.Transposition;
    if (choices.Temperament != kScalaTemperament) {
        tuning.Offsets = LaidOn(kTemperaments[choices.Temperament].FromTonic, choices.Tonic);
        return tuning;
    }
    PitchOffsets fromTonic{};
    if (ReadScalaFile(choices.ScalaPath, fromTonic, problem))
        tuning.Offsets = LaidOn(fromTonic, choices.Tonic);
    return tuning;
}

} // namespace tonalux
