#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tonalux {

// The added setting that chooses the interface's language: "auto" (the
// default) follows the locale; "fr", or a language with a translation, is
// that language.
inline constexpr const char* kLanguageSetting = "langue";
inline constexpr const char* kAutoLanguage = "auto";
// The language of the sources' texts: it needs no translation.
inline constexpr const char* kSourceLanguage = "fr";
// The language of a locale that has no translation.
inline constexpr const char* kFallbackLanguage = "en";

// The locale that names the messages' language, as the C library reads the
// environment: LC_ALL, else LC_MESSAGES, else LANG, the first one set and
// not empty; empty when none is.
std::string MessagesLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The language a locale such as "de_DE.UTF-8", "pt_BR@euro" or "it" names,
// in lower case; empty for "C", "POSIX", "C.UTF-8" and an empty locale,
// which name none.
std::string LocaleLanguage(std::string_view locale);

// The interface's language: `setting` when it is the source language or
// one `translated` says has a translation; otherwise (absent, "auto" or
// unusable) from the locale: the source language for French and for a
// locale that names no language, the locale's language when it has a
// translation, and kFallbackLanguage for any other.
std::string ChooseLanguage(std::string_view setting, std::string_view locale,
                           const std::function<bool(const std::string&)>& translated);

} // namespace tonalux
