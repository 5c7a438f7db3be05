/*
 * Lets the user pick the instrument whose strings are detected and the kind of reference tone. The
 * constructor restores both from the settings; later choices update the detector, the settings and
 * the widgets, then emit InstrumentChanged. preset_ holds the list index of a preset, or -1 for an
 * instrument read from a file, whose path is in filePath_. SetPiano and ShowPiano tie the page to
 * a piano switch elsewhere, each able to trigger the other.
 */
#include "window/InstrumentPage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QTimer>

#include "tuning/InstrumentFile.h"
#include "tuning/InstrumentSettings.h"

namespace tonalux {
namespace {

// The tone kinds, in the list's order, by their settings values.
constexpr const char* kToneKeys[] = {"pur", "pince"};

} // namespace

InstrumentPage::InstrumentPage(PanelSettings& settings, StringDetector& strings, Messages& messages, QWidget* parent)
    : QWidget(parent), settings_(settings), strings_(strings), messages_(messages)
{
    setObjectName("InstrumentPage");
    layout_ = new QFormLayout(this);
    auto* layout = layout_;
    instruments_ = new QComboBox(this);
    instruments_->setObjectName("InstrumentList");
    for (const InstrumentPreset& preset : kInstrumentPresets)
        instruments_->addItem(QCoreApplication::translate("Instruments", std::string(preset.Caption).c_str()));
    instruments_->addItem(tr("Fichier d'instrument..."));
    layout->addRow(tr("Instrument"), instruments_);
    fileLabel_ = new QLabel(this);
    fileLabel_->setObjectName("InstrumentFileLabel");
    layout->addRow(QString(), fileLabel_);
    tones_ = new QComboBox(this);
    tones_->setObjectName("ToneKindList");
    tones_->addItem(tr("Son pur"));
    tones_->addItem(tr("Corde pincée"));
    layout->addRow(tr("Note de référence"), tones_);

    UserText problem;
    const Instrument instrument = InstrumentFromSettings(settings_.Added, problem);
    strings_.SetInstrument(instrument);
    const std::string key = settings_.Added.Get(kInstrumentName).value_or("");
    // An empty problem source means the file was read. Otherwise, as with an unknown key, the list
    // falls back to entry 0.
    if (key == kInstrumentFileKey && problem.source[0] == '\0') {
        preset_ = -1;
        filePath_ = QString::fromStdString(settings_.Added.Get(kInstrumentFileName).value_or(""));
    } else {
        preset_ = PresetIndex(key).value_or(0);
        if (key == kInstrumentFileKey)
            preset_ = 0;
    }
    if (problem.source[0] != '\0')
        // Shown once the window is up, not in the middle of building it.
        QTimer::singleShot(0, this, [this, problem] { messages_.ShowText(problem); });
    const std::string tone = settings_.Added.Get(kToneKindName).value_or("");
    // Any value other than the plucked key, including none, selects the plain tone.
    tones_->setCurrentIndex(tone == kToneKeys[1] ? 1 : 0);
    ShowInstrument();

    // activated fires only on the user's own choice, so setCurrentIndex in ShowInstrument does not
    // come back here.
    connect(instruments_, &QComboBox::activated, this, &InstrumentPage::ChooseInstrument);
    connect(tones_, &QComboBox::activated, this, &InstrumentPage::ChooseTone);
}

ToneKind InstrumentPage::Kind() const { return tones_->currentIndex() == 1 ? ToneKind::Plucked : ToneKind::Plain; }

void InstrumentPage::ChooseInstrument(int index)
{
    // The file entry was added after the presets, so its index is kPresetCount.
    if (index >= kPresetCount) {
        const QString path = QFileDialog::getOpenFileName(window(), tr("Fichier d'instrument"), filePath_,
                                                          tr("Instruments (*.txt);;Tous les fichiers (*)"));
        // The list already shows the file entry by now; cancelling must put it back on the
        // instrument still in use.
        if (path.isEmpty() || !ImportInstrument(path))
            ShowInstrument();
        return;
    }
    const bool piano = kInstrumentPresets[index].Key == kPianoKey;
    // Called before this page's own changes: if the switch turns, ShowPiano runs inside this call
    // and sets the piano or entry 0. The lines below then put the chosen preset over that, and
    // InstrumentChanged is emitted twice.
    if (SetPiano)
        SetPiano(piano);
    preset_ = index;
    strings_.SetInstrument(FromPreset(kInstrumentPresets[index]));
    settings_.Added.Set(kInstrumentName, kInstrumentPresets[index].Key);
    ShowInstrument();
    emit InstrumentChanged();
}

void InstrumentPage::ShowPiano(bool on)
{
    const int piano = PresetIndex(kPianoKey).value_or(0);
    // Stops the two switches from calling each other endlessly, and keeps a non-piano instrument
    // when told that the piano is off.
    if (on == (preset_ == piano))
        return;
    // Off from the piano's page: the chromatic reading; off because this
    // page takes another instrument: that one follows at once.
    preset_ = on ? piano : 0;
    strings_.SetInstrument(FromPreset(kInstrumentPresets[preset_]));
    ShowInstrument();
    emit InstrumentChanged();
}

// Reads into a local instrument first, so a file that fails leaves the detector, the settings and
// preset_ as they were.
bool InstrumentPage::ImportInstrument(const QString& path)
{
    Instrument instrument;
    UserText problem;
    if (!ReadInstrumentFile(path.toStdString(), instrument, problem)) {
        messages_.ShowText(problem);
        ShowInstrument();
        return false;
    }
    if (SetPiano)
        SetPiano(false);
    preset_ = -1;
    filePath_ = path;
    strings_.SetInstrument(instrument);
    settings_.Added.Set(kInstrumentName, kInstrumentFileKey);
    settings_.Added.Set(kInstrumentFileName, path.toStdString());
    ShowInstrument();
    emit InstrumentChanged();
    return true;
}

// Only the setting is written; Kind reads the list itself, so the next call gives the new tone.
void InstrumentPage::ChooseTone(int index) { settings_.Added.Set(kToneKindName, kToneKeys[index == 1 ? 1 : 0]); }

void InstrumentPage::ShowInstrument()
{
    instruments_->setCurrentIndex(preset_ < 0 ? kPresetCount : preset_);
    fileLabel_->setText(preset_ < 0 ? tr("%1 (%2 cordes)")
                                          .arg(QString::fromStdString(strings_.Current().Name))
                                          .arg(strings_.Current().Count)
                                    : QString());
    fileLabel_->setToolTip(preset_ < 0 ? filePath_ : QString());
    // The file's row only for a file.
    layout_->setRowVisible(fileLabel_, preset_ < 0);
}

} // namespace tonalux
