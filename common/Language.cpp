/*
 * Works out the interface's language from strings the caller passes in: the environment's values
 * reduce to one locale, the locale to a lower-case code, and that code counts only when the
 * setting names no usable language.
 */
#include "common/Language.h"

#include <algorithm>

namespace tonalux {

std::string MessagesLocale(const char* lcAll, const char* lcMessages, const char* lang)
{
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value)
            return value;
    return {};
}

std::string LocaleLanguage(std::string_view locale)
{
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    // "C.UTF-8" has already been cut to "C" here, so it names no language either.
    if (language.empty() || language == "C" || language == "POSIX")
        return {};
    std::string lower(language);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

std::string ChooseLanguage(std::string_view setting, std::string_view locale,
                           const std::function<bool(const std::string&)>& translated)
{
    const std::string chosen(setting);
    // The setting is compared as written; only the locale's code is lower-cased.
    if (chosen == kSourceLanguage || (!chosen.empty() && chosen != kAutoLanguage && translated(chosen)))
        return chosen;
    const std::string language = LocaleLanguage(locale);
    if (language.empty() || language == kSourceLanguage)
        return kSourceLanguage;
    return translated(language) ? language : kFallbackLanguage;
}

} // namespace tonalux
