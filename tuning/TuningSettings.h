#pragma once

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
};
inline constexpr int kScalaTemperament = -1;
TuningChoices ReadTuningChoices(const AddedSettings& added);

// The tuning the added settings of `settings` describe. A missing, unknown or
// unusable value gives that setting's default. With temperament=scala the
// Scala file is read now; when it cannot be used the temperament is equal and
// `problem` holds the file's fault, to be shown followed by
// kEqualReplacesText (otherwise its source is empty). The window and every
// other reader of the settings build their tuning here, so they name the same
// frequency the same way.
Tuning TuningFromSettings(const PanelSettings& settings, UserText& problem);

// Said after a Scala file's fault when the equal temperament takes its place.
inline constexpr const char* kEqualReplacesText = QT_TRANSLATE_NOOP("TuningSettings", "Le tempérament égal le remplace.");

// The same, with the whole message in French (empty when there is none).
inline Tuning TuningFromSettings(const PanelSettings& settings, std::string& problem)
{
    UserText fault;
    const Tuning tuning = TuningFromSettings(settings, fault);
    problem = *fault.source ? French(fault) + " " + kEqualReplacesText : std::string();
    return tuning;
}

} // namespace tonalux
