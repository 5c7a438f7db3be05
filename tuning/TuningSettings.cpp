/*
 * Turns the saved settings text into the Tuning that names frequencies. ReadTuningChoices starts
 * from defaults and replaces a field only when its line parses and passes its check, so one bad
 * line leaves the others in force. TuningFromSettings then builds the result from those choices:
 * reference and transposition first, then the piano stretch, then either a built-in temperament or
 * a Scala file handed to ApplyScala.
 */
#include "tuning/TuningSettings.h"

#include <charconv>
#include <optional>

#include "common/NumberText.h"
#include "tuning/PianoProfile.h"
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
    // std::from_chars takes a minus sign but refuses a plus, so "+2" is read as "2".
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is no digit: "2x" leaves `end` short of the text
    // and is refused, as is a number too large for an int.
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
    // Rounded before the range is checked, so 480.04 becomes 480.0 and is taken, while 480.06
    // becomes 480.1 and gives 0.
    const double reference = RoundEven(*typed * 10.0) / 10.0;
    return reference >= kMinReference && reference <= kMaxReference ? reference : 0.0;
}

TuningChoices ReadTuningChoices(const AddedSettings& added)
{
    TuningChoices choices;
    if (const auto text = added.Get(kReferenceName))
        if (const double reference = ReadReference(*text); reference > 0.0)
            choices.Reference = reference;

    // Only a count listed in kTranspositions is kept: "-2" is taken, "1" leaves the default 0.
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
    // kScalaTemperament is -1, no index: test for it before looking into kTemperaments.
    if (key == kScalaKey) {
        choices.Temperament = kScalaTemperament;
        choices.ScalaPath = added.Get(kScalaName).value_or("");
    }
    choices.KbmPath = added.Get(kKbmName).value_or("");
    choices.Piano = added.Get(kInstrumentName) == kPianoKey;
    choices.PianoPath = added.Get(kPianoName).value_or("");
    if (const auto text = added.Get(kOctavesName))
        if (const auto k = ReadInteger(*text); k && IsOctaveKind(*k))
            choices.Octaves = *k;
    return choices;
}

std::filesystem::path PianoProfilePath(const TuningChoices& choices, const std::filesystem::path& directory)
{
    if (choices.PianoPath.empty())
        return directory / kDefaultPianoProfile;
    const std::filesystem::path path(choices.PianoPath);
    return path.is_absolute() ? path : directory / path;
}

bool ApplyScala(const ScalaScale& scale, int tonic, const std::string& kbmPath, Tuning& tuning, UserText& problem)
{
    problem = {};
    if (scale.TwelveToOctave() && kbmPath.empty()) {
        PitchOffsets fromTonic{};
        // Pitches leaves out the unison, so degree k is at k - 1: a fifth of 701.955 cents at k =
        // 7 gives 701.955 - 700 = 1.955.
        for (int k = 1; k < 12; ++k)
            fromTonic[k] = scale.Pitches[k - 1] - 100.0 * k;
        tuning.Offsets = LaidOn(fromTonic, tonic);
        // NoteOf prefers a set Scale to the offsets, so an old one must go.
        tuning.Scale.reset();
        return true;
    }
    KeyboardMapping mapping;
    if (!kbmPath.empty() && !ReadKeyboardMapping(kbmPath, mapping, problem))
        return false;
    // Filled apart from `tuning`, which stays untouched if PlaceScale fails.
    auto layout = std::make_shared<ScaleLayout>();
    if (!PlaceScale(scale, tonic, kbmPath.empty() ? nullptr : &mapping, *layout, problem))
        return false;
    tuning.Offsets = {};
    tuning.Scale = std::move(layout);
    return true;
}

Tuning TuningFromSettings(const PanelSettings& settings, UserText& problem, const std::filesystem::path& directory)
{
    problem = {};
    const TuningChoices choices = ReadTuningChoices(settings.Added);
    Tuning tuning;
    tuning.Reference = choices.Reference;
    tuning.Transposition = choices.Transposition;
    if (choices.Piano) {
        PianoProfile profile;
        UserText unread;
        // The result is ignored and the reason kept out of `problem`, which speaks only of the
        // Scala file and its mapping.
        ReadPianoProfile(PianoProfilePath(choices, directory), profile, unread);
        tuning.Stretched = true;
        tuning.Stretch = StretchOf(profile, choices.Octaves);
    }
    if (choices.Temperament != kScalaTemperament) {
        tuning.Offsets = LaidOn(kTemperaments[choices.Temperament].FromTonic, choices.Tonic);
        return tuning;
    }
    ScalaScale scale;
    // On failure the offsets are still zero and Scale unset: equal temperament, with the
    // reference, transposition and stretch kept.
    if (ReadScalaScale(choices.ScalaPath, scale, problem))
        ApplyScala(scale, choices.Tonic, choices.KbmPath, tuning, problem);
    return tuning;
}

} // namespace tonalux
