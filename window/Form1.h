#pragma once

#include <memory>

#include <QWidget>

#include "control/AnalysisController.h"
#include "control/Capture.h"
#include "control/Messages.h"
#include "control/PanelSettings.h"
#include "window/Header.h"
#include "window/HelpView.h"
#include "window/Placeholders.h"
#include "window/TimerClock.h"

class QFrame;

namespace tonalux {

class ScopeBox;
class SettingsPanel;

// The main window. It lays out the header readouts, the trace, the staff, the
// settings panel, the keyboard and the help view, and wires the panel's
// buttons to the analysis; the views draw themselves and the controller owns
// the analysis.
class Form1 : public QWidget {
    Q_OBJECT

public:
    Form1(Capture& capture, Messages& messages, QWidget* parent = nullptr);
    ~Form1() override;

    AnalysisController& Controller() { return *controller_; }
    PanelSettings& Settings() { return settings_; }
    SettingsPanel& Panel() { return *panel_; }
    ScopeBox& Scope() { return *scope_; }
    QtFrameTimer& Timer() { return timer_; }
    HelpView& Help() { return help_; }

    // Where the note views go: the note readout, the staff panel (Frame11)
    // and the keyboard panel (Frame1), both white and empty for now.
    QLabel* NoteReadout() const { return header_.NoteReadout(); }
    QFrame* Staff() const { return staff_; }
    QFrame* Keyboard() const { return keyboard_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Capture& capture_;
    PanelSettings settings_;

    // Children in stacking order, lowest first.
    Header header_;
    ScopeBox* scope_;
    QFrame* staff_;
    SettingsPanel* panel_;
    QFrame* keyboard_;
    HelpView help_;

    QtFrameTimer timer_;
    SteadyClock clock_;
    SilentNoteDisplay notes_;
    NoSpectrumWriter writer_;
    std::unique_ptr<AnalysisController> controller_;
    bool centred_ = false;
};

} // namespace tonalux
