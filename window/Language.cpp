/*
 * Chooses, installs and reports the interface's language. StartLanguage only names a language;
 * UseLanguage loads its translation and records it in the one state held by TheCurrent, which
 * InterfaceLanguage reads. The Translated functions go through the application's installed
 * translators, so their results follow the last UseLanguage.
 */
#include "window/Language.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

#include <cstdlib>
#include <memory>

#include "common/Language.h"
#include "files/SettingsFile.h"

namespace tonalux {
namespace {

QString TranslationPath(const std::string& language)
{
    return QStringLiteral(":/i18n/tonalux_%1.qm").arg(QString::fromStdString(language));
}

struct Current {
    std::string language = kSourceLanguage;
    std::unique_ptr<QTranslator> translator;
};

Current& TheCurrent()
{
    static Current current;
    return current;
}

} // namespace

// Takes one to eight lowercase letters or underscores: "pt_br" passes the code test, "pt_BR" does
// not. The source language gives false, as its texts are already in the code.
bool HasTranslation(const std::string& language)
{
    // A code only: nothing else may reach into the resources' paths.
    const bool code = !language.empty() && language.size() <= 8 &&
                      language.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string::npos;
    return code && language != kSourceLanguage && QFile::exists(TranslationPath(language));
}

std::string StartLanguage(const std::filesystem::path& settingsFile)
{
    const PanelSettings settings = LoadSettings(settingsFile);
    const std::string setting = settings.Added.Get(kLanguageSetting).value_or(kAutoLanguage);
    const std::string locale =
        MessagesLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    return ChooseLanguage(setting, locale, HasTranslation);
}

bool UseLanguage(const std::string& language)
{
    // The state goes back to the source language before anything is tried, so a failed load leaves
    // neither the old translator nor its name behind.
    Current& current = TheCurrent();
    if (current.translator) {
        QCoreApplication::removeTranslator(current.translator.get());
        current.translator.reset();
    }
    current.language = kSourceLanguage;
    if (!HasTranslation(language))
        return language == kSourceLanguage;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(TranslationPath(language)) || !QCoreApplication::installTranslator(translator.get()))
        return false;
    current.translator = std::move(translator);
    current.language = language;
    return true;
}

const std::string& InterfaceLanguage() { return TheCurrent().language; }

QString Translated(const char* context, const char* source) { return QCoreApplication::translate(context, source); }

QString Translated(const UserText& text)
{
    // Kept in a local so that the bytes outlive the view FillText reads. The values go in after
    // the lookup, which needs the source text unfilled.
    const QByteArray translated = Translated(text.context, text.source).toUtf8();
    return QString::fromStdString(FillText(std::string_view(translated.constData(), translated.size()), text.args));
}

} // namespace tonalux
