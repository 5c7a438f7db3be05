#pragma once

#include <array>

#include <QFrame>

#include "control/Capture.h"
#include "control/FrameStages.h"
#include "control/PanelSettings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace tonalux {

// The settings panel: six stepped settings as up/down scroll bars with the
// values they stand for, the correction field, the colour and reading toggles
// and the command buttons. It keeps PanelSettings in step with what the user sets and
// follows the analysis state; what the commands do is wired by the window.
class SettingsPanel : public QFrame, public PanelStateView {
    Q_OBJECT

public:
    SettingsPanel(PanelSettings& settings, char decimalSeparator, QWidget* parent = nullptr);

    // Puts every control at the value PanelSettings holds, then refreshes all
    // six fields and the duration readout, whether or not a position moved.
    void ShowSettings();

    // Recomputes the field of one bar (and the duration readout for the rate
    // and window bars) from the bar's position.
    void RefreshDerived(Bar bar);

    void ShowAnalysisState(AnalysisState state) override;

    // Fills the input list: "Par défaut" first, then `sources` by their
    // descriptions, with the one named `chosen` selected when it is there
    // and "Par défaut" otherwise.
    void ShowSources(const std::vector<SoundSource>& sources, const std::string& chosen);

    QScrollBar* ScrollBar(Bar bar) const { return bars_[static_cast<int>(bar)]; }
    QLineEdit* Field(Bar bar) const { return fields_[static_cast<int>(bar)]; }
    QLineEdit* CorrectionField() const { return correction_; }
    QPushButton* AnalyseButton() const { return analyse_; }
    QPushButton* StopButton() const { return stop_; }
    QPushButton* SaveButton() const { return save_; }
    QPushButton* FullScreenButton() const { return fullScreen_; }
    QPushButton* ColourButton() const { return colour_; }
    QPushButton* HelpButton() const { return help_; }
    QPushButton* ReadingButton() const { return reading_; }
    QComboBox* SourceList() const { return sources_; }

signals:
    // The window duration readout's new text.
    void DurationChanged(const QString& text);
    // The user chose an input in the list: its name, empty for the default.
    void SourceChosen(const QString& name);

private:
    void OnBarMoved(Bar bar, int position);
    void ToggleColour();
    void ToggleReading();
    QString Shown(double value) const;

    PanelSettings& settings_;
    char decimalSeparator_;
    std::array<QScrollBar*, kBarCount> bars_{};
    std::array<QLineEdit*, kBarCount> fields_{};
    QLineEdit* correction_ = nullptr;
    QPushButton* colour_ = nullptr;
    QPushButton* analyse_ = nullptr;
    QPushButton* fullScreen_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* help_ = nullptr;
    QPushButton* reading_ = nullptr;
    QComboBox* sources_ = nullptr;
};

} // namespace tonalux
