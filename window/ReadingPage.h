#pragma once

#include <array>

#include <QWidget>

#include "control/PanelSettings.h"
#include "control/ReadingSettings.h"

class QLineEdit;
class QScrollBar;
class QTimer;

namespace tonalux {

class AnalysisController;

// The preferences page "Lecture": the level gate, the hold of the last note
// and the in-tune tolerance, each a stepped setting as on the panel (an
// up/down bar beside a field that shows its value), and beside the gate the
// level of the sound being analysed, so the gate can be set by eye. A move
// of a bar takes effect at the next frame and is kept in the settings; a
// value the file held is shown as it was, and written back untouched until
// its bar is moved.
class ReadingPage : public QWidget {
    Q_OBJECT

public:
    ReadingPage(PanelSettings& settings, ReadingChoices& choices, const AnalysisController& controller,
                QWidget* parent = nullptr);

    enum Row { Gate, Hold, Tolerance };
    QScrollBar* Bar(Row row) const { return bars_[row]; }
    QLineEdit* Field(Row row) const { return fields_[row]; }
    QLineEdit* LevelField() const { return level_; }

    // The bars' steps: position 0 of the gate and the hold is "no gate", "no
    // hold".
    static constexpr int kGateSteps = 101; // off, then -100 .. 0 dBFS
    static constexpr std::array<double, 10> kHoldSteps{0.0, 0.5, 1.0, 2.0, 3.0, 5.0, 10.0, 20.0, 30.0, 60.0};

    // Shows the level of the last window now (the page does so five times a
    // second while it is shown).
    void ShowLevel();

signals:
    // The choices changed: the tolerance is to be shown.
    void ChoicesChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowChoices();
    void OnMoved(Row row, int position);
    QString Number(double value) const;

    PanelSettings& settings_;
    ReadingChoices& choices_;
    const AnalysisController& controller_;
    std::array<QScrollBar*, 3> bars_{};
    std::array<QLineEdit*, 3> fields_{};
    QLineEdit* level_ = nullptr;
    QTimer* levelTimer_ = nullptr;
};

} // namespace tonalux
