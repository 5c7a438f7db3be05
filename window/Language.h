#pragma once

#include <filesystem>
#include <string>

#include <QString>

#include "common/Translate.h"

namespace tonalux {

// The language `settingsFile`'s langue= line and the environment's locale
// choose for this run (ChooseLanguage), among the translations built into
// the program. Reads the file, writes nothing.
std::string StartLanguage(const std::filesystem::path& settingsFile);

// Whether the program carries a translation into `language`.
bool HasTranslation(const std::string& language);

// Makes `language` the interface's: its translation goes into the running
// application (which must exist), replacing any earlier one; the source
// language, or one without a translation, takes it out. True when the
// language is now the interface's.
bool UseLanguage(const std::string& language);

// The interface's language: "fr" until UseLanguage chose another.
const std::string& InterfaceLanguage();

// A text of the core in the interface's language: its source translated in
// its context, then its values filled in.
QString Translated(const UserText& text);
// The same, for a core text without values.
QString Translated(const char* context, const char* source);

} // namespace tonalux
