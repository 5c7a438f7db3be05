/*
 * Builds two lists from the settings and writes the user's choices back to them. Each entry
 * carries its setting's value as item data, so Select can find the entry for a stored value and
 * the handlers can store the data of the chosen one. The running translation is not touched.
 */
#include "window/LanguagePage.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QTranslator>

#include "common/Language.h"
#include "tuning/NoteNames.h"
#include "window/Language.h"

namespace tonalux {
namespace {

// Each language by its own name, which its translation carries: the
// French source names French.
QString OwnName(const std::string& language)
{
    const char* french = QT_TRANSLATE_NOOP("Language", "Français");
    if (language == kSourceLanguage)
        return QString::fromUtf8(french);
    // A separate translator, loaded but not installed, so reading another language's name leaves
    // the interface as it is. A file that does not load, or lacks the name, gives the code
    // instead.
    QTranslator translator;
    if (!translator.load(QStringLiteral(":/i18n/tonalux_%1.qm").arg(QString::fromStdString(language))))
        return QString::fromStdString(language);
    const QString name = translator.translate("Language", french);
    return name.isEmpty() ? QString::fromStdString(language) : name;
}

// The languages the program carries: French and every translation built in.
std::vector<std::string> Languages()
{
    std::vector<std::string> languages{kSourceLanguage};
    const QStringList files = QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("tonalux_*.qm")}, QDir::Files,
                                                                      QDir::Name);
    for (const QString& file : files) {
        // Cuts the 8 characters of "tonalux_" and the 3 of ".qm": "tonalux_en.qm" has 13, so 2 are
        // kept from position 8, "en". HasTranslation refuses the source language, which is already
        // first in the list.
        const std::string code = file.mid(8, file.size() - 11).toStdString();
        if (HasTranslation(code))
            languages.push_back(code);
    }
    return languages;
}

// Selects the entry whose data is `value`; the first (automatic) when none is.
void Select(QComboBox* list, const std::optional<std::string>& value)
{
    // findData gives -1 for a value no entry carries; the list then shows automatic while the
    // setting itself stays unchanged.
    const int index = value ? list->findData(QString::fromStdString(*value)) : -1;
    list->setCurrentIndex(index < 0 ? 0 : index);
}

} // namespace

LanguagePage::LanguagePage(PanelSettings& settings, QWidget* parent)
    : QWidget(parent), settings_(settings), languages_(new QComboBox(this)), notations_(new QComboBox(this))
{
    setObjectName("LanguagePage");
    languages_->setObjectName("LanguageList");
    // Has to stay the first entry, since Select falls back on index 0.
    languages_->addItem(tr("Automatique (langue du système)"), QString::fromUtf8(kAutoLanguage));
    for (const std::string& language : Languages())
        languages_->addItem(OwnName(language), QString::fromStdString(language));
    Select(languages_, settings_.Added.Get(kLanguageSetting));

    notations_->setObjectName("NotationList");
    notations_->addItem(tr("Automatique (selon la langue)"), QString());
    notations_->addItem(tr("Solfège (DO RE MI)"), QString::fromUtf8(NotationKey(Notation::Solfege).data()));
    notations_->addItem(tr("Lettres (C D E)"), QString::fromUtf8(NotationKey(Notation::Letters).data()));
    notations_->addItem(tr("Allemande (C D E ... H)"), QString::fromUtf8(NotationKey(Notation::German).data()));
    Select(notations_, settings_.Added.Get(kNotationSetting));

    auto* note = new QLabel(tr("Ces choix prennent effet au prochain démarrage de Tonalux."), this);
    note->setObjectName("LanguageNote");
    note->setWordWrap(true);

    auto* form = new QFormLayout(this);
    form->addRow(tr("Langue"), languages_);
    form->addRow(tr("Notes"), notations_);
    form->addRow(note);

    // activated is emitted for the user's choices, not for setCurrentIndex, so the Select calls
    // above write nothing.
    connect(languages_, &QComboBox::activated, this, [this](int index) {
        settings_.Added.Set(kLanguageSetting, languages_->itemData(index).toString().toStdString());
    });
    connect(notations_, &QComboBox::activated, this, [this](int index) {
        const std::string key = notations_->itemData(index).toString().toStdString();
        // Automatic is stored here as no setting at all, while the language list stores
        // kAutoLanguage for it.
        if (key.empty())
            settings_.Added.Erase(kNotationSetting);
        else
            settings_.Added.Set(kNotationSetting, key);
    });
}

} // namespace tonalux
