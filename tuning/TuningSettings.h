#pragma once

#include <filesystem>
#include <string>

#include "common/Translate.h"
#include "control/PanelSettings.h"
#include "tuning/Tuning.h"

namespace tonalux {

// The tuning's lines among the added settings.
inline constexpr const char* kReferenceName = "diapason";       // the pitch of LA 3 as typed: "442.0"
inline constexpr const char* kTemperamentName = "temperament"; // a Temperament key, or "scala"
inline constexpr const char* kTonicName = "tonique";            // 0..11, semitones above DO
inline constexpr const char* kTranspositionName = "transposition"; // the signed semitones
inline constexpr const char* kScalaName = "scala";              // the Scala file's path
inline constexpr const char* kScalaKey = "scala";               // temperament=scala
inline constexpr const char* kKbmName = "kbm";                  // a Scala keyboard mapping's path
inline constexpr const char* kInstrumentName = "instrument";    // "piano" for the stretched targets
inline constexpr const char* kPianoKey = "piano";               // instrument=piano
inline constexpr const char* kPianoName = "piano";              // the piano profile's path
inline constexpr const char* kOctavesName = "octaves";          // 2, 4 or 6: the octave made pure
// The profile's file in the settings' directory when piano= names none.
inline constexpr const char* kDefaultPianoProfile = "Piano.txt";

// The reference a text stands for, rounded to a tenth of a hertz, or 0 when
// the text is not a decimal number (ReadDecimal: "442,5" or "442.5") from
// kMinReference to kMaxReference.
double ReadReference(std::string_view text);

// What the tuning lines hold, each setting's default where its line is
// missing, unknown or unusable.
struct TuningChoices {
    double Reference = kDefaultReference;
    int Temperament = 0; // index in kTemperaments; kScalaTemperament for a Scala file
    int Tonic = 0;
    int Transposition = 0;
    std::string ScalaPath;
    std::string KbmPath; // empty: the scale is laid on the tonic
    bool Piano = false;
    std::string PianoPath; // as written; empty for the default
    int Octaves = 4;
};
inline constexpr int kScalaTemperament = -1;
TuningChoices ReadTuningChoices(const AddedSettings& added);

// The tuning the added settings of `settings` describe. A missing, unknown or
// unusable value gives that setting's default. With temperament=scala the
// Scala file is read now; when it cannot be used the temperament is equal and
// `problem` holds the file's fault, to be shown followed by
// kEqualReplacesText (otherwise its source is empty). The window and every
// other reader of the settings build their tuning here, so they name the same
// frequency the same way. With a keyboard mapping (kbm=) beside the Scala
// file, a mapping that cannot be used is the fault in the same way. With
// instrument=piano the targets are stretched by the piano profile, whose
// relative path, or absence, counts from `directory`; a profile that cannot
// be read stretches nothing (piano mode itself says so).
Tuning TuningFromSettings(const PanelSettings& settings, UserText& problem,
                          const std::filesystem::path& directory = {});

// Where the profile of `choices` lies.
std::filesystem::path PianoProfilePath(const TuningChoices& choices, const std::filesystem::path& directory);

// The scale of a Scala file read, as the tuning lays it on `tonic`: a
// temperament's offsets for twelve notes to the octave without a keyboard
// mapping, a layout of degrees otherwise. False, with the reason, when the
// mapping cannot be read or used; `tuning` is then left as it was.
struct ScalaScale;
bool ApplyScala(const ScalaScale& scale, int tonic, const std::string& kbmPath, Tuning& tuning, UserText& problem);

// Said after a Scala file's fault when the equal temperament takes its place.
inline constexpr const char* kEqualReplacesText = QT_TRANSLATE_NOOP("TuningSettings", "Le tempérament égal le remplace.");

// The same, with the whole message in French (empty when there is none).
inline Tuning TuningFromSettings(const PanelSettings& settings, std::string& problem,
                                 const std::filesystem::path& directory = {})
{
    UserText fault;
    const Tuning tuning = TuningFromSettings(settings, fault, directory);
    problem = *fault.source ? French(fault) + " " + kEqualReplacesText : std::string();
    return tuning;
}

inline bool ApplyScala(const ScalaScale& scale, int tonic, const std::string& kbmPath, Tuning& tuning,
                       std::string& problem)
{
    UserText reason;
    const bool taken = ApplyScala(scale, tonic, kbmPath, tuning, reason);
    problem = French(reason);
    return taken;
}

} // namespace tonalux
