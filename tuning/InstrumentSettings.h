#pragma once

#include "common/Translate.h"
#include "files/AddedSettings.h"
#include "tuning/Instruments.h"
#include "tuning/TuningSettings.h"

namespace tonalux {

// The instrument's lines among the added settings, beside the tuning's
// `instrument` (kInstrumentName): a preset key, "piano", or "fichier".
inline constexpr const char* kInstrumentFileName = "instrument_fichier"; // the instrument file's path
inline constexpr const char* kInstrumentFileKey = "fichier";          // instrument=fichier

// What the instrument lines describe: the preset or the file's instrument.
// An unknown or missing key is the chromatic reading (no strings), and so is
// the piano, whose mode reads the same line. With
// instrument=fichier the file is read now; when it cannot be used the
// reading is chromatic and `problem` holds the reason (otherwise it is
// emptied). The window and the file analysis both take their instrument
// here.
Instrument InstrumentFromSettings(const AddedSettings& added, UserText& problem);

} // namespace tonalux
