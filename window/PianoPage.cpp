/*
 * Shows the piano readout on the panel and runs the preferences page for piano mode and the Scala
 * mapping. The settings are the page's one source: a piano choice is written there first, then
 * Apply configures PianoMode from them and ShowChoices refills the controls. The mapping goes
 * through TuningControls instead, and the page then rereads the settings. The tuning curve is
 * created with the page and repainted through ShowChanges.
 */
#include "window/PianoPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "tuning/TuningSettings.h"
#include "window/TuningControls.h"
#include "window/TuningCurve.h"

namespace tonalux {
namespace {

// In the order of the octave list's entries, whose index picks the value: "4:2" is entry 1 and is
// stored as 4.
constexpr int kOctaveKinds[] = {2, 4, 6};

// The plus sign depends on the rounded text, so a tiny value does not read as a signed zero: with
// one decimal, 0.04 gets no sign and 0.06 becomes +0.1.
QString Signed(double value, int decimals)
{
    const QString text = QLocale().toString(value, 'f', decimals);
    return value > 0.0 && text != QLocale().toString(0.0, 'f', decimals) ? "+" + text : text;
}

} // namespace

PianoKeyLabel::PianoKeyLabel(QWidget* panel) : QLabel(panel)
{
    setObjectName("PianoReadout");
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setToolTip(tr("Inharmonicité B de la touche jouée (≈ : déduite des touches mesurées autour) "
                  "et écart de sa cible au tempérament égal"));
    // Hidden explicitly, so showing the panel does not bring it up before the first ShowPianoKey.
    hide();
}

void PianoKeyLabel::ShowPianoKey(int, double B, bool measured, double stretchCents)
{
    // A B that is not positive shows as a dash, and without "≈" even when it was not measured.
    const QString b = B > 0.0 ? QLocale().toString(B, 'e', 1) : QStringLiteral("—");
    setText(QStringLiteral("B %1%2\n%3 c").arg(measured || B <= 0.0 ? "" : "≈ ", b, Signed(stretchCents, 1)));
    show();
    // Called last, when text and visibility are already up to date. It may be unset, and calling
    // an empty std::function throws.
    if (Changed)
        Changed();
}

void PianoKeyLabel::HidePianoKey()
{
    hide();
    if (Changed)
        Changed();
}

PianoPage::PianoPage(PanelSettings& settings, PianoMode& piano, const Tuning& tuning, TuningControls& tuningControls,
                     Messages& messages, std::filesystem::path directory, QWidget* parent)
    : QWidget(parent),
      settings_(settings),
      piano_(piano),
      tuningControls_(tuningControls),
      messages_(messages),
      directory_(std::move(directory))
{
    setObjectName("PianoPage");
    auto* pianoGroup = new QGroupBox(tr("Piano"), this);
    pianoBox_ = new QCheckBox(tr("Accorder un piano : cibles étirées selon l'inharmonicité mesurée"), pianoGroup);
    pianoBox_->setObjectName("PianoModeBox");
    octaves_ = new QComboBox(pianoGroup);
    octaves_->setObjectName("OctavesList");
    octaves_->addItem(tr("2:1 (octaves simples)"));
    octaves_->addItem(tr("4:2 (usuel)"));
    octaves_->addItem(tr("6:3 (plus larges)"));
    profileLabel_ = new QLabel(pianoGroup);
    profileLabel_->setObjectName("PianoProfileLabel");
    auto* profileButton = new QPushButton(tr("Choisir..."), pianoGroup);
    profileButton->setObjectName("PianoProfileButton");
    curveButton_ = new QPushButton(tr("Courbe d'accord..."), pianoGroup);
    curveButton_->setObjectName("TuningCurveButton");
    auto* profileRow = new QHBoxLayout;
    profileRow->addWidget(profileLabel_, 1);
    profileRow->addWidget(profileButton);
    auto* pianoForm = new QFormLayout(pianoGroup);
    pianoForm->addRow(pianoBox_);
    pianoForm->addRow(tr("Octaves justes :"), octaves_);
    pianoForm->addRow(tr("Profil :"), profileRow);
    pianoForm->addRow(curveButton_);

    auto* scalaGroup = new QGroupBox(tr("Gamme Scala"), this);
    mappingLabel_ = new QLabel(scalaGroup);
    mappingLabel_->setObjectName("MappingLabel");
    auto* mappingButton = new QPushButton(tr("Choisir..."), scalaGroup);
    mappingButton->setObjectName("MappingButton");
    auto* noMapping = new QPushButton(tr("Aucun"), scalaGroup);
    noMapping->setObjectName("NoMappingButton");
    auto* mappingRow = new QHBoxLayout;
    mappingRow->addWidget(mappingLabel_, 1);
    mappingRow->addWidget(mappingButton);
    mappingRow->addWidget(noMapping);
    auto* scalaForm = new QFormLayout(scalaGroup);
    scalaForm->addRow(tr("Clavier (.kbm) :"), mappingRow);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pianoGroup);
    layout->addWidget(scalaGroup);
    layout->addStretch(1);

    curve_ = new TuningCurve(this, tuning, piano_);
    ShowChoices();

    // The instrument setting also holds piano mode, so turning it on overwrites another
    // instrument's value, and turning it off erases the entry rather than restoring that value.
    connect(pianoBox_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            settings_.Added.Set(kInstrumentName, kPianoKey);
        else
            settings_.Added.Erase(kInstrumentName);
        Apply();
    });
    connect(octaves_, &QComboBox::activated, this, [this](int index) {
        settings_.Added.Set(kOctavesName, std::to_string(kOctaveKinds[index]));
        Apply();
    });
    connect(profileButton, &QPushButton::clicked, this, [this] {
        // A save dialog lets the user name a file that does not exist yet; an existing one is
        // taken without the overwrite question. Cancelling gives an empty path and changes
        // nothing.
        const QString path = QFileDialog::getSaveFileName(
            this, tr("Profil de piano"), QString::fromStdString(piano_.ProfilePath().string()),
            tr("Profils de piano (*.txt);;Tous les fichiers (*)"), nullptr, QFileDialog::DontConfirmOverwrite);
        if (!path.isEmpty())
            ChooseProfile(path);
    });
    connect(curveButton_, &QPushButton::clicked, this, [this] {
        curve_->show();
        curve_->raise();
    });
    connect(mappingButton, &QPushButton::clicked, this, [this] {
        // The tooltip holds the mapping's full path, where the label shows only its file name, so
        // the dialog can open there.
        const QString path = QFileDialog::getOpenFileName(this, tr("Clavier Scala"), mappingLabel_->toolTip(),
                                                          tr("Claviers Scala (*.kbm);;Tous les fichiers (*)"));
        if (!path.isEmpty())
            ChooseKeyboardMapping(path);
    });
    connect(noMapping, &QPushButton::clicked, this, [this] { ChooseKeyboardMapping({}); });
}

void PianoPage::ChooseProfile(const QString& path)
{
    settings_.Added.Set(kPianoName, path.toStdString());
    Apply();
}

void PianoPage::ChooseKeyboardMapping(const QString& path)
{
    tuningControls_.ChooseKeyboardMapping(path);
    // Reads the settings again rather than showing `path`, so the label follows what they hold
    // after the call.
    ShowChoices();
}

// Works from the settings, so a handler must store its choice before calling it. An empty problem
// text means success; after a problem the message is shown, the stored choice stays, and the
// controls and curve are still refreshed.
void PianoPage::Apply()
{
    const UserText problem = piano_.Configure(ReadTuningChoices(settings_.Added), directory_);
    if (*problem.source)
        messages_.ShowText(problem);
    ShowChoices();
    ShowChanges();
}

void PianoPage::ShowChanges()
{
    // A closed curve needs no update, as it is painted when next shown.
    if (curve_->isVisible())
        curve_->update();
}

void PianoPage::ShowChoices()
{
    const TuningChoices choices = ReadTuningChoices(settings_.Added);
    // Without the blocker, setChecked could emit toggled, whose handler writes the settings and
    // calls Apply, which comes back here. The octave list needs none: setCurrentIndex does not
    // emit activated.
    const QSignalBlocker blockBox(pianoBox_);
    pianoBox_->setChecked(choices.Piano);
    // A stored value of 6 selects entry 2; one that matches no kind leaves the current entry
    // selected.
    for (int k = 0; k < 3; ++k)
        if (kOctaveKinds[k] == choices.Octaves)
            octaves_->setCurrentIndex(k);
    const QString profile = QString::fromStdString(PianoProfilePath(choices, directory_).string());
    profileLabel_->setText(QFileInfo(profile).fileName());
    profileLabel_->setToolTip(profile);
    const QString mapping = QString::fromStdString(choices.KbmPath);
    mappingLabel_->setText(mapping.isEmpty() ? tr("aucun : la gamme part de la tonique") : QFileInfo(mapping).fileName());
    mappingLabel_->setToolTip(mapping);
}

} // namespace tonalux
