// The window in each language: every text fits its control, the French
// locales and those that name no language keep the French texts, and the
// others get their translation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest/QTest>

#include "control/SettingsPanel.h"
#include "control/SyntheticTone.h"
#include "window/Form1.h"
#include "window/Language.h"
#include "window/LanguagePage.h"
#include "window/PitchHistoryWindow.h"
#include "window/PreferencesDialog.h"
#include "window/TuningControls.h"

namespace tonalux {
namespace {

// Builds the real window on a synthetic tone once per language and measures the drawn width and
// height of its texts against the room their controls give them. Window writes an optional
// settings file, shows the form and runs a few frames by hand; Overflows then walks the widgets
// and returns one line per text that does not fit, which Lines joins for the failure message.
// Other tests save pictures and check which language a locale selects. The chosen language
// outlives a Window, so each test sets it before building one and goes back to French at its end.
// Messages the form raises are collected here instead of being displayed.
struct MessageLog : Messages {
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

// Settings of nine default lines and `added` in `directory`; true when
// written.
bool WriteSettings(const QTemporaryDir& directory, const std::string& added)
{
    // With nothing to add, no file is written and the form starts in a directory without settings.
    // That counts as success, so the caller's check on the result still holds.
    if (added.empty())
        return true;
    // The file object closes on return, which flushes the text to disk before the form that reads
    // the directory is built.
    QFile file(directory.filePath(QStringLiteral("Tonalux.ini")));
    const std::string text = "15\r\n12\r\n5\r\n13\r\n0\r\n0\r\n1.00000\r\n1\r\n0\r\n" + added;
    return file.open(QIODevice::WriteOnly) && file.write(text.data(), static_cast<qint64>(text.size())) ==
                                                  static_cast<qint64>(text.size());
}

// The window over a held LA, in the language the test chose, with the
// settings' added lines `added`.
struct Window {
    // The initializer for `written` runs after `files` is built and before `form`, as the order of
    // the members dictates, not the order of this list.
    explicit Window(double frequency = 440.4, std::string added = {}) : tone(frequency), written(WriteSettings(files, added))
    {
        // Non-fatal checks are used here because the fatal ASSERT macros return from the function,
        // which a constructor does not allow.
        EXPECT_TRUE(written);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The frames are ticked by hand, so the readouts are filled without waiting on real time.
        // They are read by the tests after Stop, which is why the run can end here.
        form.Controller().Analyse();
        for (int k = 0; k < 3; ++k)
            form.Timer().Tick();
        form.Controller().Stop();
    }
    // The order of the members matters. The directory must exist before the settings are written
    // into it, and the form comes last so that it finds them. Destruction goes the other way: the
    // form is gone before its directory, message log and tone.
    SyntheticTone tone;
    MessageLog messages;
    QTemporaryDir files;
    bool written;
    Form1 form{tone, messages, files.path().toStdString()};
};

// Unnamed widgets fall back to their class name, so a fault can still be traced. A result reads
// like: Command1 "Analyser": needs 80 px, has 72. Callers that measured height append that
// themselves.
std::string Describe(const QWidget* widget, const QString& text, int need, int room)
{
    return (widget->objectName().isEmpty() ? QString::fromUtf8(widget->metaObject()->className())
                                           : widget->objectName())
               .toStdString() +
           " \"" + text.toStdString() + "\": needs " + std::to_string(need) + " px, has " + std::to_string(room);
}

// How wide a line of text draws: its ink, from the pen's start to its
// rightmost pixel. A glyph's spacing after the ink may lie outside the
// control without cutting anything.
// The rectangle is rounded outwards: its last column may be a glyph's
// antialiased edge, which a control one pixel narrower still shows whole
// enough, so that column is not counted.
int InkWidth(const QFontMetrics& metrics, const QString& text)
{
    // The rectangle's x is the gap between the pen's start and the first ink, and it is negative
    // when a glyph reaches left of the pen. Only a positive gap adds to the width: x 2 and width
    // 50 give 51, while x -1 and width 50 give 49. Empty text would give -1 and is raised to 0.
    const QRect ink = metrics.boundingRect(text);
    return std::max(0, std::max(0, ink.x()) + ink.width() - 1);
}

// Each text of `top` and its children that does not fit its control: a
// glyph that would be cut, or a line below the control's bottom.
std::vector<std::string> Overflows(QWidget* top)
{
    std::vector<std::string> faults;
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    // findChildren leaves out the widget it is called on, so `top` is added by hand.
    widgets.prepend(top);
    for (QWidget* widget : widgets) {
        // Widgets that would stay hidden even with `top` shown are skipped, among them the pages
        // of a tab widget that are not current. A caller that wants those measured has to bring
        // each page forward and call again.
        if (!widget->isVisibleTo(top) && widget != top)
            continue;
        const QFontMetrics metrics(widget->font());
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            const QString text = label->text();
            // Markup would be measured as if its tags were drawn, so rich text is left out along
            // with empty labels.
            if (text.isEmpty() || Qt::mightBeRichText(text))
                continue;
            // The label's margin is taken off on each side: a contents rectangle 100 px wide with
            // a margin of 2 leaves 96 px for the text.
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                              -label->margin());
            if (label->wordWrap()) {
                // Wrapped text is laid out in the room's own width, so what grows with a longer
                // translation is its height, and that is what gets compared.
                const QRect need = metrics.boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, text);
                if (need.height() > room.height())
                    faults.push_back(Describe(label, text, need.height(), room.height()) + " (height)");
                continue;
            }
            // Each line is measured alone, since the newline starts again at the left edge and the
            // widest line decides.
            for (const QString& line : text.split(QLatin1Char('\n'))) {
                const int need = InkWidth(metrics, line);
                if (need > room.width())
                    faults.push_back(Describe(label, line, need, room.width()));
            }
            const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
            // The last line may hang below the room by up to one descent. With a line height of 15
            // and a descent of 3, two lines need 30 px: a room of 27 passes, one of 26 is
            // reported.
            if (lines * metrics.height() > room.height() + metrics.descent())
                faults.push_back(Describe(label, text, lines * metrics.height(), room.height()) + " (height)");
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            if (button->text().isEmpty())
                continue;
            // The style is asked for the area inside the button's frame, because the full widget
            // width would count pixels the border takes.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            // The ampersand marks a keyboard shortcut and is not drawn as a character, so it must
            // not add to the width. It is removed from a copy; the button keeps its text.
            const int need = InkWidth(metrics, button->text().remove(QLatin1Char('&')));
            if (need > room.width())
                faults.push_back(Describe(button, button->text(), need, room.width()));
        } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            QStyleOptionComboBox option;
            option.initFrom(list);
            // The edit field is the part left beside the arrow, and it is where the current item
            // is drawn.
            const QRect room =
                list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
            // Any item can become the current one, so the longest has to fit and not just the one
            // selected now.
            for (int k = 0; k < list->count(); ++k) {
                const int need = InkWidth(metrics, list->itemText(k));
                if (need > room.width())
                    faults.push_back(Describe(list, list->itemText(k), need, room.width()));
            }
        } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            for (int k = 0; k < tabs->count(); ++k) {
                const int need = InkWidth(metrics, tabs->tabText(k));
                // Here the room is the whole tab, including the padding the style puts around its
                // text.
                const int room = tabs->tabBar()->tabRect(k).width();
                if (need > room)
                    faults.push_back(Describe(tabs, tabs->tabText(k), need, room));
            }
        }
    }
    return faults;
}

// Starts each fault on its own indented line below the test's message; an empty list gives an
// empty string.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

// Runs each test body once per language code. If the language cannot be set, the fatal check in
// SetUp keeps the body from running, so no result is reported for the wrong language. TearDown
// restores French for the tests that follow in the same process.
class LanguageWindowTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(UseLanguage(GetParam())); }
    void TearDown() override { UseLanguage("fr"); }
};

TEST_P(LanguageWindowTest, EveryTextFitsItsControl)
{
    // With a guitar, so that the string list holds the strings' names.
    Window window(440.4, "instrument=guitare\r\n");
    // The help view's button shows only over the help; the lists are
    // checked item by item, shown or not.
    window.form.Help().Show();
    // A non-fatal check follows each measurement, so faults in the main window do not hide those
    // in the curve's window or the preferences.
    const std::vector<std::string> window_faults = Overflows(&window.form);
    EXPECT_TRUE(window_faults.empty()) << "in " << GetParam() << ":" << Lines(window_faults);

    // The pitch curve's window, opened from the panel.
    window.form.HistoryButton()->click();
    QWidget& history = window.form.History();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&history));
    const std::vector<std::string> historyFaults = Overflows(&history);
    EXPECT_TRUE(historyFaults.empty()) << "in " << GetParam() << ", the pitch curve:" << Lines(historyFaults);
    window.form.HistoryButton()->click();

    // Every page of the preferences, each shown in turn.
    PreferencesDialog& preferences = window.form.Preferences();
    preferences.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preferences));
    for (int page = 0; page < preferences.Pages()->count(); ++page) {
        preferences.Pages()->setCurrentIndex(page);
        // The newly chosen page gets its pending events handled first, so that its widgets are
        // measured with their final geometry.
        QApplication::processEvents();
        const std::vector<std::string> faults = Overflows(&preferences);
        EXPECT_TRUE(faults.empty()) << "in " << GetParam() << ", page " << preferences.Pages()->tabText(page).toStdString()
                                    << ":" << Lines(faults);
    }
    preferences.hide();
}

// The language code becomes the last part of the test's name, as in EveryTextFitsItsControl/de, so
// one language can be run by a filter.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageWindowTest, testing::Values("fr", "en", "de", "es", "it"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The window, its help and the language page in English and German, for a
// person to look at.
TEST(LanguageScreenshotTest, EnglishAndGermanWindows)
{
    // mkpath also succeeds when the directory is already there, so repeated runs overwrite the
    // earlier pictures.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(TONALUX_SHOT_DIR)));
    for (const char* language : {"en", "de"}) {
        ASSERT_TRUE(UseLanguage(language));
        {
            Window window(440.4, "instrument=guitare\r\n");
            // For English the stem ends in form1_en, giving form1_en.png, form1_en_curve.png,
            // form1_en_help.png, form1_en_language.png and form1_en_preferences0.png onwards.
            const QString stem = QStringLiteral(TONALUX_SHOT_DIR "/form1_%1").arg(QLatin1String(language));
            ASSERT_TRUE(window.form.grab().toImage().save(stem + QStringLiteral(".png")));
            window.form.HistoryButton()->click();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.form.History()));
            ASSERT_TRUE(window.form.History().grab().toImage().save(stem + QStringLiteral("_curve.png")));
            window.form.HistoryButton()->click();
            window.form.Help().Show();
            ASSERT_TRUE(window.form.grab().toImage().save(stem + QStringLiteral("_help.png")));
            PreferencesDialog& preferences = window.form.Preferences();
            // The page is found by its type, so the picture stays right if the tabs are reordered.
            preferences.Pages()->setCurrentWidget(preferences.findChild<LanguagePage*>());
            preferences.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&preferences));
            ASSERT_TRUE(preferences.grab().toImage().save(stem + QStringLiteral("_language.png")));
            for (int page = 0; page < preferences.Pages()->count(); ++page) {
                preferences.Pages()->setCurrentIndex(page);
                QApplication::processEvents();
                ASSERT_TRUE(preferences.grab().toImage().save(stem + QStringLiteral("_preferences%1.png").arg(page)));
            }
            std::printf("window pictures: %s*.png\n", stem.toStdString().c_str());
            // Both languages name the held tone A4, where the French window would say LA  3.
            EXPECT_EQ(window.form.NoteReadout()->text(), QStringLiteral("A4"));
        }
        UseLanguage("fr");
    }
}

// The locale chooses the window's language as the program does at start.
struct LocaleCase {
    // The value given to LANG, which may be empty.
    const char* lang;
    const char* analyse; // Command1's caption
    const char* note;    // the readout of a held 440 Hz
    const char* help;    // the help page's language
    const char* bflat;   // the tonic list's B flat
    const char* clarinet; // the transposition list's second line
};

// The window's French texts, each where it stands.
void ExpectTheFrenchTexts(Form1& form, const char* locale)
{
    const std::vector<std::pair<const char*, const char*>> buttons{
        {"Command5", "Noir et blanc"}, {"Command1", "Analyser"}, {"Command4", "Plein écran"},
        {"Command2", "Arrêter"},       {"Command3", "Enregistrer"}, {"Command7", "Aide..."},
        {"Command6", "Fermer"},        {"ReadingButton", "Fondamentale"}, {"PreferencesButton", "Préférences..."},
    };
    for (const auto& [name, text] : buttons) {
        // Buttons are looked up by object name, which does not change with the language. A missing
        // one ends this helper at once, before the null pointer is used, but the calling test goes
        // on.
        auto* button = form.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->text().toStdString(), text) << name << " under " << locale;
    }
    // A multiset keeps repeated captions, so that units such as Hz, which label several fields,
    // can be counted.
    std::multiset<std::string> captions;
    for (QLabel* label : form.Panel().findChildren<QLabel*>())
        captions.insert(label->text().toStdString());
    for (const char* caption : {"Échantillonnage", "Échantillon", "Fréquence min", "Fréquence max", "Rafraichissement",
                                "Amortissement", "Correction", "Entrée", "LA 3 =", "Tempérament", "Tonique",
                                "Transposition"})
        EXPECT_EQ(captions.count(caption), 1u) << caption << " under " << locale;
    EXPECT_EQ(captions.count("Hz"), 4u) << locale;
    EXPECT_EQ(captions.count("points"), 2u) << locale;
    EXPECT_EQ(captions.count("ms"), 1u) << locale;
    EXPECT_EQ(form.Panel().SourceList()->itemText(0).toStdString(), "Par défaut") << locale;
    EXPECT_EQ(form.TuningPanel().TonicList()->itemText(10).toStdString(), "SIb") << locale;
    EXPECT_EQ(form.TuningPanel().TranspositionList()->itemText(1).toStdString(),
              "SIb (clarinette, trompette, saxophone soprano)")
        << locale;
}

// The cases cover three outcomes: French for fr, C, POSIX and an empty LANG, a translation for the
// languages that have one, and English for Japanese, which has none here. Spanish and Italian are
// translated yet keep the LA  3 style of note names, and German writes B flat as plain B.
TEST(LocaleWindowTest, FrenchForFrenchAndLanguagelessLocalesTranslationsForTheOthers)
{
    const LocaleCase cases[] = {
        {"fr_FR.UTF-8", "Analyser", "LA  3", "fr", "SIb", "SIb (clarinette, trompette, saxophone soprano)"},
        {"C", "Analyser", "LA  3", "fr", "SIb", "SIb (clarinette, trompette, saxophone soprano)"},
        {"POSIX", "Analyser", "LA  3", "fr", "SIb", "SIb (clarinette, trompette, saxophone soprano)"},
        {"", "Analyser", "LA  3", "fr", "SIb", "SIb (clarinette, trompette, saxophone soprano)"},
        {"en_US.UTF-8", "Analyse", "A4", "en", "Bb", "Bb (clarinet, trumpet, soprano saxophone)"},
        {"de_DE.UTF-8", "Analysieren", "A4", "de", "B", "B (Klarinette, Trompete, Sopransaxophon)"},
        {"es_ES.UTF-8", "Analizar", "LA  3", "es", "SIb", "SIb (clarinete, trompeta, saxofón soprano)"},
        {"it_IT.UTF-8", "Analizza", "LA  3", "it", "SIb", "SIb (clarinetto, tromba, sassofono soprano)"},
        {"ja_JP.UTF-8", "Analyse", "A4", "en", "Bb", "Bb (clarinet, trumpet, soprano saxophone)"},
    };
    const QTemporaryDir none;
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both are cleared before LANG is set;
    // otherwise the machine's own locale could decide the case.
    for (const LocaleCase& c : cases) {
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", c.lang, 1);
        // The path points into an empty directory, so no saved choice of language can override the
        // locale.
        ASSERT_TRUE(UseLanguage(StartLanguage((none.path() + QStringLiteral("/Tonalux.ini")).toStdString())));
        {
            Window window;
            EXPECT_EQ(window.form.Panel().AnalyseButton()->text().toStdString(), c.analyse) << c.lang;
            EXPECT_EQ(window.form.NoteReadout()->text().toStdString(), c.note) << c.lang;
            EXPECT_EQ(window.form.TuningPanel().TonicList()->itemText(10).toStdString(), c.bflat) << c.lang;
            EXPECT_EQ(window.form.TuningPanel().TranspositionList()->itemText(1).toStdString(), c.clarinet) << c.lang;
            auto* help = window.form.findChild<QTextBrowser*>("RichTextBox1");
            ASSERT_NE(help, nullptr);
            // The French page carries no language suffix: aide.html for French, aide_de.html for
            // German.
            const QString page = std::string(c.help) == "fr" ? QStringLiteral(":/aide.html")
                                                             : QStringLiteral(":/aide_%1.html").arg(c.help);
            QFile file(page);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
            // The expected page goes through a browser of its own, so both sides have had the same
            // conversion from HTML to plain text and differ only if the page does.
            QTextBrowser expected;
            expected.setHtml(QString::fromUtf8(file.readAll()));
            EXPECT_EQ(help->toPlainText(), expected.toPlainText()) << c.lang;
            if (std::string(c.help) == "fr")
                ExpectTheFrenchTexts(window.form, c.lang);
        }
    }
    ::unsetenv("LANG");
    UseLanguage("fr");
}

} // namespace
} // namespace tonalux
