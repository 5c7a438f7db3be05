/*
 * Checks how a language is chosen, in three steps: finding the locale name among three values,
 * cutting a locale name down to a language code, and weighing a setting against the locale. The
 * functions take their input as plain arguments, so the results do not depend on the environment
 * the tests run in. ChooseLanguage is given the full locale name, not the code LocaleLanguage
 * makes of it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/Language.h"

namespace tonalux {
namespace {

TEST(MessagesLocaleTest, TakesTheFirstSetOfLcAllLcMessagesAndLang)
{
    EXPECT_EQ(MessagesLocale("de_DE.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8"), "de_DE.UTF-8");
    EXPECT_EQ(MessagesLocale(nullptr, "en_US.UTF-8", "fr_FR.UTF-8"), "en_US.UTF-8");
    // An empty value counts as unset, just like a null one, so the search goes on to the next.
    EXPECT_EQ(MessagesLocale("", "", "it_IT.UTF-8"), "it_IT.UTF-8");
    EXPECT_EQ(MessagesLocale(nullptr, nullptr, nullptr), "");
    EXPECT_EQ(MessagesLocale("", nullptr, ""), "");
}

TEST(LocaleLanguageTest, NamesTheLanguageOfALocale)
{
    EXPECT_EQ(LocaleLanguage("de_DE.UTF-8"), "de");
    EXPECT_EQ(LocaleLanguage("pt_BR@euro"), "pt");
    EXPECT_EQ(LocaleLanguage("it"), "it");
    // The code comes out in lower case however the locale spells it.
    EXPECT_EQ(LocaleLanguage("ES_es"), "es");
    EXPECT_EQ(LocaleLanguage("sr_RS@latin"), "sr");
    EXPECT_EQ(LocaleLanguage("C"), "");
    EXPECT_EQ(LocaleLanguage("C.UTF-8"), "");
    EXPECT_EQ(LocaleLanguage("POSIX"), "");
    EXPECT_EQ(LocaleLanguage(""), "");
}

struct ChoiceCase {
    const char* setting;
    const char* locale;
    const char* language;
};

TEST(ChooseLanguageTest, SettingOverLocaleFrenchForNoLanguageEnglishForAnUntranslatedOne)
{
    // French is left out on purpose: the rows below still expect "fr", so it must be chosen
    // without the predicate's consent.
    const std::set<std::string> translated{"en", "de", "es", "it"};
    const auto has = [&translated](const std::string& language) { return translated.count(language) > 0; };
    // "pt_BR.UTF-8" names a language that is not in the set, so it gives "en", while "C" names
    // none and gives "fr". Settings are matched as written: "EN" is not "en" and falls back to the
    // locale.
    const ChoiceCase cases[] = {
        {"auto", "fr_FR.UTF-8", "fr"}, {"auto", "fr_BE.UTF-8", "fr"}, {"auto", "C", "fr"},
        {"auto", "POSIX", "fr"},       {"auto", "", "fr"},            {"auto", "C.UTF-8", "fr"},
        {"auto", "en_US.UTF-8", "en"}, {"auto", "en_GB", "en"},       {"auto", "de_DE.UTF-8", "de"},
        {"auto", "de_AT@euro", "de"},  {"auto", "es_ES.UTF-8", "es"}, {"auto", "es_MX.UTF-8", "es"},
        {"auto", "it_IT.UTF-8", "it"}, {"auto", "ja_JP.UTF-8", "en"}, {"auto", "pt_BR.UTF-8", "en"},
        // The setting wins over the locale, either way.
        {"fr", "de_DE.UTF-8", "fr"},   {"de", "fr_FR.UTF-8", "de"},   {"en", "C", "en"},
        {"it", "es_ES.UTF-8", "it"},
        // Absent, unknown or untranslated: as auto.
        {"", "de_DE.UTF-8", "de"},     {"ja", "it_IT.UTF-8", "it"},   {"EN", "C", "fr"},
        {"de_DE", "en_US", "en"},      {"../x", "C", "fr"},
    };
    for (const ChoiceCase& c : cases)
        EXPECT_EQ(ChooseLanguage(c.setting, c.locale, has), c.language)
            << "langue=" << c.setting << ", locale " << c.locale;
}

} // namespace
} // namespace tonalux
