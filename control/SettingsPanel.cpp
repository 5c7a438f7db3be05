/*
 * Builds the panel at fixed positions and ties its controls to the PanelSettings it was given. A
 * moved bar goes through OnBarMoved, which stores the position and then has RefreshDerived rewrite
 * the field and, for the rate and window, announce a new duration. ShowSettings works the other
 * way, from the stored settings to the controls. The two toggles keep their state in their
 * captions, so a caption and its setting must agree before a click.
 */
#include "control/SettingsPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "common/NumberText.h"
#include "common/Twips.h"
#include "control/UpwardBarStyle.h"

namespace tonalux {
namespace {

// The reading toggle's captions: each names the reading a click switches to.
constexpr const char* kToFundamentalText = QT_TRANSLATE_NOOP("tonalux::SettingsPanel", "Fondamentale");
// QT_TRANSLATE_NOOP only marks the text for extraction. Its context has to match the class name,
// or the later tr call finds no translation.
constexpr const char* kToPeakText = QT_TRANSLATE_NOOP("tonalux::SettingsPanel", "Pic dominant");

QRect TwipRect(int left, int top, int width, int height) { return {Px(left), Px(top), Px(width), Px(height)}; }

struct Row {
    const char* bar;
    const char* field;
    const char* caption;
    const char* unit;
};

// Kept in the order of Bar: the constructor uses one index for this table, for kBarRanges and for
// the cast to Bar.
constexpr std::array<Row, kBarCount> kRows{{
    {"VScroll1", "Text1", QT_TRANSLATE_NOOP("tonalux::SettingsPanel", "Échantillonnage"), QT_TRANSLATE_NOOP("tonalux::SettingsPanel", "Hz")},
    {"VScroll2", "Text2", QT_TRANSLATE_NOOP("tonalux::SettingsPanel", "Échantillon"), QT_TRANSLATE_NOOP("tonalux::SettingsPanel", "points")},
    {"VScroll3", "Text3", QT_TRANSLATE_NOOP("tonalux::SettingsPanel", "Fréquence min"), QT_TRANSLATE_NOOP("tonalux::SettingsPanel", "Hz")},
    {"VScroll4", "Text4", QT_TRANSLATE_NOOP("tonalux::SettingsPanel", "Fréquence max"), QT_TRANSLATE_NOOP("tonalux::SettingsPanel", "Hz")},
    {"VScroll5", "Text5", QT_TRANSLATE_NOOP("tonalux::SettingsPanel", "Rafraichissement"), QT_TRANSLATE_NOOP("tonalux::SettingsPanel", "ms")},
    {"VScroll6", "Text6", QT_TRANSLATE_NOOP("tonalux::SettingsPanel", "Amortissement"), QT_TRANSLATE_NOOP("tonalux::SettingsPanel", "points")},
}};

// The parent owns the label, so callers can drop the returned pointer.
QLabel* MakeCaption(const QString& text, const QRect& place, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* MakeButton(const char* name, const QString& caption, const QRect& place, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    // Inside a dialog, an auto-default button could be pressed by the Enter key.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The settings are held by reference and must outlive the panel. Bars get their values before
// their signals are connected, so building them writes nothing back and leaves the fields empty.
// The toggle captions also start from fixed texts, whatever the settings hold; ShowSettings brings
// fields and captions into step.
SettingsPanel::SettingsPanel(PanelSettings& settings, char decimalSeparator, QWidget* parent)
    : QFrame(parent), settings_(settings), decimalSeparator_(decimalSeparator)
{
    setObjectName("Frame2");
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    // The layout is sized for a small interface face; larger desktop
    // defaults would clip captions and fields.
    QFont small = font();
    small.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans"});
    small.setPointSizeF(8.0);
    setFont(small);

    // QWidget::setStyle takes no ownership, so the one style shared by the six bars is given to
    // the panel to delete.
    auto* barStyle = new UpwardBarStyle;
    barStyle->setParent(this);

    for (int k = 0; k < kBarCount; ++k) {
        // Rows are 360 twips apart: the first starts at 180, the sixth at 180 + 360 * 5 = 1980.
        const int top = 180 + 360 * k;
        const Row& row = kRows[k];
        MakeCaption(tr(row.caption), TwipRect(120, top + 60, 1335, 255), this);

        auto* bar = new QScrollBar(Qt::Vertical, this);
        bar->setObjectName(row.bar);
        bar->setStyle(barStyle);
        bar->setGeometry(TwipRect(1500, top, 195, 315));
        // Puts the maximum at the top. With the controls left uninverted, Page Up and the wheel
        // turned up also raise the value, so movement and display go the same way.
        bar->setInvertedAppearance(true);
        bar->setInvertedControls(false);
        bar->setRange(kBarRanges[k].min, kBarRanges[k].max);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setValue(settings_.Position(static_cast<Bar>(k)));
        // k is captured by value because the loop variable is gone by the time the signal fires.
        connect(bar, &QScrollBar::valueChanged, this, [this, k](int v) { OnBarMoved(static_cast<Bar>(k), v); });
        bars_[k] = bar;

        auto* field = new QLineEdit(this);
        field->setObjectName(row.field);
        field->setGeometry(TwipRect(1680, top, 555, 315));
        field->setAlignment(Qt::AlignRight);
        field->setReadOnly(true);
        fields_[k] = field;

        MakeCaption(tr(row.unit), TwipRect(2280, top + 60, 435, 255), this);
    }

    MakeCaption(tr("Correction"), TwipRect(3180, 240, 1335, 255), this);
    correction_ = new QLineEdit(QString::fromStdString(settings_.CorrectionText), this);
    correction_->setObjectName("Text9");
    correction_->setGeometry(TwipRect(4020, 180, 735, 315));
    correction_->setAlignment(Qt::AlignRight);
    // Stores the text at each change without checking it; PanelSettings::Correction converts it
    // when it is asked for.
    connect(correction_, &QLineEdit::textChanged, this,
            [this](const QString& text) { settings_.CorrectionText = text.toStdString(); });

    colour_ = MakeButton("Command5", tr("Noir et blanc"), TwipRect(5460, 180, 1275, 375), this);
    analyse_ = MakeButton("Command1", tr("Analyser"), TwipRect(6780, 180, 1275, 372), this);
    fullScreen_ = MakeButton("Command4", tr("Plein écran"), TwipRect(8100, 180, 1275, 375), this);
    stop_ = MakeButton("Command2", tr("Arrêter"), TwipRect(9420, 180, 1275, 372), this);
    save_ = MakeButton("Command3", tr("Enregistrer"), TwipRect(10740, 180, 1275, 375), this);
    help_ = MakeButton("Command7", tr("Aide..."), TwipRect(10740, 1920, 1275, 375), this);
    connect(colour_, &QPushButton::clicked, this, &SettingsPanel::ToggleColour);
    // The reading toggle sits under the colour toggle, in a part of the
    // panel nothing else uses.
    reading_ = MakeButton("ReadingButton", tr(kToFundamentalText), TwipRect(5460, 600, 1275, 375), this);
    connect(reading_, &QPushButton::clicked, this, &SettingsPanel::ToggleReading);

    // The input to record from, on the row under the reading toggle; it can
    // change while an analysis runs.
    MakeCaption(tr("Entrée"), TwipRect(5460, 1080, 1275, 255), this)->setObjectName("SourceCaption");
    sources_ = new QComboBox(this);
    sources_->setObjectName("SourceList");
    sources_->setGeometry(TwipRect(6780, 1020, 3915, 315));
    sources_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ShowSources({}, {});
    // activated is emitted when the user picks an entry, even the current one, and not when code
    // changes the index, so filling the list does not look like a choice.
    connect(sources_, &QComboBox::activated, this,
            [this](int index) { emit SourceChosen(sources_->itemData(index).toString()); });

    ShowAnalysisState(AnalysisState::Idle);
}

// Each entry shows the description and carries the name as its data, which is what SourceChosen
// sends; the default entry carries an empty name. Adding the first entry to the cleared list
// selects it, so the default stays selected when no name matches. If several sources share the
// chosen name, the last one is selected.
void SettingsPanel::ShowSources(const std::vector<SoundSource>& sources, const std::string& chosen)
{
    // Clearing and refilling move the current index; the blocker keeps those passing changes from
    // listeners until the function returns.
    const QSignalBlocker quiet(sources_);
    sources_->clear();
    sources_->addItem(tr("Par défaut"), QString());
    for (const SoundSource& source : sources) {
        sources_->addItem(QString::fromStdString(source.description), QString::fromStdString(source.name));
        if (source.name == chosen)
            sources_->setCurrentIndex(sources_->count() - 1);
    }
}

void SettingsPanel::ShowSettings()
{
    // setValue emits valueChanged only if the value differs, so bars already in place do not
    // refresh their fields here.
    for (int k = 0; k < kBarCount; ++k)
        bars_[k]->setValue(settings_.Position(static_cast<Bar>(k)));
    correction_->setText(QString::fromStdString(settings_.CorrectionText));
    colour_->setText(settings_.ColourMode ? tr("Noir et blanc") : tr("Couleur"));
    reading_->setText(settings_.Fundamental ? tr(kToPeakText) : tr(kToFundamentalText));
    // Runs once all bars are set. While they move one by one, a duration can pair the new rate
    // with the old window; this pass ends with one computed from both new values.
    for (int k = 0; k < kBarCount; ++k)
        RefreshDerived(static_cast<Bar>(k));
}

void SettingsPanel::RefreshDerived(Bar bar)
{
    const int position = ScrollBar(bar)->value();
    Field(bar)->setText(Shown(ShownValue(bar, position)));
    // The duration depends on both bars, so either one triggers it. With the window at 12, moving
    // the rate from 15 to 14 takes it from 125 to 250 ms.
    if (bar == Bar::SampleRate || bar == Bar::Window) {
        const int rate = ShownValue(Bar::SampleRate, ScrollBar(Bar::SampleRate)->value());
        const int size = ShownValue(Bar::Window, ScrollBar(Bar::Window)->value());
        emit DurationChanged(QString::fromStdString(DurationText(size, rate)));
    }
}

void SettingsPanel::ShowAnalysisState(AnalysisState state)
{
    const PanelEnabling enabling = EnablingFor(state);
    analyse_->setEnabled(enabling.analyse);
    stop_->setEnabled(enabling.stop);
    save_->setEnabled(enabling.save);
    for (QScrollBar* bar : bars_)
        bar->setEnabled(enabling.scrollBars);
    // Read-only rather than disabled, so the correction can still be selected and copied.
    correction_->setReadOnly(!enabling.correctionEditable);
}

// The position is stored before the refresh, so a slot reached through DurationChanged already
// finds the new value in PanelSettings.
void SettingsPanel::OnBarMoved(Bar bar, int position)
{
    settings_.Position(bar) = static_cast<std::int16_t>(position);
    RefreshDerived(bar);
}

// Reads the new mode from the caption, then swaps the caption. Comparing with the same tr text
// that set it makes the test work in translation too.
void SettingsPanel::ToggleColour()
{
    // The caption names the presentation the button switches to.
    settings_.ColourMode = colour_->text() == tr("Couleur");
    colour_->setText(settings_.ColourMode ? tr("Noir et blanc") : tr("Couleur"));
}

// Read by the next frame, in either analysis state.
void SettingsPanel::ToggleReading()
{
    // A click on "Fondamentale" turns the fundamental reading on and leaves "Pic dominant" as the
    // way back.
    settings_.Fundamental = reading_->text() == tr(kToFundamentalText);
    reading_->setText(settings_.Fundamental ? tr(kToPeakText) : tr(kToFundamentalText));
}

QString SettingsPanel::Shown(double value) const
{
    return QString::fromStdString(NumberText(value, decimalSeparator_));
}

} // namespace tonalux
