/*
 * Builds the tuning's controls on a panel, sets them from the saved settings, and carries later
 * choices into the shared tuning and back into those settings. The constructor loads the tuning
 * first, matches the controls to it and connects the signals last. A temperament is kept as twelve
 * offsets counted from its tonic, so a new tonic only lays the same table elsewhere; a Scala scale
 * of degrees is applied again instead. A newly picked Scala file or keyboard mapping is tried on a
 * copy of the tuning, so a refusal leaves the one in use untouched.
 */
#include "window/TuningControls.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "common/NumberText.h"
#include "common/Twips.h"
#include "notes/NoteTables.h"
#include "tuning/ScalaFile.h"
#include "tuning/TuningSettings.h"
#include "window/Language.h"

namespace tonalux {
namespace {

QRect TwipRect(int left, int top, int width, int height) { return {Px(left), Px(top), Px(width), Px(height)}; }

QLabel* MakeCaption(const QString& text, const QRect& place, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QComboBox* MakeList(const char* name, const QRect& place, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setGeometry(place);
    return list;
}

// Who plays in each key, beside the key's name in the list.
constexpr const char* kInstruments[kTranspositionCount] = {
    QT_TRANSLATE_NOOP("tonalux::TuningControls", "ton réel"),
    QT_TRANSLATE_NOOP("tonalux::TuningControls", "clarinette, trompette, saxophone soprano"),
    QT_TRANSLATE_NOOP("tonalux::TuningControls", "clarinette en LA"),
    QT_TRANSLATE_NOOP("tonalux::TuningControls", "flûte alto"),
    QT_TRANSLATE_NOOP("tonalux::TuningControls", "cor, cor anglais"),
    QT_TRANSLATE_NOOP("tonalux::TuningControls", "saxophone alto"),
    QT_TRANSLATE_NOOP("tonalux::TuningControls", "guitare, contrebasse"),
    QT_TRANSLATE_NOOP("tonalux::TuningControls", "saxophone ténor, clarinette basse"),
    QT_TRANSLATE_NOOP("tonalux::TuningControls", "saxophone baryton"),
    QT_TRANSLATE_NOOP("tonalux::TuningControls", "trompette en RE"),
    QT_TRANSLATE_NOOP("tonalux::TuningControls", "petite clarinette"),
};

// The reference as it is shown when the settings hold none that reads, or
// when what was typed is finer than the tenth the tuning keeps; with the
// decimal separator the user typed.
QString ReferenceText(double reference, QChar separator = u'.')
{
    return QString::number(reference, 'f', 1).replace(u'.', separator);
}

// The text the field shows for `typed`, read as `reference`: the typed text
// when it says exactly that value, the value itself otherwise, so the field
// never shows a value the tuning does not use.
QString ShownReference(const QString& typed, double reference)
{
    const QString trimmed = typed.trimmed();
    // Compares values, not spellings: "442,0" read as 442 stays as typed, while "442,37" taken as
    // 442.4 is shown as "442,4", keeping the comma.
    if (ReadDecimal(trimmed.toStdString()) == reference)
        return trimmed;
    return ReferenceText(reference, trimmed.contains(u',') ? u',' : u'.');
}

} // namespace

TuningControls::TuningControls(PanelSettings& settings, Tuning& tuning, Messages& messages, QWidget* panel,
                               const std::filesystem::path& directory)
    : QObject(panel), settings_(settings), tuning_(tuning), messages_(messages)
{
    // The column under "Correction".
    MakeCaption(tr("LA 3 ="), TwipRect(3180, 660, 555, 255), panel);
    reference_ = new QLineEdit(panel);
    reference_->setObjectName("ReferenceField");
    reference_->setGeometry(TwipRect(3735, 600, 615, 315));
    reference_->setAlignment(Qt::AlignRight);
    MakeCaption(tr("Hz"), TwipRect(4395, 660, 360, 255), panel);

    MakeCaption(tr("Tempérament"), TwipRect(3180, 990, 1575, 255), panel);
    temperament_ = MakeList("TemperamentList", TwipRect(3180, 1260, 1575, 315), panel);
    // The list follows the order of kTemperaments, so a list index is also a table index. The
    // Scala entry added after the loop comes last, which ChooseTemperament and ShowTemperament
    // rely on.
    for (const Temperament& t : kTemperaments)
        temperament_->addItem(QCoreApplication::translate("Tuning", t.Caption.data()));
    temperament_->addItem(tr(kScalaChoiceText));

    MakeCaption(tr("Tonique"), TwipRect(3180, 1680, 795, 255), panel);
    tonic_ = MakeList("TonicList", TwipRect(4020, 1620, 735, 315), panel);
    for (int k = 0; k < 12; ++k)
        tonic_->addItem(QString::fromStdString(std::string(NoteNames[k]) + std::string(Accidentals[k])));

    // The block under the input list.
    MakeCaption(tr("Transposition"), TwipRect(5460, 1500, 1275, 255), panel);
    transposition_ = MakeList("TranspositionList", TwipRect(6780, 1440, 3915, 315), panel);
    for (int k = 0; k < kTranspositionCount; ++k)
        transposition_->addItem(tr("%1 (%2)").arg(QCoreApplication::translate("Tuning", kTranspositions[k].Caption.data()),
                                                  tr(kInstruments[k])));
    scalaLabel_ = MakeCaption("", TwipRect(5460, 1860, 5235, 255), panel);
    scalaLabel_->setObjectName("ScalaLabel");

    // The tuning and the controls as the settings give them.
    UserText problem;
    // Replaces the whole tuning before any control is set, since the controls below are filled
    // from its values.
    tuning_ = TuningFromSettings(settings_, problem, directory);
    const TuningChoices choices = ReadTuningChoices(settings_.Added);
    const auto typed = settings_.Added.Get(kReferenceName);
    // The saved text is shown only if it reads as a reference; otherwise the field shows the value
    // the tuning holds.
    referenceText_ = typed && ReadReference(*typed) > 0.0
        ? ShownReference(QString::fromStdString(*typed), tuning_.Reference)
        : ReferenceText(tuning_.Reference);
    reference_->setText(referenceText_);
    tonic_->setCurrentIndex(choices.Tonic);
    // The Scala branch needs a load without a problem and reads the file again, because the scale
    // itself must be kept for later changes of tonic or mapping. If neither branch is taken, the
    // index stays 0 and the table all zeros.
    if (choices.Temperament != kScalaTemperament) {
        temperamentIndex_ = choices.Temperament;
        table_ = kTemperaments[temperamentIndex_].FromTonic;
    } else if (UserText unused; !*problem.source && ReadScalaScale(choices.ScalaPath, scale_, unused)) {
        // The Scala file read just now: its table counted from the tonic, or
        // its degrees.
        temperamentIndex_ = -1;
        // Undoes the laying on the tonic, so that entry 0 is the tonic with offset 0. With tonic
        // 2, entry 11 comes from (2 + 11) % 12 = 1: offsets of -3 there and 5 on the tonic give
        // -8.
        for (int k = 0; k < 12; ++k)
            table_[k] = tuning_.Offsets[(choices.Tonic + k) % 12] - tuning_.Offsets[choices.Tonic];
        scalaPath_ = QString::fromStdString(choices.ScalaPath);
    }
    if (*problem.source) {
        // Shown once the window is up, not in the middle of building it.
        const std::string message =
            (Translated(problem) + ' ' + Translated("TuningSettings", kEqualReplacesText)).toStdString();
        // The text is captured by value because the lambda runs from the event loop, after the
        // constructor's locals are gone. Passing this as context drops the call if the controls
        // are destroyed first.
        QTimer::singleShot(0, this, [this, message] { messages_.ShowMessage(message); });
    }
    // Matched by semitones, not by position in the list; without a match the first entry stays
    // selected.
    for (int k = 0; k < kTranspositionCount; ++k)
        if (kTranspositions[k].Semitones == tuning_.Transposition)
            transposition_->setCurrentIndex(k);
    ShowTemperament();

    // The combo boxes use activated, which only a user's choice sends, so setCurrentIndex in
    // ShowTemperament does not call ChooseTemperament again.
    connect(reference_, &QLineEdit::editingFinished, this, &TuningControls::TakeReference);
    connect(temperament_, &QComboBox::activated, this, &TuningControls::ChooseTemperament);
    connect(tonic_, &QComboBox::activated, this, &TuningControls::ChooseTonic);
    connect(transposition_, &QComboBox::activated, this, &TuningControls::ChooseTransposition);
}

// As the correction field reads its text; a text that gives no reference in
// range puts back the last one taken.
void TuningControls::TakeReference()
{
    if (reference_->text() == referenceText_)
        return;
    const double reference = ReadReference(reference_->text().toStdString());
    // Zero is the reader's answer for a text that gives no usable reference; neither the tuning
    // nor the settings have been touched yet.
    if (reference == 0.0) {
        reference_->setText(referenceText_);
        return;
    }
    // The shown text is remembered before anything else, so a second call with the field unchanged
    // stops at the first test.
    referenceText_ = ShownReference(reference_->text(), reference);
    reference_->setText(referenceText_);
    tuning_.Reference = reference;
    // Stores the text as shown, so a value cut to the tenth is saved in that form, not as typed.
    settings_.Added.Set(kReferenceName, referenceText_.toStdString());
}

void TuningControls::ChooseTemperament(int index)
{
    if (index >= kTemperamentCount) {
        // The dialog opens at the last Scala file taken, even if a listed temperament has been
        // chosen since.
        const QString path = QFileDialog::getOpenFileName(temperament_->window(), tr("Fichier Scala"), scalaPath_,
                                                          tr("Gammes Scala (*.scl);;Tous les fichiers (*)"));
        // The list already stands on the Scala entry by now; after a cancelled dialog it must be
        // moved back to the temperament in use.
        if (path.isEmpty() || !ImportScala(path))
            ShowTemperament();
        return;
    }
    temperamentIndex_ = index;
    table_ = kTemperaments[index].FromTonic;
    tuning_.Offsets = LaidOn(table_, TonicNow());
    // Drops the degrees a Scala scale may have left. ChooseTonic also reads an empty Scale as the
    // sign that the twelve offsets are to be laid anew.
    tuning_.Scale.reset();
    settings_.Added.Set(kTemperamentName, kTemperaments[index].Key);
    ShowTemperament();
}

bool TuningControls::ImportScala(const QString& path)
{
    ScalaScale scale;
    UserText problem;
    // Both the reading and the laying can fail, so they work on locals; the members change only
    // after both have succeeded.
    Tuning tuning = tuning_;
    if (!ReadScalaScale(path.toStdString(), scale, problem) ||
        !ApplyScala(scale, TonicNow(), settings_.Added.Get(kKbmName).value_or(""), tuning, problem)) {
        messages_.ShowText(problem);
        ShowTemperament();
        return false;
    }
    temperamentIndex_ = -1;
    // Moved only after ApplyScala has used it; from here on the scale is read through scale_.
    scale_ = std::move(scale);
    // Counts the new offsets from the tonic, as the constructor does, so ChooseTonic can lay them
    // on another one.
    for (int k = 0; k < 12; ++k)
        table_[k] = tuning.Offsets[(TonicNow() + k) % 12] - tuning.Offsets[TonicNow()];
    scalaPath_ = path;
    tuning_.Offsets = tuning.Offsets;
    tuning_.Scale = tuning.Scale;
    settings_.Added.Set(kTemperamentName, kScalaKey);
    settings_.Added.Set(kScalaName, path.toStdString());
    ShowTemperament();
    return true;
}

bool TuningControls::ChooseKeyboardMapping(const QString& path)
{
    UserText problem;
    // With a Scala scale in use the mapping has to fit that scale, so it is applied to a copy.
    // Otherwise it is only read, to refuse a bad file now, and waits in the settings for the next
    // import.
    if (temperamentIndex_ < 0) {
        Tuning tuning = tuning_;
        if (!ApplyScala(scale_, TonicNow(), path.toStdString(), tuning, problem)) {
            messages_.ShowText(problem);
            return false;
        }
        tuning_.Offsets = tuning.Offsets;
        tuning_.Scale = tuning.Scale;
    } else if (KeyboardMapping mapping; !path.isEmpty() && !ReadKeyboardMapping(path.toStdString(), mapping, problem)) {
        messages_.ShowText(problem);
        return false;
    }
    if (path.isEmpty())
        settings_.Added.Erase(kKbmName);
    else
        settings_.Added.Set(kKbmName, path.toStdString());
    return true;
}

void TuningControls::ChooseTonic(int index)
{
    if (temperamentIndex_ < 0 && tuning_.Scale) {
        // A scale of degrees moves its degree 0 to the tonic, unless a
        // mapping places it.
        UserText problem;
        // Starts from the kept scale, not from the degrees now in the tuning, so repeated changes
        // of tonic do not add up.
        ApplyScala(scale_, index, settings_.Added.Get(kKbmName).value_or(""), tuning_, problem);
        settings_.Added.Set(kTonicName, std::to_string(index));
        return;
    }
    tuning_.Offsets = LaidOn(table_, index);
    settings_.Added.Set(kTonicName, std::to_string(index));
}

void TuningControls::ChooseTransposition(int index)
{
    tuning_.Transposition = kTranspositions[index].Semitones;
    // Saves the semitones rather than the list index, which is what the constructor looks for when
    // it selects the entry.
    settings_.Added.Set(kTranspositionName, std::to_string(tuning_.Transposition));
}

void TuningControls::ShowTemperament()
{
    // The index -1 has no entry of its own; kTemperamentCount is the position of the Scala entry,
    // just after the built-in ones.
    temperament_->setCurrentIndex(temperamentIndex_ < 0 ? kTemperamentCount : temperamentIndex_);
    QString name = tr("Gamme Scala : %1").arg(QFileInfo(scalaPath_).fileName());
    // The number of degrees is added only for a scale that is not twelve notes to the octave.
    if (temperamentIndex_ < 0 && !scale_.TwelveToOctave())
        name = tr("Gamme Scala : %1 (%2 degrés)").arg(QFileInfo(scalaPath_).fileName()).arg(scale_.Pitches.size());
    scalaLabel_->setText(temperamentIndex_ < 0 ? name : QString());
    scalaLabel_->setToolTip(temperamentIndex_ < 0 ? scalaPath_ : QString());
}

// The list itself holds the tonic, with no member copying it, so its selection must be set before
// anything is laid on the tonic.
int TuningControls::TonicNow() const { return tonic_->currentIndex(); }

} // namespace tonalux
