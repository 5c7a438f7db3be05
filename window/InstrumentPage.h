#pragma once

#include <QWidget>

#include <functional>

#include "control/Messages.h"
#include "control/PanelSettings.h"
#include "playback/TonePlayer.h"
#include "tuning/StringDetector.h"

class QComboBox;
class QFormLayout;
class QLabel;

namespace tonalux {

// The "Instrument" page of the preferences: the instrument whose strings the
// readouts follow (the chromatic reading, a built-in one, or an instrument
// file) and how the reference tone sounds. A choice goes into the string
// detector and the added settings at once; a choice the user never made
// writes nothing.
class InstrumentPage : public QWidget {
    Q_OBJECT

public:
    // Sets `strings` from the settings; an instrument file that cannot be
    // used gives the chromatic reading and its message once the window runs.
    InstrumentPage(PanelSettings& settings, StringDetector& strings, Messages& messages, QWidget* parent = nullptr);

    // What choosing "Fichier d'instrument..." does once a file is picked:
    // the file's instrument, or its reason shown and the previous instrument
    // kept. True when taken.
    bool ImportInstrument(const QString& path);

    ToneKind Kind() const;

    // Piano mode, which reads the same setting and has a page of its own:
    // the page calls `SetPiano` before it takes another instrument or the
    // piano, and is told of the mode's changes through ShowPiano.
    std::function<void(bool)> SetPiano;
    void ShowPiano(bool on);

    QComboBox* InstrumentList() const { return instruments_; }
    QComboBox* ToneList() const { return tones_; }
    QLabel* FileLabel() const { return fileLabel_; }

signals:
    // The instrument changed: the string list follows it.
    void InstrumentChanged();

private:
    void ChooseInstrument(int index);
    void ChooseTone(int index);
    void ShowInstrument();

    PanelSettings& settings_;
    StringDetector& strings_;
    Messages& messages_;
    int preset_ = 0; // the index in kInstrumentPresets; -1 for a file
    QString filePath_;
    QFormLayout* layout_ = nullptr;
    QComboBox* instruments_ = nullptr;
    QComboBox* tones_ = nullptr;
    QLabel* fileLabel_ = nullptr;
};

// The reference tone's kind among the added settings: "pur" or "pince".
inline constexpr const char* kToneKindName = "son_reference";

} // namespace tonalux
