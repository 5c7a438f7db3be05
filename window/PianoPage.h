#pragma once

#include <filesystem>
#include <functional>

#include <QLabel>
#include <QWidget>

#include "control/Messages.h"
#include "control/PanelSettings.h"
#include "tuning/PianoMode.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace tonalux {

class TuningControls;
class TuningCurve;

// The piano readout on the panel: the current key's B (with "≈" when it is
// interpolated from the keys measured around it) and its target's stretch
// from equal temperament. Hidden outside piano mode.
class PianoKeyLabel : public QLabel, public PianoReadout {
    Q_OBJECT

public:
    explicit PianoKeyLabel(QWidget* panel);

    void ShowPianoKey(int key, double B, bool measured, double stretchCents) override;
    void HidePianoKey() override;

    // Called after each change of what it shows.
    std::function<void()> Changed;
};

// "Piano et gammes", a page of the preferences: piano mode (instrument=piano)
// with its profile's file (piano=) and the octave made pure (octaves=), the
// tuning curve's window, and the Scala keyboard mapping (kbm=). Changes count
// at once.
class PianoPage : public QWidget {
    Q_OBJECT

public:
    PianoPage(PanelSettings& settings, PianoMode& piano, const Tuning& tuning, TuningControls& tuningControls,
              Messages& messages, std::filesystem::path directory, QWidget* parent = nullptr);

    // What the profile button does once a file is chosen.
    void ChooseProfile(const QString& path);
    // What the mapping button does once a file is chosen; empty for none.
    void ChooseKeyboardMapping(const QString& path);
    // The tuning's changes are shown: the curve repaints if it is open.
    void ShowChanges();

    QCheckBox* PianoBox() const { return pianoBox_; }
    QComboBox* OctavesList() const { return octaves_; }
    QLabel* ProfileLabel() const { return profileLabel_; }
    QLabel* MappingLabel() const { return mappingLabel_; }
    QPushButton* CurveButton() const { return curveButton_; }
    TuningCurve* Curve() const { return curve_; }

private:
    void Apply();
    void ShowChoices();

    PanelSettings& settings_;
    PianoMode& piano_;
    TuningControls& tuningControls_;
    Messages& messages_;
    const std::filesystem::path directory_;
    QCheckBox* pianoBox_;
    QComboBox* octaves_;
    QLabel* profileLabel_;
    QLabel* mappingLabel_;
    QPushButton* curveButton_;
    TuningCurve* curve_;
};

} // namespace tonalux
