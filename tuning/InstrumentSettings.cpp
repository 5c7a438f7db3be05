/*
 * Resolves the saved instrument lines to an Instrument, from a file or a preset, falling back on
 * the chromatic preset.
 */
#include "tuning/InstrumentSettings.h"

#include "tuning/InstrumentFile.h"

namespace tonalux {

Instrument InstrumentFromSettings(const AddedSettings& added, UserText& problem)
{
    // Emptied first, since the preset path below does not write it.
    problem = {};
    const std::string key = added.Get(kInstrumentName).value_or("");
    if (key == kInstrumentFileKey) {
        Instrument instrument;
        if (ReadInstrumentFile(added.Get(kInstrumentFileName).value_or(""), instrument, problem))
            return instrument;
        return FromPreset(kInstrumentPresets[0]);
    }
    return FromPreset(kInstrumentPresets[PresetIndex(key).value_or(0)]);
}

} // namespace tonalux
