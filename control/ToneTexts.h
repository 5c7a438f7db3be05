#pragma once

#include "common/Translate.h"

namespace tonalux {

// What the reference tone's outputs tell the user, as sources of the
// "TonePlayer" translations; %1 is the output's own reason.
inline constexpr const char* kToneContext = "TonePlayer";
inline constexpr const char* kToneCannotPlayText =
    QT_TRANSLATE_NOOP("TonePlayer", "La note de référence ne peut pas être jouée : %1.");
inline constexpr const char* kToneServerGoneText = QT_TRANSLATE_NOOP(
    "TonePlayer", "Le serveur de son ne répond pas : la note de référence ne peut pas être jouée (%1).");
inline constexpr const char* kToneNoAnswerText =
    QT_TRANSLATE_NOOP("TonePlayer", "La sortie du son ne répond pas : la note de référence ne peut pas être jouée.");

} // namespace tonalux
