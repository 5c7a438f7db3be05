#pragma once

#include <filesystem>

#include <QObject>
#include <QString>

#include "common/Translate.h"
#include "control/Messages.h"
#include "control/PanelSettings.h"
#include "tuning/ScalaFile.h"
#include "tuning/Tuning.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace tonalux {

// The tuning's controls on the settings panel: the pitch of LA 3, the
// temperament (or a Scala file) with its tonic, and the transposition. Each
// change the user makes goes into the tuning at once, so it counts from the
// next frame in either analysis state, and into the added settings; a control
// the user never touched writes nothing.
class TuningControls : public QObject {
    Q_OBJECT

public:
    // Places the controls in `panel` and sets `tuning` from `settings` (a
    // piano profile's relative path counts from `directory`); a Scala file
    // that cannot be used is reported once the window runs.
    TuningControls(PanelSettings& settings, Tuning& tuning, Messages& messages, QWidget* panel,
                   const std::filesystem::path& directory = {});

    // What choosing "Fichier Scala..." does once a file is picked: the file's
    // scale laid on the tonic (a temperament for twelve notes to the octave
    // without a keyboard mapping, degrees otherwise), or its reason shown and
    // the previous temperament kept. True when taken.
    bool ImportScala(const QString& path);

    // A Scala keyboard mapping (.kbm) to place the scale with, or none for an
    // empty path: kept in the settings and applied to a Scala scale in use at
    // once. A mapping that cannot be read or used is refused with its reason
    // and the previous one kept. True when taken.
    bool ChooseKeyboardMapping(const QString& path);

    // Takes the reference field's text as leaving the field does: closing
    // the window keeps what was typed in it.
    void TakeReference();

    QLineEdit* ReferenceField() const { return reference_; }
    QComboBox* TemperamentList() const { return temperament_; }
    QComboBox* TonicList() const { return tonic_; }
    QComboBox* TranspositionList() const { return transposition_; }
    QLabel* ScalaLabel() const { return scalaLabel_; }

private:
    void ChooseTemperament(int index);
    void ChooseTonic(int index);
    void ChooseTransposition(int index);
    void ShowTemperament();
    int TonicNow() const;

    PanelSettings& settings_;
    Tuning& tuning_;
    Messages& messages_;
    // The temperament in use, counted from its tonic; -1 for a Scala file.
    int temperamentIndex_ = 0;
    PitchOffsets table_{};
    // The Scala file's scale, whatever its size, while it is in use.
    ScalaScale scale_;
    QString scalaPath_;
    // The reference field's text as last shown or taken: leaving the field
    // with it unchanged writes nothing.
    QString referenceText_;
    QLineEdit* reference_ = nullptr;
    QComboBox* temperament_ = nullptr;
    QComboBox* tonic_ = nullptr;
    QComboBox* transposition_ = nullptr;
    QLabel* scalaLabel_ = nullptr;
};

// The last entry of the temperament list: it asks for a Scala file.
inline constexpr const char* kScalaChoiceText = QT_TRANSLATE_NOOP("tonalux::TuningControls", "Fichier Scala...");

} // namespace tonalux
